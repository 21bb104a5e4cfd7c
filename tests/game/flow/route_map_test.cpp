/*
 * Checks the puzzle route's arithmetic: which node follows another, which map a stage uses and how
 * the time bonus falls.
 */
#include <gtest/gtest.h>

#include "flow/puzzle_mode.h"
#include "flow/route_map.h"

TEST(RouteMap, SuccessorsLieOneRowUpLeftAndRight) {
    // Nodes 0 to 20 have successors; 21 to 27 are reached only as results, being the top row.
    for (std::int16_t n = 0; n <= 20; ++n) {
        for (std::int16_t d = 0; d < 2; ++d) {
            const std::int16_t t = routeSuccessor(n, d);
            ASSERT_GE(t, 1);
            ASSERT_LE(t, 27);
            EXPECT_EQ(routeNodes[t].y, routeNodes[n].y - 56) << n << "," << d;
            EXPECT_EQ(routeNodes[t].x, routeNodes[n].x + (d == 0 ? -56 : 56)) << n << "," << d;
        }
    }
    // The route L, R, R, L, L, R.
    const std::int16_t path[] = {0, 1, 4, 8, 12, 17, 27};
    const std::int16_t dirs[] = {0, 1, 1, 0, 0, 1};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(routeSuccessor(path[i], dirs[i]), path[i + 1]);
}

TEST(RouteMap, MapNumbersByModeCourseNodeAndStage) {
    struct Case { int mode, course, node, stage, want; };
    // Each node owns five maps, so mode 1 gives (node - 1) * 5 + stage whatever the course: node
    // 4, stage 2 is 17. Mode 2 adds 150, 200 or 400 for courses 1 to 3.
    const Case cases[] = {
        {1, 0, 1, 0, 0},     {1, 0, 1, 4, 4},     {1, 3, 4, 2, 17},    {1, 2, 27, 4, 134}, {1, 1, 21, 0, 100},
        {2, 1, 1, 0, 150},   {2, 1, 1, 4, 154},   {2, 2, 1, 0, 200},   {2, 2, 27, 4, 334},
        {2, 3, 21, 2, 502},  {2, 3, 27, 0, 530},  {2, 3, 27, 4, 534},  {2, 3, 1, 0, 400},
    };
    for (const auto& c : cases)
        EXPECT_EQ(puzzleMapNumber(c.mode, c.course, c.node, c.stage), c.want)
            << c.mode << "/" << c.course << "/" << c.node << "/" << c.stage;
}

TEST(PuzzleMode, TimeBonus) {
    struct Case { std::int32_t ticks, want; };
    // Past 300 ticks each tick costs 20, with no floor at zero: 3000 ticks give 50000 - 2700 * 20
    // = -4000.
    const Case cases[] = {{0, 50000}, {300, 50000}, {301, 49980}, {2799, 20}, {2800, 0}, {3000, -4000}};
    for (const auto& c : cases) EXPECT_EQ(puzzleTimeBonus(c.ticks), c.want) << c.ticks;
}
