// The flow through the real program, headless, with the built data: games of VS CPU and of VS played
// one after the other, each ending back at the top of the flow with the attract cycle's pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/scripted_game.h"
#include "support/run_program.h"

using namespace scripted;

TEST(Flow, EveryTwoFieldGameEndsWithThePicturesOfTheAttractCycle) {
    const std::string program = binDir() + "/zindra";
    const std::string home = makeHome(program);
    ScriptedGame game(program, home);

    // VS CPU (the choice shown first) on its first course, then VS; the launchers fire by themselves
    // until each game is lost.
    std::int64_t lastMs = 0;
    ASSERT_TRUE(game.answer({"top", 1, {{4, VK_SPACE}}}, lastMs));
    ASSERT_TRUE(game.answer({"select play", 1, {{5, VK_SPACE}}}, lastMs)) << game.seen();
    ASSERT_TRUE(game.answer({"select course", 1, {{2, VK_LEFT}, {5, VK_SPACE}}}, lastMs)) << game.seen();
    ASSERT_TRUE(game.answer({"top", 2, {{4, VK_SPACE}}, 900000}, lastMs)) << game.seen();
    ASSERT_TRUE(game.answer({"select play", 2, {{2, VK_RIGHT}, {5, VK_SPACE}}}, lastMs)) << game.seen();
    ASSERT_TRUE(game.answer({"select course", 2, {{5, VK_SPACE}}}, lastMs)) << game.seen();
    ASSERT_TRUE(game.answer({"top", 3, {}, 900000}, lastMs)) << game.seen();

    const ProgramRun run = game.run(lastMs + 20000);
    EXPECT_EQ(run.exitCode, 0);
    const auto all = progressOf(run);
    EXPECT_EQ(textsStartingWith(all, "game over").size(), 2u);
    expectSamePicturesAtEveryTop(all);
}
