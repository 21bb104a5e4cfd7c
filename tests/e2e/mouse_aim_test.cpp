// The mouse as a player's controller (key set 4), run through the real program headless: each round
// starts with the launcher at its own angle, and it follows the mouse once it moves; player 1 on the
// mouse plays with clicks alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/scripted_game.h"
#include "support/run_program.h"

namespace {

using namespace scripted;

// The frames of the run at which an effect sounded: 18 the launcher's turn, 1 a shot.
std::vector<int> soundFrames(const ProgramRun& run, const std::string& effect) {
    std::vector<int> frames;
    int frame = 0;
    for (const auto& line : run.trace) {
        std::istringstream in(line);
        std::string ms, kind, word;
        in >> ms >> kind >> word;
        if (kind == "frame") frame = std::stoi(word);
        if (kind == "sound" && word == effect) frames.push_back(frame);
    }
    return frames;
}

std::vector<int> turnSoundFrames(const ProgramRun& run) { return soundFrames(run, "18"); }

// The frame of the first progress text that `name` names, or -1.
int firstFrameOf(const std::vector<Progress>& progress, const std::string& name) {
    for (const Progress& p : progress)
        if (named(p.text, name)) return p.lastFrame;
    return -1;
}

constexpr int kBestVsCpuOffset = 132, kRankEntryBytes = 12;

// A home with player 1's key set (the first binding) as given, and a VS CPU BEST 5 of zero scores
// that any game enters.
std::string homeWithPlayer1KeySet(std::int32_t keySet) {
    const std::string home = makeHome(binDir() + "/zindra", 2);
    std::fstream f(home + "/windows/zindle2.dat", std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(16);
    f.write(reinterpret_cast<const char*>(&keySet), 4);
    const std::int32_t zero = 0;
    for (int i = 0; i < 5; ++i) {
        f.seekp(kBestVsCpuOffset + kRankEntryBytes * i);
        f.write(reinterpret_cast<const char*>(&zero), 4);
    }
    return f ? home : std::string();
}

// The name of a VS CPU BEST 5 entry as the options file keeps it.
std::string bestVsCpuName(const std::string& home, int position) {
    std::ifstream f(home + "/windows/zindle2.dat", std::ios::binary);
    f.seekg(kBestVsCpuOffset + kRankEntryBytes * position + 4);
    char name[4] = {};
    f.read(name, 3);
    return name;
}

}  // namespace

TEST(MouseAim, ARoundStartsWithoutASwingAndTheLauncherFollowsTheMouseOnceItMoves) {
    const std::string program = binDir() + "/zindra";
    const std::string home = makeTempDir();
    writeTextFile(home + "/close.txt", "0 close\n");
    runProgramAt(program, {{"ZINDLE_HOME", home}, {"ZINDLE_INPUT", home + "/close.txt"}});
    {
        // Player 2 on the mouse (the key set of the second binding), shown at 320x240.
        std::fstream f(home + "/windows/zindle2.dat", std::ios::in | std::ios::out | std::ios::binary);
        ASSERT_TRUE(f);
        const std::int32_t mouse = 4, small = 0;
        f.seekp(16 + 24);
        f.write(reinterpret_cast<const char*>(&mouse), 4);
        f.seekp(200);
        f.write(reinterpret_cast<const char*>(&small), 4);
    }
    // Two-player VS: neither launcher turns by itself, so every turn sound is the mouse player's.
    ScriptedGame game(program, home);
    std::int64_t lastMs = 0;
    ASSERT_TRUE(game.answer({"top", 1, {{4, VK_SPACE}}}, lastMs));
    ASSERT_TRUE(game.answer({"select play", 1, {{2, VK_RIGHT}, {5, VK_SPACE}}}, lastMs)) << game.seen();
    ASSERT_TRUE(game.answer({"select course", 1, {{5, VK_SPACE}}}, lastMs)) << game.seen();
    ASSERT_TRUE(game.answer({"vs map", 1, {}}, lastMs)) << game.seen();
    int roundStart = -1;
    for (const Progress& p : progressOf(game.run(lastMs + 1000))) {
        if (named(p.text, "vs map")) roundStart = p.lastFrame;
    }
    ASSERT_GT(roundStart, 0);

    const int move = roundStart + 80;
    writeTextFile(home + "/input.txt", game.script() + std::to_string(move) + " click 600 200\n");
    const ProgramRun run = runProgramAt(program, {{"ZINDLE_HOME", home},
                                                  {"ZINDLE_INPUT", home + "/input.txt"},
                                                  {"ZINDLE_RUN_MS", std::to_string(lastMs + 12000)}});
    std::vector<int> inRound;
    for (int f : turnSoundFrames(run)) {
        if (f >= roundStart && f <= move + 5) inRound.push_back(f);
    }
    EXPECT_EQ(inRound, std::vector<int>{move}) << "no turn until the mouse moves, then one to its position";
}

// Player 1 on the mouse: a click is its fire in every loop. Clicks alone leave the title and confirm
// the select screens' first choices (VS CPU, the middle course), in play each click fires the bubble
// at once, and in the name entry each click enters the letter shown. A keyboard player's click, read
// only by the polls that map no keys, leaves that player's title running.
TEST(MouseAim, Player1OnTheMousePlaysWithClicksAlone) {
    const std::string program = binDir() + "/zindra";
    // A click every 60 frames: by the next one the shot has landed and the fire cooldown has run out.
    std::string script;
    std::vector<int> clicks;
    const auto clickAt = [](int f) {
        return std::to_string(f) + " click " + std::to_string(60 + (f * 7) % 200) + " 120\n";
    };
    for (int f = 20; f <= 900; f += 60) {
        clicks.push_back(f);
        script += clickAt(f);
    }
    std::string home;
    const auto runWith = [&](std::int32_t keySet) {
        home = homeWithPlayer1KeySet(keySet);
        EXPECT_FALSE(home.empty());
        writeTextFile(home + "/input.txt", script);
        return runProgramAt(program, {{"ZINDLE_HOME", home},
                                      {"ZINDLE_INPUT", home + "/input.txt"},
                                      {"ZINDLE_RUN_MS", "160000"}});
    };

    const ProgramRun mouse = runWith(4);
    const std::vector<Progress> progress = progressOf(mouse);
    const int stage = firstFrameOf(progress, "vs cpu stage 1");
    const int round = firstFrameOf(progress, "vs cpu map");
    ASSERT_GT(stage, 0) << "the clicks start a VS CPU game";
    EXPECT_LT(firstFrameOf(progress, "title"), firstFrameOf(progress, "select play"));
    ASSERT_GT(round, stage);

    // Every click from shortly after the start show on is a shot in its frame or the next; the
    // computer's own shots come at other frames.
    const std::vector<int> shots = soundFrames(mouse, "1");
    int clicksInPlay = 0;
    for (int f : clicks) {
        if (f < round + 60 || f > round + 420) continue;
        ++clicksInPlay;
        const bool fired = std::any_of(shots.begin(), shots.end(), [f](int s) { return s >= f && s <= f + 1; });
        EXPECT_TRUE(fired) << "click at frame " << f << " (round from " << round << ")";
    }
    EXPECT_GE(clicksInPlay, 5);

    const ProgramRun keyboard = runWith(0);
    EXPECT_EQ(firstFrameOf(progressOf(keyboard), "select play"), -1) << "a keyboard player's click starts nothing";

    // The name entry: with no click during the continue count-down the game ends there; three clicks
    // then enter the letter shown three times, which ends the entry long before its count-down would.
    const int offer = firstFrameOf(progress, "continue");
    ASSERT_GT(offer, round);
    std::string untilOffer;
    for (int f : clicks)
        if (f < offer) untilOffer += clickAt(f);  // the same game up to the offer
    script = untilOffer;
    const std::vector<Progress> timedOut = progressOf(runWith(4));
    const int entry = firstFrameOf(timedOut, "name entry");
    ASSERT_GT(entry, offer);
    script = untilOffer;
    for (int i = 1; i <= 3; ++i) script += clickAt(entry + 20 * i);
    const std::vector<Progress> entered = progressOf(runWith(4));
    ASSERT_EQ(firstFrameOf(entered, "name entry"), entry);
    EXPECT_LE(firstFrameOf(entered, "game over"), entry + 62) << "the third letter ends the entry";
    EXPECT_GT(firstFrameOf(timedOut, "game over"), entry + 100);
    const auto at =
        std::find_if(entered.begin(), entered.end(), [](const Progress& p) { return named(p.text, "name entry"); });
    EXPECT_EQ(bestVsCpuName(home, std::stoi(at->text.substr(11))), "AAA");
}
