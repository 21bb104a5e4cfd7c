/*
 * Checks the two-field garbage exchange: how many bubbles a clear sends, how they fly and are
 * credited, how pending ones get a column and colour, how they rise and stick, and how the HUD
 * shows them. The tests write straight into the current player's record and the global object and
 * random tables, then step single functions frame by frame. An attack goes from attackCount
 * through sendAttack to garbageToSend; garbage to be received goes from garbagePending through
 * garbageSlots into the grid. All of this state is global, so resetVsField comes before the values
 * a test sets.
 */
#include <gtest/gtest.h>

#include "play/drawing.h"
#include "play/match.h"
#include "play/objects.h"
#include "play/vs_shooter.h"
#include "play_fixture.h"

namespace {

using playtest::placeRows;
using playtest::resetField;

// Player 0 on an empty two-field layout, as a VS round sets it up.
void resetVsField() {
    resetField(2);
    playMode = 2;
}

void put(int c, int r, int kind) {
    spawnGridObject(static_cast<std::int16_t>(kind), static_cast<std::int16_t>(c), static_cast<std::int16_t>(r), 1,
                    vsBubbleSprites[kind], 0);
}

// A table value that the shared pickers map to column c of 0..6, or to colour k of 1..8.
std::int16_t columnValue(int c) { return static_cast<std::int16_t>(c * 4681 + 100); }
// Seven steps of 4681 and eight of 4096 each span the values 0 to 32767, and the 100 keeps a value
// clear of the lower edge of its band. Colour 4 gives 3 * 4096 + 100 = 12388.
std::int16_t colourValue(int k) { return static_cast<std::int16_t>((k - 1) * 4096 + 100); }

// A slot whose kind is 0 is empty; there is one slot for each of the seven columns.
int risingCount(const PlayerRecord& p) {
    int n = 0;
    for (int c = 0; c < 7; ++c) n += p.garbageSlots[c].kind != 0;
    return n;
}

}  // namespace

// Each bubble beyond three is worth one and a half. Four bubbles send 1 and set the toggle, and
// the next four send 2 and clear it, 3 in all. Three bubbles send nothing and leave the toggle
// alone; five give a whole 3 and end with the toggle at 0.
TEST(VsShooter, AttackCountCarriesTheOddHalf) {
    struct Case { int n, toggleIn, count, toggleOut; };
    const Case cases[] = {
        {3, 0, 0, 0}, {3, 1, 0, 1}, {4, 0, 1, 1}, {4, 1, 2, 0}, {5, 0, 3, 0},
        {5, 1, 3, 0}, {6, 0, 4, 1}, {6, 1, 5, 0}, {10, 0, 10, 1}, {10, 1, 11, 0},
    };
    for (const auto& c : cases) {
        // attackCount changes the toggle through its argument, so it needs a 16-bit variable of
        // its own.
        std::int16_t toggle = static_cast<std::int16_t>(c.toggleIn);
        EXPECT_EQ(attackCount(c.n, toggle), c.count) << "n " << c.n << " toggle " << c.toggleIn;
        EXPECT_EQ(toggle, c.toggleOut) << "n " << c.n << " toggle " << c.toggleIn;
    }
}

TEST(VsShooter, LandingOfFourSendsOneBubbleThatArrivesAfterItsFlight) {
    resetVsField();
    // Straight up from x 88 the shot lands at (3, 1) beside two of its colour; (1, 1) then hangs free.
    placeRows({"    1 1", "   2"});
    PlayerRecord& p = player();
    p.currentColour = 1;
    p.angle = 31;
    p.launcherReady = 1;
    p.inputCode = 1;
    p.frameCount = 50;
    p.lastShotFrame = 50;
    updateVsShooter();
    // Input is released after the firing frame, so the loop only follows this one shot. It stops
    // when the launcher is ready again, or after 60 frames, which the assertion then reports.
    p.inputCode = 0;
    for (int f = 0; f < 60 && p.launcherReady == 0; ++f) updateVsShooter();
    ASSERT_EQ(p.launcherReady, 1);
    // Three of a colour and one hanging bubble make four: one attack bubble, with the odd half
    // kept in the toggle.
    EXPECT_EQ(p.attackToggle, 1);
    int flying = 0;
    // State 16 marks an attack bubble in flight; a slot with kind 0 is free.
    for (const auto& o : bubbleObjects) flying += o.kind != 0 && o.state == 16;
    EXPECT_EQ(flying, 1);
    int arrivedAfter = 0;
    for (int f = 1; f <= 12 && p.garbageToSend == 0; ++f) {
        // Only the objects are stepped here, not the shooter, so the credit has to come from the
        // flying bubble's own arrival.
        updateVsBubbleObjects();
        arrivedAfter = f;
    }
    EXPECT_EQ(p.garbageToSend, 1);
    EXPECT_EQ(arrivedAfter, 9) << "eight moves, then the arrival";
}

TEST(VsShooter, AttacksWithoutAnObjectSlotStillArrive) {
    resetVsField();
    // Fills every object slot, so the attack finds none for its bubbles and has to be credited by
    // frame number instead.
    for (auto& o : bubbleObjects) o = BubbleObject{-1, 100, 100, 0, 0, 14, 707, 16, 30000, 0, 0, 0, 0};
    PlayerRecord& p = player();
    p.frameCount = 20;
    p.clearFrame = 1;  // keeps the shooter to its bookkeeping
    sendAttack(5, 80, 60);  // three bubbles, due 8, 9 and 10 frames on
    int credited[3] = {};
    for (int k = 0; k < 3; ++k) {
        // Waits for the credit after the k-th. Two credits in one frame would record the same
        // frame twice and fail below; the limit of 40 ends the wait if a credit never comes.
        while (p.garbageToSend == k && p.frameCount < 40) {
            ++p.frameCount;
            updateVsShooter();
        }
        credited[k] = p.frameCount;
    }
    EXPECT_EQ(credited[0], 28);
    EXPECT_EQ(credited[1], 29);
    EXPECT_EQ(credited[2], 30);
}

TEST(VsShooter, GarbageRisesAndSticks) {
    resetVsField();
    PlayerRecord& p = player();
    // Column 1 holds a bubble in row 5; column 4 is full down to row 10; column 6's own cell is taken.
    put(1, 5, 2);
    for (int r = 0; r <= 10; ++r) put(4, r, 3);
    // A slot holds row, kind and anim word, in that order. Garbage starts in row 11 and moves up
    // one row a call.
    p.garbageSlots[0] = {11, 1, 0};
    p.garbageSlots[1] = {11, 7, 0};
    p.garbageSlots[6] = {3, 5, 0};
    put(6, 2, 8);
    put(6, 3, 8);

    EXPECT_EQ(riseGarbage(), 0);
    EXPECT_EQ(p.grid[6][4], 5) << "its own cell taken: it sticks in the first empty cell below";
    EXPECT_EQ(p.garbageSlots[6].kind, 0);
    // Six calls in all: five bring column 1 from row 11 to row 6, and the sixth finds row 5 taken
    // and sticks it there.
    for (int f = 0; f < 5; ++f) riseGarbage();
    EXPECT_EQ(p.grid[1][6], 7) << "a column with a bubble in row 5 stops it in row 6";
    // Eleven calls so far have brought column 0 from row 11 to row 0; the twelfth puts it into the
    // grid.
    for (int f = 0; f < 5; ++f) riseGarbage();
    EXPECT_EQ(p.garbageSlots[0].kind, 1) << "still rising after eleven frames";
    riseGarbage();
    EXPECT_EQ(p.grid[0][0], 1) << "an empty column takes it to row 0 twelve frames after it starts";

    // Set only now, because this slot ends the game on its first call.
    p.garbageSlots[4] = {11, 2, 0};
    EXPECT_EQ(riseGarbage(), 1) << "a column full to row 10 keeps it at row 11: lost";
    EXPECT_EQ(p.grid[4][11], 2);
    EXPECT_EQ(p.mood, 5);
}

TEST(VsShooter, GarbageInAFullColumnIsDiscarded) {
    resetVsField();
    PlayerRecord& p = player();
    // Written into the grid directly, down to row 12, so the search for an empty cell below finds
    // none.
    for (int r = 0; r <= 12; ++r) p.grid[2][r] = 3;
    p.garbageSlots[2] = {0, 4, 0};
    riseGarbage();
    EXPECT_EQ(p.garbageSlots[2].kind, 0);
    for (int r = 0; r <= 12; ++r) EXPECT_EQ(p.grid[2][r], 3);
}

TEST(VsShooter, PendingGarbagePlacementDrawsInOrder) {
    resetVsField();
    PlayerRecord& p = player();
    for (auto& a : stageMap.colourAllowed) a = 1;
    stageMap.colourAllowed[1] = 0;  // colour 2 is refused and drawn again
    p.garbageSlots[2] = {7, 3, 0};  // still rising
    // Columns are drawn downwards from the table's end and colours upwards from its start. Five
    // column draws (255 to 251) and four colour draws (0 to 3) leave the indices at 250 and 4.
    p.rndDownIndex = 255;
    p.rndUpIndex = 0;
    rndtable[255] = columnValue(2);  // busy: drawn again
    rndtable[254] = columnValue(5);
    rndtable[0] = colourValue(4);
    rndtable[253] = columnValue(5);  // now busy
    rndtable[252] = columnValue(0);
    rndtable[1] = colourValue(2);  // refused
    rndtable[2] = colourValue(7);
    rndtable[251] = columnValue(6);
    rndtable[3] = colourValue(1);
    p.garbagePending = 3;
    p.moodTimer = 0;
    placePendingGarbage();
    EXPECT_EQ(p.garbagePending, 0);
    const int kinds[7] = {7, 0, 3, 0, 0, 4, 1};
    for (int c = 0; c < 7; ++c) EXPECT_EQ(p.garbageSlots[c].kind, kinds[c]) << "column " << c;
    EXPECT_EQ(p.garbageSlots[5].row, 11);
    EXPECT_EQ(p.garbageSlots[2].row, 7) << "a rising bubble is left alone";
    EXPECT_EQ(p.rndDownIndex, 250);
    EXPECT_EQ(p.rndUpIndex, 4);
    EXPECT_EQ(p.mood, 4);
    EXPECT_EQ(p.moodTimer, 16);
}

TEST(VsShooter, PendingGarbageBeyondTheFreeSlotsWaits) {
    resetVsField();
    PlayerRecord& p = player();
    for (auto& v : rndtable) v = columnValue(3);  // every draw names busy column 3
    // Leaves columns 0 and 5 free, which no draw can name. They are filled all the same once the
    // draws are used up, and the third bubble stays pending.
    for (int c : {1, 2, 3, 4, 6}) p.garbageSlots[c] = {5, 2, 0};
    p.garbagePending = 3;
    p.rndDownIndex = 255;
    placePendingGarbage();
    EXPECT_EQ(risingCount(p), 7);
    EXPECT_EQ(p.garbagePending, 1);
    // The table has 256 entries, so each full round of draws brings the index back to where it
    // began.
    EXPECT_EQ(p.rndDownIndex, 255) << "256 draws for each of the two bubbles";

    resetVsField();
    player().garbagePending = 9;
    placePendingGarbage();
    EXPECT_EQ(risingCount(player()), 7);
    EXPECT_EQ(player().garbagePending, 2);
    EXPECT_EQ(player().mood, 4);
}

TEST(VsShooter, HudShowsPendingIconsAndRisingGarbage) {
    resetVsField();
    currentPlayer = 1;
    initPlayerField(232, 192, 168, 296);
    PlayerRecord& p = player();
    p.garbagePending = 8;
    p.garbageSlots[0] = {11, 3, 2};
    p.garbageSlots[5] = {4, 6, 0};
    std::vector<std::tuple<int, int, int>> want = {{712, 176, 176}, {711, 188, 176}};
    for (int c : {0, 5}) {
        // Copies, because cellToPixel turns cell into pixel coordinates in place.
        std::int16_t x = static_cast<std::int16_t>(c), y = p.garbageSlots[c].row;
        cellToPixel(x, y);
        want.emplace_back(vsBubbleSprites[p.garbageSlots[c].kind] + 15, x, y);
    }
    {
        playtest::DrawLog log;
        drawPlayerHud();
        std::vector<std::tuple<int, int, int>> seen;
        for (const auto& d : log.pictures) {
            const int n = std::get<0>(d);
            // Keeps the icons and garbage pictures in drawing order, so the comparison checks
            // their order as well as their places.
            if (n == 711 || n == 712 || n == vsBubbleSprites[3] + 15 || n == vsBubbleSprites[6] + 15) seen.push_back(d);
        }
        EXPECT_EQ(seen, want);
        EXPECT_EQ(p.garbageSlots[0].anim, 3) << "the drawing counts the slot's anim word";
    }
    p.mood = 6;
    playtest::DrawLog log;
    drawPlayerHud();
    EXPECT_FALSE(log.drew(vsBubbleSprites[3] + 15)) << "a won field shows no rising garbage";
    // Global, so it is put back for the tests that follow.
    currentPlayer = 0;
}
