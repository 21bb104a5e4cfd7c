// Whole VS games run in-process with no keys pressed: the players only fire by themselves, so the
// computer's opponents and the round events carry each game to its end.
#include <gtest/gtest.h>

#include "flow/cutscene.h"
#include "flow/vs_cpu_mode.h"
#include "flow/vs_mode.h"
#include "platform/game_state.h"
#include "platform/options.h"
#include "play/player.h"
#include "vs_fixture.h"

namespace {

void startGame(int courseChoice) {
    createFieldRegions();
    resetOptions();
    course = static_cast<std::int16_t>(courseChoice);
    gameMode = 2;
    credits = 0;
}

}  // namespace

TEST(VsCpuRun, ShortCourseLossRecordsTheSceneReached) {
    const vstest::ProgramDirWithMaps maps({}, {13, 14, 15}, "vs_cpu_run");
    startGame(1);
    runVsCpuMode();
    // Without credits the first lost stage ends the game; its number plus 12 is the scene reached.
    ASSERT_EQ(roundResult, 3);
    ASSERT_GE(roundNumber, 13);
    ASSERT_LE(roundNumber, 15);
    EXPECT_EQ(players[1].character, opponentByScene[roundNumber]);
}

TEST(VsCpuRun, AMissingMapEndsTheMode) {
    const vstest::ProgramDirWithMaps maps({}, {}, "vs_cpu_nomap");
    startGame(2);
    runVsCpuMode();
    EXPECT_EQ(roundNumber, 1);
    EXPECT_EQ(players[1].character, opponentByScene[1]);
}

TEST(VsRun, AMatchToOnePointEndsWithTheGameOver) {
    const vstest::ProgramDirWithMaps maps({0}, {}, "vs_run");
    startGame(1);
    options.matchPoint = 1;
    runVsMode();
    EXPECT_EQ(roundNumber, 1);
    EXPECT_EQ(players[0].matchesWon + players[1].matchesWon, 1);
    EXPECT_EQ(players[0].roundsWon + players[1].roundsWon, 1);
    EXPECT_EQ(roundResult, 3) << "nobody took the continue";
}
