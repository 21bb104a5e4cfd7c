#include <gtest/gtest.h>

#include "flow/flow.h"
#include "flow/select_screens.h"

TEST(Credits, BySetting) {
    struct Case { std::int16_t setting, want; };
    const Case cases[] = {{1, 1}, {2, 3}, {3, 6}, {4, 9}, {0, 1}, {-3, 1}};
    for (const auto& c : cases) EXPECT_EQ(creditsForSetting(c.setting), c.want) << c.setting;
}

TEST(AttractCycle, DispatchByStepAndCommand) {
    using K = AttractNext::Kind;
    struct Case { int step; std::int16_t command; K kind; int next; };
    const Case cases[] = {
        // Fire on a title screen starts a game; elsewhere it goes back to its half's title screen.
        {1, 1, K::StartGame, 0}, {2, 1, K::Step, 1}, {3, 1, K::Step, 1}, {4, 1, K::StartGame, 0},
        {5, 1, K::Step, 4},      {6, 1, K::Step, 4}, {7, 1, K::Step, 4}, {8, 1, K::Step, 4},
        // Game Start and Network act from any step.
        {1, 6, K::StartGame, 0}, {5, 6, K::StartGame, 0}, {8, 6, K::StartGame, 0},
        {2, 8, K::Network, 0},   {7, 8, K::Network, 0},
        // Anything else runs on; after the opening scene the loop starts again.
        {1, 0, K::Step, 2}, {2, 0, K::Step, 3}, {3, 2, K::Step, 4}, {4, 9, K::Step, 5},
        {7, 0, K::Step, 8}, {8, 0, K::TopOfLoop, 0}, {8, 5, K::TopOfLoop, 0},
    };
    for (const auto& c : cases) {
        const AttractNext n = attractNext(c.step, c.command);
        EXPECT_EQ(n.kind, c.kind) << "step " << c.step << " command " << c.command;
        if (c.kind == K::Step) {
            EXPECT_EQ(n.step, c.next) << "step " << c.step << " command " << c.command;
        }
    }
}

TEST(SelectScreen, ChoiceMovesOncePerPressAndStaysInRange) {
    struct Poll { bool reported; std::int16_t command; };
    struct Case { bool first; std::vector<Poll> polls; std::int16_t wantC; };
    const Case cases[] = {
        {true, {{true, 2}}, 1},
        {true, {{true, 2}, {true, 2}, {true, 2}}, 1},                 // held: acts once
        {true, {{true, 2}, {false, 0}, {true, 2}}, 1},                // released between: stops at 1
        {true, {{true, 3}, {false, 0}, {true, 3}, {false, 0}, {true, 3}}, 3},
        {true, {{true, 4}, {false, 0}, {true, 5}}, 2},                // up/down do nothing on the play screen
        {false, {{true, 4}}, 1},
        {false, {{true, 5}, {false, 0}, {true, 5}}, 3},
        {false, {{true, 2}, {false, 0}, {true, 3}}, 2},               // left/right do nothing on the course screen
    };
    for (const auto& c : cases) {
        SelectChoice s;
        s.firstScreen = c.first;
        for (const Poll& p : c.polls) selectScreenPoll(s, p.reported, p.command, 30);
        EXPECT_EQ(s.c, c.wantC);
        EXPECT_EQ(s.k, 0);
    }
}

TEST(SelectScreen, FireOrTimeUpConfirmsAndTheChoiceThenStays) {
    SelectChoice s;
    selectScreenPoll(s, true, 3, 12);
    selectScreenPoll(s, false, 0, 12);
    selectScreenPoll(s, true, 1, 12);
    EXPECT_EQ(s.c, 3);
    EXPECT_EQ(s.k, 20);
    s.k = 15;
    selectScreenPoll(s, false, 0, 12);
    selectScreenPoll(s, true, 2, 12);  // confirmed: no more moves
    EXPECT_EQ(s.c, 3);
    EXPECT_EQ(s.k, 15);

    // A key held into the time-out: the choice shown is taken all the same.
    SelectChoice held;
    selectScreenPoll(held, true, 2, 1);
    ASSERT_EQ(held.c, 1);
    selectScreenPoll(held, true, 2, 0);
    EXPECT_EQ(held.k, 20);
    EXPECT_EQ(held.c, 1);

    // Time up with nothing pressed.
    SelectChoice idle;
    selectScreenPoll(idle, false, 0, 0);
    EXPECT_EQ(idle.k, 20);
    EXPECT_EQ(idle.c, 2);
}

TEST(SelectScreen, SecondsShown) {
    struct Case { std::uint32_t deadline, now; int want; };
    const Case cases[] = {{1800, 0, 30}, {1800, 1, 29}, {1800, 1741, 0}, {1800, 1740, 1}, {1800, 1800, 0},
                          {1800, 2500, 0},
                          // Across the tick's wrap the difference stays small and signed.
                          {50, 0x0FFFFFF0u, 1}};
    for (const auto& c : cases) EXPECT_EQ(selectSecondsShown(c.deadline, c.now), c.want) << c.now;
}
