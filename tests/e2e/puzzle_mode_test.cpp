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
#include "support/run_program.h"

using namespace scripted;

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
