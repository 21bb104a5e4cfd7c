#include <gtest/gtest.h>

#include "play/objects.h"
#include "play_fixture.h"

namespace {

using playtest::DrawLog;
using playtest::placeRows;
using playtest::resetField;

// The pictures one slot shows, frame by frame, until it is freed or `frames` have passed.
std::vector<int> trace(int slot, int frames, bool twoFields = false) {
    std::vector<int> shown;
    DrawLog log;
    for (int f = 0; f < frames && bubbleObjects[slot].kind != 0; ++f) {
        log.clear();
        const BubbleObject before = bubbleObjects[slot];
        twoFields ? updateVsBubbleObjects() : updateBubbleObjects();
        for (const auto& [n, x, y] : log.pictures) {
            (void)y;
            if (x == before.x || x == bubbleObjects[slot].x) {
                shown.push_back(n);
                break;
            }
        }
    }
    return shown;
}

std::vector<int> range(int first, int last) {
    std::vector<int> v;
    for (int i = first; i <= last; ++i) v.push_back(i);
    return v;
}

void fillTable() {
    for (auto& o : bubbleObjects) {
        o = BubbleObject{};
        o.kind = 14;
        o.state = 8;
        o.counter = 100;
    }
}

}  // namespace

TEST(BubbleObjects, FullTableReusesTheEndSlotsButNeverAFieldBubble) {
    resetField(0);
    fillTable();
    EXPECT_EQ(spawnGridObject(3, 2, 0, 1, bubbleSprites[3], 0), 511);
    EXPECT_EQ(spawnGridObject(4, 3, 0, 1, bubbleSprites[4], 1), 0);
    // The field bubbles in 0 and 511 stay: an effect is dropped, another field bubble takes the next.
    EXPECT_EQ(spawnFreeObject(14, 100, 100, 6, 280, 1), -1);
    EXPECT_EQ(spawnFreeObject(14, 100, 100, 6, 280, 0), -1);
    EXPECT_EQ(spawnGridObject(5, 4, 0, 1, bubbleSprites[5], 0), 510);
    EXPECT_EQ(spawnFreeObject(14, 100, 100, 16, 732, 1), 1);  // an attack bubble is never dropped
    EXPECT_EQ(player().grid[2][0], 3);
    EXPECT_EQ(bubbleObjects[511].kind, 3);
    EXPECT_EQ(bubbleObjects[0].kind, 4);
    // With room, the two ends search toward each other.
    resetField(0);
    EXPECT_EQ(spawnFreeObject(14, 10, 10, 6, 280, 1), 511);
    EXPECT_EQ(spawnFreeObject(14, 10, 10, 6, 280, 0), 0);
}

TEST(BubbleObjects, PopTracesOnOneAndTwoFields) {
    for (bool two : {false, true}) {
        resetField(two ? 2 : 0);
        placeRows({". 1"});
        const int slot = player().gridObject[1][0];
        BubbleObject& o = bubbleObjects[slot];
        if (two) o.sprite = vsBubbleSprites[1];
        o.state = 5;
        o.counter = 0;
        o.kind = 14;
        const std::vector<int> pop = trace(slot, 7, two);
        EXPECT_EQ(pop, two ? range(487, 493) : range(284, 290));
        // The pop ends in a particle with gravity 3 and the after-image rising for 10 frames.
        EXPECT_EQ(o.state, 8);
        EXPECT_EQ(o.sprite, 139);
        int particle = -1;
        for (int i = 0; i < MAX_BUBBLE_OBJECTS; ++i)
            if (bubbleObjects[i].kind != 0 && bubbleObjects[i].state == 6) particle = i;
        ASSERT_GE(particle, 0);
        EXPECT_EQ(bubbleObjects[particle].ay, 3);
        for (int n : trace(particle, 5, two)) {
            if (two) {
                EXPECT_TRUE(n >= 479 + 19 && n <= 479 + 26) << n;
            } else {
                EXPECT_TRUE(n >= 297 && n <= 300) << n;
            }
        }
        // Five of the after-image's ten frames went by with the particle's.
        const int y = o.y;
        EXPECT_EQ(trace(slot, 20, two), std::vector<int>(5, 139));
        EXPECT_EQ(o.kind, 0);
        EXPECT_EQ(o.y, y - 5);
    }
}

TEST(BubbleObjects, FallAndLandingTraces) {
    resetField(0);
    placeRows({". . . . . . . 2"});
    const int slot = player().gridObject[7][0];
    BubbleObject& o = bubbleObjects[slot];
    o.state = 4;
    EXPECT_EQ(trace(slot, 6), range(301 + 11, 301 + 16));
    EXPECT_EQ(o.state, 1);
    EXPECT_EQ(o.counter, 0);

    // A falling bubble shows its picture until its centre leaves the screen, at the bottom or the side.
    o.state = 3;
    o.vy = -3;
    o.ay = 2;
    const std::vector<int> fall = trace(slot, 100);
    EXPECT_EQ(o.kind, 0);
    EXPECT_EQ(fall, std::vector<int>(fall.size(), 301));
    EXPECT_GT(fall.size(), 5u);
    const int sideways = spawnFreeObject(2, 318, 100, 3, 301, 1);
    bubbleObjects[sideways].vx = 4;
    EXPECT_TRUE(trace(sideways, 3).empty());
    EXPECT_EQ(bubbleObjects[sideways].kind, 0);
}

TEST(BubbleObjects, ShakeWithTwoOrOneShotsLeft) {
    resetField(0);
    placeRows({"1"});
    const int slot = player().gridObject[0][0];
    bubbleObjects[slot].state = 2;
    const int x = bubbleObjects[slot].x;
    struct Case { int shots; std::vector<int> offsets; };
    const Case cases[] = {
        {2, {0, 0, 0, -1, -1, -1, 0, 0, 0, 1, 1, 1}},
        {1, {0, -1, 0, 1, 0, -1}},
        {3, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        players[0].shotsToDrop = static_cast<std::int16_t>(c.shots);
        for (int f = 0; f < static_cast<int>(c.offsets.size()); ++f) {
            players[0].frameCount = f;
            DrawLog log;
            updateBubbleObjects();
            ASSERT_FALSE(log.pictures.empty());
            EXPECT_EQ(std::get<1>(log.pictures.back()) - x, c.offsets[f]) << c.shots << " shots, frame " << f;
        }
    }
}

TEST(BubbleObjects, LoweredCeilingPieces) {
    resetField(0);
    players[0].ceilingDrop = 3;
    DrawLog log;
    updateBubbleObjects();
    EXPECT_EQ(log.pictures, (std::vector<std::tuple<int, int, int>>{{847, 24, 22}, {846, 24, 36}}));
    players[0].ceilingDrop = 1;
    log.clear();
    updateBubbleObjects();
    EXPECT_EQ(log.pictures, (std::vector<std::tuple<int, int, int>>{{848, 24, 22}}));
}

TEST(BubbleObjects, TwoFieldStates) {
    resetField(2);
    // A map bubble of column 5 waits 9 frames, then appears over 5.
    const int bubble = spawnGridObject(3, 5, 0, 13, vsBubbleSprites[3], 0);
    bubbleObjects[bubble].counter = 8;
    std::vector<int> shown = trace(bubble, 14, true);
    EXPECT_EQ(shown, range(719, 723));
    EXPECT_EQ(bubbleObjects[bubble].state, 1);

    // An attack bubble flies 20 frames, arrives on the 21st and counts one garbage bubble.
    const int attack = spawnFreeObject(14, 100, 100, 16, 700, 1);
    bubbleObjects[attack].counter = 20;
    bubbleObjects[attack].vx = 1;
    players[0].garbageToSend = 0;
    shown = trace(attack, 20, true);
    EXPECT_EQ(players[0].garbageToSend, 0);
    shown = trace(attack, 10, true);
    EXPECT_EQ(shown, range(732, 737));
    EXPECT_EQ(players[0].garbageToSend, 1);
    EXPECT_EQ(bubbleObjects[attack].kind, 0);

    // Released bubbles pop column by column and pay one unit each.
    resetField(2);
    placeRows({"1 . . . . . . 2"});
    const int first = player().gridObject[0][0], last = player().gridObject[7][0];
    for (int c : {0, 7}) {
        BubbleObject& o = bubbleObjects[player().gridObject[c][0]];
        o.state = 18;
        o.counter = static_cast<std::int16_t>(c);
    }
    updateVsBubbleObjects();
    EXPECT_EQ(bubbleObjects[first].state, 5);
    EXPECT_EQ(bubbleObjects[last].state, 18);
    for (int f = 0; f < 7; ++f) updateVsBubbleObjects();
    EXPECT_EQ(bubbleObjects[last].state, 5);
    EXPECT_EQ(players[0].score, 2);
}
