#include <gtest/gtest.h>

#include "flow/round_events.h"
#include "platform/game_state.h"
#include "play/objects.h"
#include "play/player.h"

namespace {

// A puzzle stage whose field was lost at frame 100, so the miss comes at 160.
struct PuzzleLoss : ::testing::Test {
    void SetUp() override {
        resetBubbleObjects();
        players[0] = PlayerRecord{};
        players[1] = PlayerRecord{};
        currentPlayer = 0;
        attractMode = 0;
        roundNumber = 3;
        roundOver = 0;
        roundResult = 1;
        continueOffer = 0;
        players[0].frameCount = 100;
        players[0].missFrame = 160;
    }
    // Runs frames until roundOver or `limit`; calls `input` before each frame with its clock.
    template <typename Input>
    int run(int limit, Input&& input) {
        while (roundOver == 0 && players[0].frameCount < limit) {
            ++players[0].frameCount;
            players[0].inputCode = 0;
            input(players[0].frameCount);
            updatePuzzleRoundEvents();
        }
        return players[0].frameCount;
    }
};

}  // namespace

TEST(ContinueCountDown, DigitsNineToZero) {
    struct Case { std::int32_t left; int digit; };
    const Case cases[] = {{149, 9}, {135, 9}, {134, 8}, {15, 1}, {14, 0}, {0, 0}, {-3, 0}};
    for (const auto& c : cases) EXPECT_EQ(continueDigit(c.left), c.digit) << c.left;
}

TEST_F(PuzzleLoss, CountDownRunsOutIntoGameOver) {
    credits = 2;
    const int end = run(1000, [](int) {});
    EXPECT_EQ(players[0].continueDeadline, 160 + CONTINUE_FRAMES);
    EXPECT_EQ(continueOffer, 1);
    EXPECT_EQ(gamePlaying, 0);
    // The game over comes 10 frames after the last digit, the credits untouched.
    EXPECT_EQ(end, 160 + CONTINUE_FRAMES + 10);
    EXPECT_EQ(roundResult, 3);
    EXPECT_EQ(credits, 2);
}

TEST_F(PuzzleLoss, NoCreditEndsTenFramesAfterTheMiss) {
    credits = 0;
    const int end = run(1000, [](int) {});
    EXPECT_EQ(end, 170);
    EXPECT_EQ(players[0].continueDeadline, 0);
    EXPECT_EQ(continueOffer, 0);
    EXPECT_EQ(roundResult, 1);
}

TEST_F(PuzzleLoss, FireTakesTheContinueAndSpendsACredit) {
    credits = 2;
    const int end = run(1000, [](int clock) {
        if (clock == 200) players[0].inputCode = 1;
    });
    EXPECT_EQ(end, 200);
    EXPECT_EQ(roundOver, 1);
    EXPECT_EQ(roundResult, 0);
    EXPECT_EQ(credits, 1);
}

TEST_F(PuzzleLoss, SkipShortensTheCountDownByADigitWhileMoreThanFifteenFramesRemain) {
    credits = 1;
    struct Case { int skipAt; std::int32_t wantDeadline; };
    // The offer is at 160 with the deadline at 309: a skip at 200 (109 left) takes 15 frames off;
    // one at 294 (15 left) does nothing.
    const Case cases[] = {{200, 294}, {293, 294}, {294, 309}};
    for (const auto& c : cases) {
        SetUp();
        credits = 1;
        run(c.skipAt, [&](int clock) {
            if (clock == c.skipAt) players[0].inputCode = 11;
        });
        EXPECT_EQ(players[0].continueDeadline, c.wantDeadline) << c.skipAt;
    }
}

TEST(ScheduledSound, ALaterCallReplacesAnEarlierOne) {
    players[1] = PlayerRecord{};
    players[1].frameCount = 40;
    scheduleSound(1, 5, 23);
    scheduleSound(1, 8, 9);
    EXPECT_EQ(players[1].soundFrame, 48);
    EXPECT_EQ(players[1].soundId, 9);
}
