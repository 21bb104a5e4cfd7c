/*
 * Checks the random draws and the tick clock. One generator feeds direct draws and, through
 * fillRndtable, a table of 256 values that both players read, with a rising and a falling cursor
 * for each player. Generator, table, cursors and currentPlayer are globals that outlive a test, so
 * a test sets those it depends on before it draws. The tick tests cover differences, deadlines and
 * a real wait across the point where the counter starts again at 0.
 */
#include <gtest/gtest.h>

#include "host/clock.h"
#include "platform/clock.h"
#include "play/player.h"

TEST(NextRandom, FirstValuesFromProgramStart) {
    resetRandom();
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int v : expected) EXPECT_EQ(nextRandom(), v);
}

// The rows fit lo + t * (hi - lo + 1) / 32768 with both ends included: 16384 on 1..8 gives 1 + 4 =
// 5.
TEST(RangeMapping, Table) {
    struct Case { int t, lo, hi, want; };
    const Case cases[] = {
        {0, 1, 8, 1},     {32767, 1, 8, 8}, {16384, 1, 8, 5}, {12345, 7, 7, 7},
        {32767, 0, 6, 6}, {0, 0, 0, 0},     {32767, 0, 32767, 32767},
    };
    for (const auto& c : cases) EXPECT_EQ(mapRandomRange(c.t, c.lo, c.hi), c.want) << c.t << " " << c.lo << ".." << c.hi;
}

TEST(PickRandom, SameLoAndHiStillDrawsOne) {
    resetRandom();
    EXPECT_EQ(pickRandom(3, 3), 3);
    EXPECT_EQ(nextRandom(), 18467);  // the first value went to the pick
}

TEST(SharedRandom, CursorsWrapBothWays) {
    currentPlayer = 0;
    // Steps of 128 make a pick from 0..255 return the table index itself: entry 3 is 384, and 384
    // * 256 / 32768 = 3.
    for (int i = 0; i < 256; ++i) rndtable[i] = static_cast<std::int16_t>(i * 128);
    players[0].rndUpIndex = 0;
    players[0].rndDownIndex = 255;
    std::vector<int> up, down;
    // One draw more than the table holds, so the last one shows the wrap and leaves the cursor one
    // step past its start.
    for (int i = 0; i < 257; ++i) up.push_back(pickSharedRandom(0, 255));
    for (int i = 0; i < 257; ++i) down.push_back(pickSharedRandomReverse(0, 255));
    EXPECT_EQ(up[0], 0);
    EXPECT_EQ(up[255], 255);
    EXPECT_EQ(up[256], 0);
    EXPECT_EQ(down[0], 255);
    EXPECT_EQ(down[255], 0);
    EXPECT_EQ(down[256], 255);
    EXPECT_EQ(players[0].rndUpIndex, 1);
    EXPECT_EQ(players[0].rndDownIndex, 254);
}

TEST(SharedRandom, BeforeAnyFillGivesLoAndWrapsTheFallingCursor) {
    for (auto& v : rndtable) v = 0;
    currentPlayer = 1;
    players[1].rndUpIndex = 0;
    players[1].rndDownIndex = 0;
    EXPECT_EQ(pickSharedRandom(2, 9), 2);
    EXPECT_EQ(pickSharedRandomReverse(2, 9), 2);
    EXPECT_EQ(players[1].rndDownIndex, 255);
    currentPlayer = 0;
}

TEST(SharedRandom, FillResetsEveryCursorAndBothPlayersDrawAlike) {
    resetRandom();
    players[0].rndUpIndex = 17;
    players[1].rndDownIndex = 3;
    // The fill draws from the generator just reset, so the table opens with its first values.
    fillRndtable();
    EXPECT_EQ(rndtable[0], 41);
    EXPECT_EQ(rndtable[1], 18467);
    for (const auto& p : players) {
        EXPECT_EQ(p.rndUpIndex, 0);
        EXPECT_EQ(p.rndDownIndex, 255);
    }
    currentPlayer = 0;
    const int a = pickSharedRandom(1, 8), b = pickSharedRandomReverse(0, 6);
    currentPlayer = 1;
    EXPECT_EQ(pickSharedRandom(1, 8), a);
    EXPECT_EQ(pickSharedRandomReverse(0, 6), b);
    currentPlayer = 0;
}

TEST(Ticks, DifferencesHoldAcrossTheWrap) {
    // A tick is 16 ms, as 2^32 ms make 2^28 ticks. From top to 2 the steps are 0, 1, 2, hence a
    // difference of 3.
    const std::uint32_t top = (1u << 28) - 1;  // the last tick before the wrap
    EXPECT_EQ(tickDiff(2, top), 3);
    EXPECT_EQ(tickDiff(top, 2), -3);
    EXPECT_TRUE(tickReached(1, top + 2));  // a deadline computed past 2^28 is met after the wrap
    EXPECT_FALSE(tickReached(top, top + 5));
}

TEST(Ticks, WaitEndsAcrossTheWrap) {
    // The 32-bit millisecond counter wraps 50 ms from now; a 20-tick wait spans it.
    host::setClockOrigin((1ull << 32) - 50);
    const std::uint32_t before = getTick();
    waitTicks(20);
    const std::uint32_t after = getTick();
    // Put back before the checks, so later tests run on the ordinary clock.
    host::setClockOrigin(0);
    EXPECT_LT(after, before);  // it did wrap
    EXPECT_GE(tickDiff(after, before), 20);
}
