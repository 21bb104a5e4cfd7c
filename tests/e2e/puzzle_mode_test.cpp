// Puzzle mode played through the real program, headless, on small fixture maps written by the test
// into a program directory of its own (a copy of the game with the built data linked beside it).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/fixture_maps.h"
#include "e2e/scripted_game.h"
#include "support/image_file.h"
#include "support/run_program.h"

using namespace scripted;

namespace {

// The test bank's colour of picture n: flat pictures that name themselves (tools/assetgen).
std::uint16_t testBankPixel(int n) { return static_cast<std::uint16_t>(0x2000 + n); }

// The frame (presented frames so far) at which the first piece of music started in a later frame
// than the progress text `after` (whose own music starts with it), or -1.
int frameOfMusicAfter(const ProgramRun& run, const std::string& after) {
    int frames = 0, textFrame = -1;
    for (const auto& line : run.trace) {
        std::istringstream in(line);
        std::string ms, kind, word;
        in >> ms >> kind >> word;
        if (kind == "frame") frames = std::stoi(word);
        if (kind == "log" && textFrame < 0 && line.find("flow: " + after) != std::string::npos) textFrame = frames;
        if (textFrame >= 0 && frames > textFrame && kind == "music" && word == "play") return frames;
    }
    return -1;
}

}  // namespace

TEST(PuzzleMode, PlaysThroughTheRouteToTheEndingNameEntryAndGameOver) {
    const std::vector<int>& maps = kRouteMaps;
    const std::string program = makeProgramDir(maps, {});
    const std::string home = makeHome(program);
    ScriptedGame game(program, home);

    // Fire on the title; puzzle on the play screen; the route L, R, R, L, L, R; the name "BAD".
    std::int64_t lastMs = 0;
    ASSERT_TRUE(answerRouteToNode27(game, lastMs));
    const std::vector<Tap> name = {{2, VK_RIGHT},  {4, VK_SPACE},  {6, VK_SPACE},  {8, VK_RIGHT},
                                   {10, VK_RIGHT}, {12, VK_RIGHT}, {14, VK_SPACE}};
    ASSERT_TRUE(game.answer({"name entry", 1, name, 600000}, lastMs)) << game.seen();
    ASSERT_TRUE(game.answer({"top", 2, {}}, lastMs));

    const ProgramRun run = game.run(lastMs + 20000);
    EXPECT_EQ(run.exitCode, 0);
    const auto all = progressOf(run);
    std::vector<std::string> wantStages;
    for (int m : maps) {
        char text[16];
        std::snprintf(text, sizeof text, "stage %03d", m);
        wantStages.push_back(text);
    }
    EXPECT_EQ(textsStartingWith(all, "stage"), wantStages);
    EXPECT_EQ(textsStartingWith(all, "route"),
              (std::vector<std::string>{"route 0", "route 1", "route 4", "route 8", "route 12", "route 17"}));
    EXPECT_EQ(textsStartingWith(all, "ending"), std::vector<std::string>{"ending 27"});
    EXPECT_EQ(textsStartingWith(all, "name entry").size(), 1u);
    EXPECT_EQ(textsStartingWith(all, "game over").size(), 1u);
    expectSamePicturesAtEveryTop(all);

    // The BEST 5 table of the saved options holds the name, with the round stored as 0 ("ALL").
    std::ifstream f(home + "/windows/zindle2.dat", std::ios::binary);
    char block[212] = {};
    f.read(block, sizeof block);
    bool found = false;
    for (int k = 0; k < 5; ++k) {
        const char* e = block + 72 + 12 * k;
        std::int16_t round = 0;
        std::memcpy(&round, e + 8, 2);
        if (std::string(e + 4, 3) == "BAD" && round == 0) found = true;
    }
    EXPECT_TRUE(found);
}

TEST(PuzzleMode, ALossOffersTheContinueWhichReplaysTheStage) {
    const std::string program = makeProgramDir({}, {0});
    const std::string home = makeHome(program);
    ScriptedGame game(program, home);

    std::int64_t lastMs = 0;
    ASSERT_TRUE(game.answer({"top", 1, {{4, VK_SPACE}}}, lastMs));
    ASSERT_TRUE(game.answer({"select play", 1, choose(VK_LEFT)}, lastMs)) << game.seen();
    ASSERT_TRUE(game.answer({"route 0", 1, choose(VK_LEFT)}, lastMs)) << game.seen() << "\n" << game.script();
    // Take the first continue; let the second count-down run out.
    ASSERT_TRUE(game.answer({"continue", 1, {{20, VK_SPACE}}}, lastMs)) << game.seen();
    ASSERT_TRUE(game.answer({"top", 2, {}}, lastMs));

    const ProgramRun run = game.run(lastMs + 20000);
    EXPECT_EQ(run.exitCode, 0);
    const auto all = progressOf(run);
    EXPECT_EQ(textsStartingWith(all, "stage"), (std::vector<std::string>{"stage 000", "stage 000"}));
    EXPECT_EQ(textsStartingWith(all, "continue").size(), 2u);
    // A score of 0 is below every record of the default table: no name entry, straight to game over.
    EXPECT_TRUE(textsStartingWith(all, "name entry").empty());
    EXPECT_EQ(textsStartingWith(all, "game over").size(), 1u);
    expectSamePicturesAtEveryTop(all);
}

// The short course of the "Zindle 2X" rules ends in an all clear on its fifth stage:
// "CONGRATULATIONS" in the 16-pixel font, one letter every 16 pixels centred on (160, 64).
TEST(PuzzleMode, TheAllClearSpellsCongratulationsAcrossTheScreen) {
    const std::string program = makeProgramDir({150, 151, 152, 153, 154}, {});
    const fs::path dir = fs::path(program).parent_path();
    for (const char* bank : {"entry.dat", "Pict.dat"}) fs::remove(dir / bank);
    const std::string assetgen = std::string(ZINDLE_BIN_DIR) + "/../toolbin/assetgen";
    ASSERT_EQ(runProgramAt(assetgen, {}, {"--out", dir.string(), "--test-bank", "--only", "pictures"}).exitCode, 0);
    // A home with the default options ("Zindle 2X" rules) shown at 320x240.
    const std::string home = makeTempDir();
    writeTextFile(home + "/close.txt", "0 close\n");
    runProgramAt(program, {{"ZINDLE_HOME", home}, {"ZINDLE_INPUT", home + "/close.txt"}});
    {
        std::fstream f(home + "/windows/zindle2.dat", std::ios::in | std::ios::out | std::ios::binary);
        ASSERT_TRUE(f);
        f.seekp(200);
        f.write("\0\0\0\0", 4);
    }
    ScriptedGame game(program, home);
    std::int64_t lastMs = 0;
    ASSERT_TRUE(game.answer({"top", 1, {{4, VK_SPACE}}}, lastMs));
    ASSERT_TRUE(game.answer({"select play", 1, choose(VK_LEFT)}, lastMs)) << game.seen();
    ASSERT_TRUE(game.answer({"select course", 1, choose(38)}, lastMs)) << game.seen();  // course 1
    ASSERT_TRUE(game.answer({"stage 154", 1, {}}, lastMs)) << game.seen();
    // The all-clear music starts in the frame that spawns the letters; they are drawn from the next.
    const int allClear = frameOfMusicAfter(game.run(lastMs + 60000), "stage 154");
    ASSERT_GT(allClear, 0);
    const std::string captures = makeTempDir();
    const std::string frame = std::to_string(allClear + 2);
    writeTextFile(home + "/input.txt", game.script());
    runProgramAt(program, {{"ZINDLE_HOME", home},
                           {"ZINDLE_INPUT", home + "/input.txt"},
                           {"ZINDLE_CAPTURE", captures + ":" + frame},
                           {"ZINDLE_RUN_MS", std::to_string(lastMs + 60000)}});
    RgbImage shot;
    ASSERT_TRUE(readPng(captures + "/frame-" + std::string(6 - frame.size(), '0') + frame + ".png", shot));
    ASSERT_EQ(shot.width, 320);
    const std::string text = "CONGRATULATIONS";
    for (int i = 0; i < static_cast<int>(text.size()); ++i) {
        EXPECT_EQ(shot.rgb565At(48 + 16 * i, 64), testBankPixel(text[i] + 33)) << "letter " << i << " " << text[i];
    }
}
