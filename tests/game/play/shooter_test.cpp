#include <gtest/gtest.h>

#include "play/ceiling.h"
#include "play/match.h"
#include "play/objects.h"
#include "play/shooter.h"
#include "play_fixture.h"

namespace {

using playtest::fieldRows;
using playtest::placeRows;
using playtest::resetField;

struct Trial {
    int steps = 0, firstBounce = 0, bounces = 0;
    int x = 0, y = 0;
};

// The flight every simulated shot follows, from the launcher to the first hit.
Trial fly(int angle) {
    const PlayerRecord& p = player();
    ShotFlight s{p.shotX, p.shotY, 0, 0, p.leftWall, p.rightWall};
    launchVelocity(static_cast<std::int16_t>(angle), s.vx, s.vy);
    Trial t;
    ShotContact contact;
    for (;;) {
        std::int16_t x, y;
        const int b = flightQuarterStep(s, x, y);
        ++t.steps;
        if (b && !t.firstBounce) t.firstBounce = t.steps;
        t.bounces += b;
        if (testShotCollision(x, y, contact)) {
            t.x = x;
            t.y = y;
            return t;
        }
    }
}

std::pair<int, int> landed() { return {player().landCol, player().landRow}; }

// Fires the loaded bubble at an angle and steps until it has landed; the shooter's result.
int fireAndLand(int angle, int maxFrames = 100) {
    PlayerRecord& p = player();
    p.angle = static_cast<std::int16_t>(angle);
    p.launcherReady = 1;
    p.inputCode = 1;
    int result = updatePuzzleShooter();
    p.inputCode = 0;
    for (int f = 0; f < maxFrames && p.shotVY != 0; ++f) {
        ++p.frameCount;
        result = updatePuzzleShooter();
    }
    return result;
}

}  // namespace

TEST(Shooter, LaunchVelocities) {
    std::int32_t vx, vy;
    launchVelocity(31, vx, vy);
    EXPECT_EQ(std::make_pair(vx, vy), std::make_pair(0, -4096));
    launchVelocity(1, vx, vy);
    EXPECT_EQ(std::make_pair(vx, vy), std::make_pair(4076, -401));
    launchVelocity(61, vx, vy);
    EXPECT_EQ(std::make_pair(vx, vy), std::make_pair(-4076, -401));
}

TEST(Shooter, FlightOnAnEmptyWideField) {
    struct Case { int angle, steps, firstBounce, x, y, col, row; };
    const Case cases[] = {
        {31, 39, 0, 160, 36, 8, 0},
        {1, 393, 33, 188, 38, 10, 0},
        {61, 393, 33, 132, 38, 6, 0},
    };
    for (const auto& c : cases) {
        resetField(0);
        const Trial t = fly(c.angle);
        EXPECT_EQ(t.steps, c.steps) << "angle " << c.angle;
        EXPECT_EQ(t.firstBounce, c.firstBounce) << "angle " << c.angle;
        EXPECT_EQ(std::make_pair(t.x, t.y), std::make_pair(c.x, c.y)) << "angle " << c.angle;

        // The shooter follows the same flight, one wall sound a bounce, into the cell of that stop.
        player().currentColour = 3;
        playtest::DrawLog log;
        EXPECT_EQ(fireAndLand(c.angle), 0);
        EXPECT_EQ(log.count(3), t.bounces) << "angle " << c.angle;
        EXPECT_EQ(log.count(1), 1);
        EXPECT_EQ(player().grid[c.col][c.row], 3) << "angle " << c.angle;
        EXPECT_EQ(landed(), std::make_pair(c.col, c.row));
    }
}

TEST(Shooter, OneBounceForEachWallCrossing) {
    resetField(1);  // the narrow field: a flat shot crosses it several times
    const Trial t = fly(1);
    // Between the walls 112 pixels apart, about 10 pixels a quarter step sideways.
    EXPECT_GE(t.bounces, 3);
    ShotFlight s{0, 0, 1000, 0, 10 * 256, 20 * 256};
    s.x = 20 * 256 - 100;
    std::int16_t x, y;
    EXPECT_EQ(flightQuarterStep(s, x, y), 1);
    EXPECT_EQ(s.x, 2 * 20 * 256 - (20 * 256 - 100 + 250));
    EXPECT_EQ(s.vx, -1000);
}

TEST(Shooter, SnapsToTheHitCellTheLastFreeCellOrAFreeNeighbour) {
    resetField(0);
    placeRows({
        "1 1 1",
        " 2 2",
    });
    PlayerRecord& p = player();
    std::int16_t cx = 2, cy = 2;
    cellToPixel(cx, cy);
    p.lastFreeX = cx;
    p.lastFreeY = static_cast<std::int16_t>(cy + 14);
    // A free hit cell is taken as it is.
    ASSERT_EQ(snapLandingCell(cx, cy), 1);
    EXPECT_EQ(landed(), std::make_pair(2, 2));
    // An occupied one gives way to the cell of the last free position.
    std::int16_t ox = 1, oy = 1;
    cellToPixel(ox, oy);
    ASSERT_EQ(snapLandingCell(ox, oy), 1);
    EXPECT_EQ(landed(), std::make_pair(2, 3));
    // Both taken: the first free neighbour of the hit cell, in neighbour order (right is cell 2,1).
    p.lastFreeX = ox;
    p.lastFreeY = oy;
    ASSERT_EQ(snapLandingCell(ox, oy), 1);
    EXPECT_EQ(landed(), std::make_pair(2, 1));
}

TEST(Shooter, TurnTable) {
    struct Case { int code, before, after, codeAfter; };
    const Case cases[] = {
        {5, 40, 41, 2},  {5, 31, 30, 3},  {5, 20, 19, 3}, {4, 40, 39, 3}, {4, 20, 21, 2}, {4, 31, 31, 4},
        {3, 1, 1, 3},    {3, 10, 9, 3},   {2, 61, 61, 2}, {2, 10, 11, 2}, {-5, 10, 8, -5}, {-5, 2, 1, -5},
        {-4, 60, 61, -4}, {-4, 10, 12, -4}, {11, 40, 1, 11}, {41, 10, 31, 41}, {71, 10, 61, 71},
        // Codes past the launcher's travel hold it at the nearest end.
        {79, 10, 61, 79}, {10, 30, 1, 10}, {0, 30, 30, 0},
    };
    for (const auto& c : cases) {
        resetField(0);
        PlayerRecord& p = player();
        p.angle = static_cast<std::int16_t>(c.before);
        p.inputCode = static_cast<std::int16_t>(c.code);
        playtest::DrawLog log;
        turnLauncher();
        EXPECT_EQ(p.angle, c.after) << "code " << c.code << " at " << c.before;
        EXPECT_EQ(log.count(18), c.after != c.before || c.code >= 10 ? 1 : 0) << "code " << c.code << " at " << c.before;
        EXPECT_EQ(p.inputCode, c.codeAfter) << "code " << c.code << " at " << c.before;
    }
}

TEST(Shooter, FiresByItself180FramesAfterTheLastShot) {
    resetField(0);
    PlayerRecord& p = player();
    p.launcherReady = 1;
    p.lastShotFrame = 20;
    p.frameCount = 199;
    updatePuzzleShooter();
    EXPECT_EQ(p.shotVY, 0);
    EXPECT_EQ(p.launcherReady, 1);
    p.frameCount = 200;
    updatePuzzleShooter();
    EXPECT_EQ(p.shotVY, -4096);
    EXPECT_EQ(p.launcherReady, 0);
    EXPECT_EQ(p.lastShotFrame, 200);
}

TEST(Shooter, HeldWhileARoundEndFrameIsSet) {
    resetField(0);
    PlayerRecord& p = player();
    p.missFrame = 50;
    p.launcherReady = 1;
    p.inputCode = 1;
    const std::int32_t y = p.shotY;
    EXPECT_EQ(updatePuzzleShooter(), 0);
    EXPECT_EQ(p.shotY, y);
}

TEST(Shooter, StarErasesTheColourItTouches) {
    resetField(0);
    placeRows({
        "1 1 2 2 1 3",
        " . . . . 1",
    });
    player().currentColour = 9;
    fireAndLand(31);  // straight up under cell (8, 0): beside nothing of a colour
    // Up at column 8 the star meets the ceiling alone: no bubble stays.
    EXPECT_EQ(player().grid[8][0], 0);
    resetField(0);
    placeRows({
        "1 1 2 2 1 3",
        " . . . . 1",
    });
    player().currentColour = 9;
    // Aimed at the colour-1 bubble in row 1, column 4.
    std::int16_t tx = 4, ty = 1;
    cellToPixel(tx, ty);
    int best = 31;
    for (int a = 1; a <= 61; ++a) {
        const Trial t = fly(a);
        std::int16_t c = static_cast<std::int16_t>(t.x), r = static_cast<std::int16_t>(t.y);
        pixelToCell(c, r);
        if (r == 2 && (c == 4 || c == 5)) {
            best = a;
            break;
        }
    }
    fireAndLand(best);
    EXPECT_EQ(fieldRows(), (std::vector<std::string>{". . 2 2 . 3"}));
}

TEST(Shooter, StarAtTheCeilingLeavesOnlyAVanishingPicture) {
    resetField(0);
    player().currentColour = 9;
    playtest::DrawLog log;
    fireAndLand(31);
    EXPECT_TRUE(fieldRows().empty());
    EXPECT_EQ(log.count(23), 1);
    int vanishing = 0;
    for (const auto& o : bubbleObjects) vanishing += o.kind == 14 && o.state == 12;
    EXPECT_EQ(vanishing, 1);
}

TEST(Shooter, BubbleBesideAStarTurnsItAndErasesThatColour) {
    resetField(0);
    placeRows({
        ". . . . . . . 9 . . 5",
        " . . . . . . . . . 4",
    });
    player().currentColour = 4;
    fireAndLand(31);  // lands in (8, 0) beside the star in (7, 0)
    EXPECT_EQ(fieldRows(), (std::vector<std::string>{". . . . . . . . . . 5"}));
}

TEST(Shooter, PiercingBubblePassesThroughAndStops) {
    // Straight up column 8: through a colour bubble to the ceiling.
    resetField(0);
    placeRows({
        ". . . . . . . . . 2",
        " . . . . . . . . . 2",
        ". . . . . . . . 3 . 2",
    });
    player().currentColour = 10;
    fireAndLand(31);
    // The 3 in its way is gone, the piercing bubble erased itself at the ceiling, the rest still hangs.
    EXPECT_EQ(fieldRows(), (std::vector<std::string>{". . . . . . . . . 2", " . . . . . . . . . 2", ". . . . . . . . . . 2"}));

    // A still bubble of kind 12 stops it; what hung only from the pierced bubble falls.
    resetField(0);
    placeRows({
        ". . . . . . . . B",
        " . . . . . . . 1",
        ". . . . . . . . 3",
    });
    player().currentColour = 10;
    fireAndLand(31);
    EXPECT_EQ(fieldRows(), (std::vector<std::string>{". . . . . . . . B"}));
}

TEST(Shooter, ClearedAndLostResults) {
    resetField(0);
    placeRows({". . . . . . . 2 2"});
    player().currentColour = 2;
    EXPECT_EQ(fireAndLand(31), 2);
    EXPECT_EQ(player().launcherReady, 0);

    // One row down, a field hanging to row 9: the next bubble lands in row 10, on the line.
    resetField(0);
    player().ceilingDrop = 1;
    std::vector<std::string> rows;
    for (int r = 0; r < 10; ++r) rows.push_back(r % 2 ? " 6 5 6 5 6 5 6 5 6 5 6 5 6 5 6 5" : "5 6 5 6 5 6 5 6 5 6 5 6 5 6 5 6 5");
    placeRows(rows);
    player().currentColour = 1;
    const int hit = 31;
    EXPECT_EQ(fireAndLand(hit), 1);
    EXPECT_EQ(player().mood, 5);
}

TEST(Shooter, CountsDownToTheCeilingButNotInAttractPlay) {
    resetField(0);
    placeRows({"1 1 . . . . . . . . . . . . . . 2"});
    PlayerRecord& p = player();
    p.shotsToDrop = 2;
    p.currentColour = 3;
    p.nextColour = 3;
    fireAndLand(31);
    EXPECT_EQ(p.shotsToDrop, 1);
    EXPECT_EQ(p.launcherReady, 1);
    p.currentColour = 4;
    playtest::DrawLog log;
    fireAndLand(31);
    EXPECT_EQ(p.ceilingDrop, 1);
    EXPECT_EQ(log.count(8), 1);

    resetField(0);
    placeRows({"1 1 . . . . . . . . . . . . . . 2"});
    attractMode = 1;
    player().shotsToDrop = 1;
    player().currentColour = 3;
    fireAndLand(31);
    EXPECT_EQ(player().shotsToDrop, 1);
    EXPECT_EQ(player().ceilingDrop, 0);
    attractMode = 0;
}
