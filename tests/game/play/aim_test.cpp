/*
 * Checks how the computer player picks an aim and steers to it, and how the mouse position turns
 * into launcher input. The CPU tests drive updateCpuAim one frame at a time: a set-up call, 27
 * sweep calls over trial angles, then steering codes that turnLauncher applies until code 1 fires.
 * The mouse tests set mouseX and mouseMoves and read back the inputCode that updateMouseAim
 * leaves. The state lives in globals shared by the tests, so a test has to reset the field before
 * it starts.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/options.h"
#include "platform/startup.h"
#include "platform/window_proc.h"
#include "play/aim.h"
#include "play/shooter.h"
#include "play_fixture.h"

namespace {

using playtest::placeRows;
using playtest::resetField;

// Leaves the field ready for a CPU cycle: launcherReady is 1, since 0 makes updateCpuAim return 0,
// and frameCount is 10, since frame 1 counts as a new round and puts aimPhase back to 0.
void resetAimField() {
    resetField(2);
    playMode = 1;
    PlayerRecord& p = player();
    p.launcherReady = 1;
    p.frameCount = 10;
    aimPhase[0] = 0;
    randomAim[0] = 0;
}

// Runs the set-up frame (forcing randomAim as given) and the 27 sweep frames; the chosen aim.
int sweep(int level, int round, int forcedRandomAim) {
    aimPhase[0] = 0;
    updateCpuAim(static_cast<std::int16_t>(level), static_cast<std::int16_t>(round));
    // The set-up call writes randomAim itself, so the forced value has to go in after it and
    // before the sweep frames.
    randomAim[0] = forcedRandomAim;
    for (int i = 0; i < 27; ++i) updateCpuAim(static_cast<std::int16_t>(level), static_cast<std::int16_t>(round));
    EXPECT_EQ(aimPhase[0], 2);
    return aimTarget[0];
}

}  // namespace

TEST(CpuAim, TrialShotsOnAnEmptyFieldStopHighestAtAngle25) {
    resetAimField();
    std::int16_t y = 0;
    EXPECT_EQ(traceShot(31, 1, y), 0) << "the bare ceiling touches no colour";
    EXPECT_EQ(sweep(3, 9, 0), 25);
    EXPECT_EQ(highestLandingAngle[0], 25);
    EXPECT_EQ(matchLandingAngle[0], 0);
    EXPECT_EQ(candidateCount[0], 0);
}

TEST(CpuAim, AimByLevelAndRound) {
    // Colour 1 hangs on the left, colour 2 on the right: only some trials stop beside colour 1.
    const std::vector<std::string> rows = {"1 1 1 . . 2 2 2", " 1 . . . . 2 2"};
    resetAimField();
    placeRows(rows);
    player().currentColour = 1;
    std::set<int> touching;
    int best = 0, bestY = 1000;
    // These are the 27 angles of the sweep, (57 - 5) / 2 + 1. A smaller y lies higher, and the
    // strict comparison keeps the lowest angle on a tie.
    for (int a = 5; a <= 57; a += 2) {
        std::int16_t y = 0;
        if (traceShot(static_cast<std::int16_t>(a), 1, y) && y < bestY) {
            bestY = y;
            best = a;
        }
        std::int16_t y2 = 0;
        if (traceShot(static_cast<std::int16_t>(a), 1, y2)) touching.insert(a);
    }
    ASSERT_FALSE(touching.empty());
    // With fewer than 27 touching angles, a candidate count of 27 below can come only from the
    // blind choice, not from the choice by colour.
    ASSERT_LT(touching.size(), 27u);

    struct Case { int randomAim, level, round; };
    const Case cases[] = {{1, 3, 8}, {1, 5, 8}, {0, 7, 2}, {0, 7, 3}};
    for (const auto& c : cases) {
        for (int trial = 0; trial < 6; ++trial) {
            resetAimField();
            placeRows(rows);
            player().currentColour = 1;
            // Moves the random sequence on by 0, 7, up to 35 draws, so the six trials make their
            // choice from different points in it.
            for (int k = 0; k < trial * 7; ++k) nextRandom();
            const int aim = sweep(c.level, c.round, c.randomAim);
            const std::string what = "randomAim " + std::to_string(c.randomAim) + " level " + std::to_string(c.level) +
                                     " round " + std::to_string(c.round);
            if (c.randomAim == 1 && c.level < 5) {
                EXPECT_EQ(candidateCount[0], 27) << what;
                EXPECT_TRUE(aim >= 5 && aim <= 57 && aim % 2 == 1) << what;
            } else if (c.randomAim == 1) {
                EXPECT_EQ(aim, highestLandingAngle[0]) << what;
            } else if (c.round < 3) {
                EXPECT_EQ(candidateCount[0], static_cast<int>(touching.size())) << what;
                EXPECT_TRUE(touching.count(aim)) << what << " aim " << aim;
            } else {
                EXPECT_EQ(aim, best) << what;
            }
        }
    }
}

TEST(CpuAim, SteeringTimeline) {
    resetAimField();
    PlayerRecord& p = player();
    p.angle = 31;
    // Set-up, 27 sweep frames, then two steps a frame until on the aim or one step right of it.
    int frames = 0, code = 0;
    // From 31 with the aim at 25, two steps a frame give 29, 27 and 25, and then code 1. The cap
    // of 100 ends the loop if the shot never comes.
    while (frames < 100) {
        code = updateCpuAim(3, 9);
        ++frames;
        if (code == 1) break;
        EXPECT_TRUE(code == 0 || code == -4 || code == -5) << "frame " << frames;
        p.inputCode = static_cast<std::int16_t>(code);
        turnLauncher();
    }
    EXPECT_EQ(code, 1);
    EXPECT_GE(frames, 29);
    EXPECT_TRUE(p.angle == 25 || p.angle == 24) << p.angle;
    EXPECT_EQ(aimPhase[0], 0) << "a fire starts the next cycle";

    // One step left of the aim: two steps right land one step right of it, and it fires there.
    aimPhase[0] = 2;
    aimTarget[0] = 25;
    p.angle = 26;
    EXPECT_EQ(updateCpuAim(3, 9), -5);
    p.inputCode = -5;
    turnLauncher();
    EXPECT_EQ(p.angle, 24);
    EXPECT_EQ(updateCpuAim(3, 9), 1);

    // Nothing while the bubble is not ready; a new round starts over.
    aimPhase[0] = 2;
    p.launcherReady = 0;
    EXPECT_EQ(updateCpuAim(3, 9), 0);
    // Frame 1 puts the phase from 2 back to 0 even though the launcher is still not ready.
    p.frameCount = 1;
    EXPECT_EQ(updateCpuAim(3, 9), 0);
    EXPECT_EQ(aimPhase[0], 0);
}

TEST(CpuAim, LevelOneAlwaysAimsBlindBeforeRoundNine) {
    for (int round : {1, 8, 9}) {
        resetAimField();
        updateCpuAim(1, static_cast<std::int16_t>(round));
        EXPECT_EQ(randomAim[0], round < 9 ? 1 : 0) << "round " << round;
    }
}

TEST(MouseAim, AngleFromTheMouseX) {
    resetAimField();
    options.keys[0].keySet = 4;
    options.keys[1].keySet = 0;
    displayRect = {0, 0, 640, 480};
    struct Case { int x, angle, inputIn, inputOut; };
    // An x outside the 640-wide rectangle acts like the nearest edge: -50 gives 71 as 0 does, and
    // 5000 gives 11 as 639 does. Where the launcher already points at the mouse, at 31 for x 320
    // and 52 for x 100, codes 3 and 2 become 0. Code 1 passes through unchanged.
    const Case cases[] = {
        {0, 31, 0, 71}, {639, 31, 0, 11}, {320, 31, 3, 0}, {-50, 31, 0, 71},
        {5000, 31, 0, 11}, {100, 31, 1, 1}, {100, 52, 2, 0},
    };
    for (const auto& c : cases) {
        mouseX = c.x;
        ++mouseMoves;
        players[0].angle = static_cast<std::int16_t>(c.angle);
        players[0].inputCode = static_cast<std::int16_t>(c.inputIn);
        updateMouseAim(0);
        EXPECT_EQ(players[0].inputCode, c.inputOut) << "x " << c.x;
    }
    players[1].inputCode = 3;
    updateMouseAim(1);
    EXPECT_EQ(players[1].inputCode, 3) << "a keyboard player is left alone";
    options.keys[0].keySet = 0;
    options.keys[1].keySet = 1;
    mouseX = 0;
}

TEST(MouseAim, ARoundStartsAtTheLaunchersOwnAngleUntilTheMouseMoves) {
    resetAimField();
    options.keys[0].keySet = 4;
    displayRect = {0, 0, 640, 480};
    mouseX = 0;  // the last position seen, from before this round
    PlayerRecord& p = players[0];
    p.angle = 31;
    for (int frame : {0, 1, 2, 40}) {
        p.frameCount = frame;
        p.inputCode = 0;
        updateMouseAim(0);
        EXPECT_EQ(p.inputCode, 0) << "frame " << frame;
    }
    ++mouseMoves;
    updateMouseAim(0);
    EXPECT_EQ(p.inputCode, 71) << "a move makes the launcher follow";
    p.frameCount = 1;  // the next round: the same position no longer counts
    // inputCode still holds 71 from the call before, so the 0 shows that this call clears it.
    updateMouseAim(0);
    EXPECT_EQ(p.inputCode, 0);
    options.keys[0].keySet = 0;
}
