// The mouse as the second player's controller (key set 4), run through the real program headless:
// each round starts with the launcher at its own angle, and it follows the mouse once it moves.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/scripted_game.h"
#include "support/run_program.h"

namespace {

using namespace scripted;

// The frames of the run at which effect 18 (the launcher's turn) sounded.
std::vector<int> turnSoundFrames(const ProgramRun& run) {
    std::vector<int> frames;
    int frame = 0;
    for (const auto& line : run.trace) {
        std::istringstream in(line);
        std::string ms, kind, word;
        in >> ms >> kind >> word;
        if (kind == "frame") frame = std::stoi(word);
        if (kind == "sound" && word == "18") frames.push_back(frame);
    }
    return frames;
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
