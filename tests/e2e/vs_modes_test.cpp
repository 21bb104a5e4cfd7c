// The two-field modes played through the real program, headless, on the built maps: the select
// screens are answered by keys, the players then only fire by themselves, and each game runs to its
// game over and back to the top of the flow loop with the same pictures loaded as before it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "e2e/scripted_game.h"

using namespace scripted;

namespace {

constexpr int VK_UP = 38;
constexpr std::int64_t kGameMs = 900000;  // a whole game, to its game over and back to the top

// Fire on the title, the play screen's choice, the course screen's keys; then the game plays itself
// to the second top of the flow loop, and the run goes on a minute past it.
ProgramRun playVs(const std::vector<Tap>& play, const std::vector<Tap>& course) {
    const std::string program = binDir() + "/zindra";
    ScriptedGame game(program, makeHome(program, 2));
    std::int64_t lastMs = 0;
    EXPECT_TRUE(game.answer({"top", 1, {{4, VK_SPACE}}}, lastMs)) << game.seen();
    EXPECT_TRUE(game.answer({"select play", 1, play}, lastMs)) << game.seen();
    EXPECT_TRUE(game.answer({"select course", 1, course}, lastMs)) << game.seen();
    EXPECT_TRUE(game.answer({"top", 2, {}, kGameMs}, lastMs)) << game.seen();
    return game.run(lastMs + 60000);
}

}  // namespace

TEST(VsModes, VsCpuShortCourseRunsToTheGameOver) {
    // VS CPU is the first choice shown; the short course is above the long one.
    const auto all = progressOf(playVs({{5, VK_SPACE}}, {{2, VK_UP}, {5, VK_SPACE}}));
    const auto stages = textsStartingWith(all, "vs cpu stage");
    ASSERT_FALSE(stages.empty());
    EXPECT_EQ(stages.front(), "vs cpu stage 1");
    EXPECT_EQ(textsStartingWith(all, "vs cpu map").front(), "vs cpu map 013");
    EXPECT_TRUE(textsStartingWith(all, "entrance").empty()) << "the short course has no entrance";
    EXPECT_EQ(textsStartingWith(all, "game over").size(), 1u);
    expectSamePicturesAtEveryTop(all);
}

TEST(VsModes, LongCourseShowsTheEntranceBeforeTheStage) {
    const auto all = progressOf(playVs({{5, VK_SPACE}}, {{5, VK_SPACE}}));
    const auto entrances = textsStartingWith(all, "entrance");
    ASSERT_FALSE(entrances.empty());
    EXPECT_EQ(entrances.front(), "entrance 1");
    EXPECT_EQ(textsStartingWith(all, "vs cpu map").front(), "vs cpu map 001");
    EXPECT_EQ(textsStartingWith(all, "game over").size(), 1u);
    expectSamePicturesAtEveryTop(all);
}

TEST(VsModes, TwoPlayerMatchRunsToTheGameOver) {
    const auto all = progressOf(playVs({{2, VK_RIGHT}, {5, VK_SPACE}}, {{5, VK_SPACE}}));
    const auto rounds = textsStartingWith(all, "vs round");
    ASSERT_GE(rounds.size(), 2u) << "a match to two wins takes two rounds at least";
    EXPECT_EQ(textsStartingWith(all, "vs map").front(), "vs map 000");
    EXPECT_EQ(textsStartingWith(all, "continue").size(), 1u);
    EXPECT_EQ(textsStartingWith(all, "game over").size(), 1u);
    expectSamePicturesAtEveryTop(all);
}
