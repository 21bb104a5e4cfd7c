/*
 * Checks FieldRegion against a plain set of pixels that does the same work the slow way. A seeded
 * run of random squares added, cut and moved goes to both, and random probes after each step must
 * get the same answer from the two. A second test pins down, with fixed numbers, how close two
 * bubble squares must be to overlap.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "play/field_region.h"

namespace {

// The same operations on a plain set of pixels.
struct PixelSet {
    std::set<std::pair<int, int>> px;
    static bool inside(int x, int y) {
        return x >= FieldRegion::kMinX && x < FieldRegion::kMaxX && y >= FieldRegion::kMinY && y < FieldRegion::kMaxY;
    }
    void square(int x, int y, bool on) {
        for (int j = y; j < y + 25; ++j)
            for (int i = x; i < x + 25; ++i) {
                if (!inside(i, j)) continue;
                if (on) px.insert({i, j}); else px.erase({i, j});
            }
    }
    // Pixels pushed out of bounds are lost and do not return on a move back. The result is built
    // in a new set, so moved pixels do not mix with those still to move.
    void translate(int dx, int dy) {
        std::set<std::pair<int, int>> out;
        for (auto [x, y] : px)
            if (inside(x + dx, y + dy)) out.insert({x + dx, y + dy});
        px.swap(out);
    }
    bool meets(int x, int y) const {
        for (int j = y; j < y + 25; ++j)
            for (int i = x; i < x + 25; ++i)
                if (px.count({i, j})) return true;
        return false;
    }
};

}  // namespace

TEST(FieldRegion, MatchesAPixelSetOnRandomSequences) {
    std::mt19937 rng(12345);
    for (int round = 0; round < 20; ++round) {
        FieldRegion region;
        PixelSet model;
        for (int step = 0; step < 60; ++step) {
            const int op = static_cast<int>(rng() % 10);
            // The cast comes before the subtraction, since the generator's values are unsigned and
            // would wrap below zero. The range is -40 to 659.
            const int x = static_cast<int>(rng() % 700) - 40, y = static_cast<int>(rng() % 700) - 40;
            if (op < 5) {
                region.addSquare(x, y);
                model.square(x, y, true);
            } else if (op < 8) {
                region.cutSquare(x, y);
                model.square(x, y, false);
            } else {
                const int dx = static_cast<int>(rng() % 9) - 4, dy = op == 9 ? 28 : 0;
                region.translate(dx, dy);
                model.translate(dx, dy);
            }
            for (int probe = 0; probe < 8; ++probe) {
                const int px = static_cast<int>(rng() % 760) - 60, py = static_cast<int>(rng() % 760) - 60;
                ASSERT_EQ(region.meetsSquare(px, py), model.meets(px, py)) << "round " << round << " step " << step;
            }
        }
        ASSERT_EQ(region.empty(), model.px.empty());
    }
}

TEST(FieldRegion, SquaresMeetWithinTwelvePixels) {
    // Doubled coordinates: bubble pixel positions (x, y) give corners (2x, 2y).
    FieldRegion region;
    // Covers 200 to 224 both ways. A corner at 224 (112) still shares a pixel, and one at 226
    // (113) does not. On the other side, 174 (87) ends at 198 and misses, while 176 (88) ends at
    // 200 and meets.
    region.addSquare(2 * 100, 2 * 100);
    EXPECT_TRUE(region.meetsSquare(2 * 112, 2 * 112));
    EXPECT_FALSE(region.meetsSquare(2 * 113, 2 * 100));
    EXPECT_FALSE(region.meetsSquare(2 * 100, 2 * 87));
    EXPECT_TRUE(region.meetsSquare(2 * 88, 2 * 88));
    region.translate(0, 28);
    EXPECT_FALSE(region.meetsSquare(2 * 100, 2 * 100 - 26));
    EXPECT_TRUE(region.meetsSquare(2 * 100, 2 * 114));
    region.cutSquare(2 * 100, 2 * 114);
    EXPECT_TRUE(region.empty());
}
