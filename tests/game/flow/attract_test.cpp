/*
 * Checks the attract loop's timed scripts and small rules as plain functions, most of them by
 * walking a table of cases and naming the failing step or frame in the message. The title script
 * is read as data, while the hopper, the aiming script and the button carry state from one call to
 * the next, so those are fed in order or given their earlier state by the case. The wait tests
 * hand in their own poll function and pass commands through the shared commandCode, against the
 * real tick.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/attract_wait.h"
#include "flow/demo.h"
#include "flow/how_to_play.h"
#include "flow/opening.h"
#include "flow/title.h"

// Each phase is a run of steps of equal length, and `at` walks the script across all of them. The
// total is 36 + 144 + 32 + 90 + 32 + 32 + 600 = 966 ticks over 102 steps, so changing one phase's
// length means changing the total as well.
TEST(TitleScreen, PhasesAndTheirLengths) {
    struct Phase { int phase, steps, ticks; };
    const Phase phases[] = {{1, 9, 4}, {2, 24, 6}, {3, 8, 4}, {4, 15, 6}, {5, 8, 4}, {6, 8, 4}, {7, 30, 20}};
    const auto& script = titleScript();
    std::size_t at = 0;
    int total = 0;
    for (const Phase& p : phases) {
        for (int i = 0; i < p.steps; ++i, ++at) {
            // Has to stop the test, since the next lines index the script with `at`; a script that
            // is too short would be read past its end.
            ASSERT_LT(at, script.size());
            EXPECT_EQ(script[at].phase, p.phase) << "step " << at;
            EXPECT_EQ(script[at].ticks, p.ticks) << "step " << at;
            total += script[at].ticks;
        }
    }
    EXPECT_EQ(at, script.size());
    EXPECT_EQ(total, 966);
}

// The step numbers here count through the whole script, not within a phase. With the phase lengths
// above, phase 2 starts at 9, phase 3 at 33, phase 4 at 41, phase 5 at 56, phase 6 at 64 and phase
// 7 at 72, so a step added early shifts every later case.
TEST(TitleScreen, WhatTheStepsDraw) {
    struct Case { int step, pattern, frame, characterFrame, badge; bool press; };
    const Case cases[] = {
        {0, 1, 0, 1, -1, false},    {3, 1, 3, 1, -1, false},  {4, 0, 0, 1, -1, false},  // phase 1: tiles out, black,
        {5, 2, 3, 1, -1, false},    {8, 2, 0, 1, -1, false},                              // the next pattern settles in
        {9, 2, 0, 2, -1, false},    {12, 2, 0, 3, -1, false}, {32, 2, 0, 22, -1, false},  // phase 2's list
        {33, 2, 1, 23, -1, false},  {36, 0, 0, 24, -1, false}, {40, 3, 0, 26, -1, false}, // phase 3
        {41, 3, 0, 27, -1, false},  {55, 3, 0, 41, -1, false},                            // phase 4
        {56, 3, 1, 42, -1, false},  {63, 1, 0, 45, -1, false},                            // phase 5
        {64, 1, 0, 46, 3, false},   {68, 1, 0, 50, 1, false}, {71, 1, 0, 53, 0, false},   // phase 6: the bounce
        {72, 1, 0, 53, 0, false},   {73, 1, 0, 53, 0, true},  {101, 1, 0, 53, 0, true},   // phase 7: blinking
    };
    const auto& script = titleScript();
    for (const Case& c : cases) {
        const TitleStep& s = script[c.step];
        EXPECT_EQ(s.pattern, c.pattern) << "step " << c.step;
        EXPECT_EQ(s.frame, c.frame) << "step " << c.step;
        EXPECT_EQ(s.characterFrame, c.characterFrame) << "step " << c.step;
        EXPECT_EQ(s.badgeStep, c.badge) << "step " << c.step;
        EXPECT_EQ(s.pressStart, c.press) << "step " << c.step;
    }
    // "PRESS START" shows on every other step of the last phase, starting hidden: 15 times.
    int shown = 0;
    for (const TitleStep& s : script) shown += s.pressStart ? 1 : 0;
    EXPECT_EQ(shown, 15);
}

// Up to frame 45 the two characters have separate pictures 53 apart: frame 1 gives 2241 and 2294.
// At frames 46 and 53 both functions return the same number, 2286 and 2293, and the left number
// still runs on as 2240 plus the frame.
TEST(TitleScreen, CharacterPictures) {
    struct Case { std::int16_t frame; int left, right; };
    const Case cases[] = {{1, 2241, 2294}, {45, 2285, 2338}, {46, 2286, 2286}, {53, 2293, 2293}};
    for (const Case& c : cases) {
        EXPECT_EQ(titleLeftCharacter(c.frame), c.left) << c.frame;
        EXPECT_EQ(titleRightCharacter(c.frame), c.right) << c.frame;
    }
}

// The hopper's position builds up from call to call, so the frames are stepped one by one from 20
// with none left out. A height of 176 is the ground and smaller values are higher up.
TEST(OpeningScene, TheHopperLandsWhereTheScriptPutsIt) {
    struct Landing { int frame, x; };
    const Landing landings[] = {{30, 312}, {45, 272}, {67, 238}, {88, 202}, {107, 168}, {122, 168}, {137, 168}, {153, 368}};
    Hopper h;
    std::vector<Landing> seen;
    int highestAfter70 = 1000;
    bool airborne = false;
    for (int i = 20; i < OPENING_FRAMES; ++i) {
        stepHopper(h, i);
        // Only the frame that comes back to 176 after a frame above it counts as a landing, so
        // frames spent standing add nothing. The landings at 107, 122 and 137 share x 168 and are
        // still told apart by their frames.
        if (i > 20 && h.y == 176 && airborne) seen.push_back({i, h.x});
        // Updated after the check above, so that the check sees the state of the frame before.
        airborne = h.y < 176;
        // The smallest y is the highest point, here of the hop between the landings at 67 and 88.
        if (i >= 70 && i < 88) highestAfter70 = std::min<int>(highestAfter70, h.y);
    }
    ASSERT_EQ(seen.size(), std::size(landings));
    for (std::size_t k = 0; k < seen.size(); ++k) {
        EXPECT_EQ(seen[k].frame, landings[k].frame) << k;
        EXPECT_EQ(seen[k].x, landings[k].x) << k;
    }
    EXPECT_EQ(highestAfter70, 14);
    EXPECT_EQ(h.x, 368);  // off the screen for good
    EXPECT_EQ(h.y, 176);
}

// At frames 40 and 50 a hopper as high as 10 leaves the picture at 2372. At frame 51 the height
// decides, with the edge between 79 (2374) and 80 (2373); at 128, with the hopper on the ground,
// it is 2372 again.
TEST(OpeningScene, TheStandingWalkerFollowsTheHoppersHeight) {
    struct Case { int frame; std::int16_t y; int picture; };
    const Case cases[] = {{40, 10, 2372}, {50, 10, 2372}, {51, 79, 2374}, {51, 80, 2373},
                          {90, 175, 2373}, {128, 176, 2372}};
    for (const Case& c : cases) EXPECT_EQ(standingWalkerPicture(c.frame, c.y), c.picture) << c.frame << " " << c.y;
}

TEST(AttractWait, ACommandOfFireGameStartOrNetworkEndsTheWaitAtOnce) {
    struct Poll { bool reported; std::int16_t command; };
    struct Case { std::vector<Poll> polls; bool ended; int pollsMade; };
    const Case cases[] = {
        {{{true, 1}}, true, 1},
        {{{true, 6}}, true, 1},
        {{{true, 8}}, true, 1},
        {{{false, 0}, {false, 0}, {true, 8}, {true, 1}}, true, 3},
        {{{true, 2}, {true, 9}, {true, 6}}, true, 3},
        // Turns, Return to Demonstration and a command without a report go on waiting.
        {{{true, 2}, {true, 3}, {true, 9}, {false, 1}}, false, 4},
    };
    // The deadline lies ahead while the scripted polls run; a wait that never ends polls on past them.
    for (const Case& c : cases) {
        // Counts the polls made and picks the scripted one. It runs past the end of the list when
        // the wait goes on, and each poll after that reports nothing.
        std::size_t next = 0;
        // The wait reads the command from commandCode, so the poll sets it before it returns
        // whether there was a report. The last case shows that both are needed: command 1 with no
        // report does not end the wait.
        const bool ended = waitOrCommand(getTick() + 200, [&] {
            const Poll p = next < c.polls.size() ? c.polls[next] : Poll{false, 0};
            ++next;
            commandCode = p.command;
            return p.reported;
        });
        EXPECT_EQ(ended, c.ended) << c.pollsMade;
        if (c.ended) {
            EXPECT_EQ(static_cast<int>(next), c.pollsMade);
        } else {
            // A wait that is not ended keeps polling until its deadline, so the exact count
            // depends on the machine's speed; only going beyond the script is certain.
            EXPECT_GT(static_cast<int>(next), c.pollsMade);
        }
    }
    // The command is shared state, and the last poll's value would otherwise be left for whatever
    // runs next.
    commandCode = 0;
}

TEST(AttractWait, APassedDeadlineStillPollsOnce) {
    int polls = 0;
    EXPECT_FALSE(waitOrCommand(getTick() - 10, [&] {
        ++polls;
        return false;
    }));
    EXPECT_EQ(polls, 1);
}

// Numbers 1 to 10 are the rounds of course 2, and from 11 the rounds of course 1 start again at 1:
// 13 gives round 3 of course 1.
TEST(VsCpuDemo, StageAndOpponentByTheDrawnNumber) {
    struct Case { std::int16_t drawn, round, course, opponent; };
    const Case cases[] = {{1, 1, 2, 2}, {5, 5, 2, 8}, {10, 10, 2, 3}, {11, 1, 1, 10}, {12, 2, 1, 13}, {13, 3, 1, 2}};
    for (const Case& c : cases) {
        const VsDemoStage s = vsCpuDemoStage(c.drawn);
        EXPECT_EQ(s.round, c.round) << c.drawn;
        EXPECT_EQ(s.course, c.course) << c.drawn;
        EXPECT_EQ(s.opponent, c.opponent) << c.drawn;
    }
}

// The cycle is eight frames long and begins with the hidden half: frames 0 to 3 are hidden, 4 to 7
// shown.
TEST(Demonstration, CaptionBlinksFourFramesShownFourHidden) {
    std::string seen;
    for (int f = 0; f < 16; ++f) seen += demoCaptionShown(f) ? '#' : '.';
    EXPECT_EQ(seen, "....####....####");
}

// The cases sit on both sides of each change, such as 14 and 15 or 261 and 262, so a caption that
// moves by one frame fails. Picture 0 stands for no caption.
TEST(HowToPlay, CaptionsByFrame) {
    struct Case { int frame, picture; };
    const Case cases[] = {{1, 0},      {14, 0},     {15, 2406},  {59, 2406},  {60, 2407}, {104, 2407}, {105, 2408},
                          {134, 2408}, {135, 2409}, {194, 2409}, {195, 2410}, {261, 2410}, {262, 2411}, {320, 2411}};
    for (const Case& c : cases) EXPECT_EQ(howToPlayCaption(c.frame), c.picture) << c.frame;
}

// The target is passed by reference and may be replaced before the aim is compared, so a new
// target already steers on its own frame. At stage 0, frame 25, angle and target are both 10; the
// target becomes 50 and the answer is code 2 at once.
TEST(HowToPlay, TheScriptTurnsTowardItsTargetAndFiresOnItsFrames) {
    struct Case { int stage, frame; std::int16_t angle, targetBefore, code, targetAfter; };
    const Case cases[] = {
        {0, 1, 31, 0, 0, 31},     // straight up already
        {0, 15, 31, 31, 3, 10},   // a new target below the angle: the right key
        {0, 16, 11, 10, 3, 10},
        {0, 17, 10, 10, 0, 10},   // there
        {0, 25, 10, 10, 2, 50},   // above: the left key
        {0, 60, 40, 26, 1, 26},   // a fire frame fires whatever the aim
        {0, 250, 31, 31, 2, 36},
        {1, 15, 31, 31, 2, 39},
        {1, 30, 35, 39, 1, 39},
        {1, 80, 47, 42, 3, 34},
    };
    for (const Case& c : cases) {
        // A copy, because the call can change it and the cases are const.
        std::int16_t target = c.targetBefore;
        EXPECT_EQ(howToPlayInput(howToPlayStages[c.stage], c.frame, c.angle, target), c.code) << c.stage << "@" << c.frame;
        EXPECT_EQ(target, c.targetAfter) << c.stage << "@" << c.frame;
    }
    EXPECT_EQ(howToPlayStages[0].stage, 136);
    EXPECT_EQ(howToPlayStages[0].endFrame, 320);
    EXPECT_EQ(howToPlayStages[1].stage, 137);
    EXPECT_EQ(howToPlayStages[1].endFrame, 150);
}

TEST(HowToPlay, StickAndButtonShowThePress) {
    EXPECT_EQ(stickPicture(0), 2339);
    EXPECT_EQ(stickPicture(1), 2339);
    EXPECT_EQ(stickPicture(2), 2340);
    EXPECT_EQ(stickPicture(3), 2341);
    // The button is down on the press and the two frames after it.
    const std::int16_t codes[] = {0, 1, 2, 0, 0, 1, 1, 0, 0, 0};
    // The second run has presses at indexes 5 and 6, and the button stays down through 8: a
    // further press starts the two-frame hold again.
    const int want[] = {2345, 2346, 2346, 2346, 2345, 2346, 2346, 2346, 2346, 2345};
    int held = 0;
    // `held` carries the hold between calls, so the codes must go in order through the same
    // variable.
    for (std::size_t i = 0; i < std::size(codes); ++i) EXPECT_EQ(buttonPicture(codes[i], held), want[i]) << i;
}

// The row prints the score with a 0 after it, so 500 shows as 5000 and 0 as 00. Round 0 prints as
// ALL. In the VS CPU table rounds above 12 count from 1 again, 14 showing as 2, while the other
// table prints 14 as it is.
TEST(HowToPlay, RankRows) {
    auto entry = [](std::int32_t score, const char* name, std::int16_t round) {
        RankEntry e{};
        e.score = score;
        // Stops at four letters, so "ABCD" fills the field with no closing zero; the last case
        // needs such a name.
        for (std::size_t i = 0; i < 4 && name[i]; ++i) e.name[i] = name[i];
        e.round = round;
        return e;
    };
    struct Case { int rank; RankEntry e; bool vsCpu; const char* want; };
    const Case cases[] = {
        {1, entry(12345, "ABC", 0), false, "   1     123450  ABC    ALL"},
        {2, entry(500, "XY", 14), false, "   2       5000   XY     14"},
        {3, entry(500, "XYZ", 14), true, "   3       5000  XYZ      2"},
        {4, entry(7, "QQQ", 12), true, "   4         70  QQQ     12"},
        {5, entry(0, "ABCD", 13), true, "   5         00  ABC      1"},  // a name of four letters shows three
    };
    for (const Case& c : cases) {
        char row[64];
        formatRankRow(row, sizeof row, c.rank, c.e, c.vsCpu);
        EXPECT_STREQ(row, c.want);
    }
}

// Wrapping takes off or adds a whole screen of 320 by 240 and so keeps the overshoot: 318 + 4 =
// 322 becomes 2, and 5 - 12 = -7 becomes 233.
TEST(HowToPlay, DriftingBubblesWrapRoundTheScreen) {
    struct Case { DriftBubble b; std::int16_t x, y; };
    const Case cases[] = {
        {{316, 100, 4, 12}, 320, 112},   // exactly 320 stays for the frame
        {{318, 100, 4, 12}, 2, 112},
        {{3, 5, -4, -12}, 319, 233},
        {{100, 230, 0, 10}, 100, 240},
        {{100, 236, 0, 16}, 100, 12},
    };
    for (const Case& c : cases) {
        DriftBubble b = c.b;
        moveDriftBubble(b);
        EXPECT_EQ(b.x, c.x);
        EXPECT_EQ(b.y, c.y);
    }
}
