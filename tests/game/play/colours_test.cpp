/*
 * Checks how the next bubble colour is chosen, how many shots pass before the field comes down,
 * and how a player's mood follows the lowest bubble. The tests lay out a field with resetField and
 * then placeRows, set the mode, level or scripted entries, make the call and read the results from
 * the player record. chooseNextColour also counts a shot on each call, so repeated draws move on
 * through the scripted entries. playMode, playLevel and extraShotsStage are globals that outlast a
 * test, so the tests that change them set them again at the end.
 */
#include <gtest/gtest.h>

#include <set>

#include "play/ceiling.h"
#include "play/colours.h"
#include "play/objects.h"
#include "play_fixture.h"

namespace {

using playtest::fieldRows;
using playtest::placeRows;
using playtest::resetField;

// Duplicates fold together, so the result tells which colours came up, not how often. n has to be
// large enough for each possible colour to turn up.
std::set<int> draws(int n) {
    std::set<int> seen;
    for (int i = 0; i < n; ++i) seen.insert(chooseNextColour());
    return seen;
}

// Writes both the players' tables and the stage's, so the limit holds whichever of them a play
// mode reads. Colour 1 sits at index 0, so 6 turns on index 5 alone.
void allowOnly(int colour) {
    for (auto& p : players)
        for (int c = 1; c <= 8; ++c) p.colourAllowed[c - 1] = c == colour;
    for (int c = 1; c <= 8; ++c) stageMap.colourAllowed[c - 1] = c == colour;
}

// Zeroes rndtable for as long as the object lives; the destructor restores it even when a failed
// ASSERT leaves the test early. The copies rely on the table having 256 entries.
struct SharedTableOfZeros {
    std::int16_t saved[256];
    SharedTableOfZeros() {
        std::copy(std::begin(rndtable), std::end(rndtable), saved);
        std::fill(std::begin(rndtable), std::end(rndtable), 0);
    }
    ~SharedTableOfZeros() { std::copy(saved, saved + 256, rndtable); }
};

}  // namespace

TEST(NextColour, ScriptedEntriesAnswerByShotNumber) {
    resetField(0);
    placeRows({"1 2 3"});
    PlayerRecord& p = player();
    ASSERT_EQ(p.shotsFired, 2);
    p.scriptedColours[0] = {4, 3};
    p.scriptedColours[1] = {10, 5};
    EXPECT_EQ(chooseNextColour(), 4);   // shot 3
    EXPECT_NE(chooseNextColour(), 10);  // shot 4: a colour of the field
    EXPECT_EQ(chooseNextColour(), 10);  // shot 5
    EXPECT_EQ(p.shotsFired, 5);
}

TEST(NextColour, WildcardThirteenDrawsAnAllowedColourInEveryMode) {
    for (int mode : {0, 2}) {
        resetField(mode == 0 ? 0 : 2);
        playMode = static_cast<std::int16_t>(mode);
        placeRows({"1 2 3"});
        allowOnly(6);
        // The entry for shot -1 answers all 20 draws, whatever the shot number. The field holds 1,
        // 2 and 3, so a 6 can come only from the allowed colours.
        player().scriptedColours[0] = {13, -1};
        EXPECT_EQ(draws(20), std::set<int>{6}) << "mode " << mode;
        EXPECT_EQ(player().lastChosenColour, 5);  // scripted answers leave it alone
    }
    playMode = 0;
}

TEST(NextColour, SingleFieldDrawsOnlyReachableColours) {
    resetField(0);
    placeRows({
        "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1",
        " 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2",
    });
    // The 1 is not the colour: the full row of 2s hides the 1s above it, and the draws give 2
    // alone.
    EXPECT_EQ(computeReachableColours(), 1);
    EXPECT_EQ(draws(30), std::set<int>{2});
    EXPECT_EQ(player().lastChosenColour, 2);
    // A gap lets the colour behind through.
    resetField(0);
    placeRows({
        "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1",
        " 2 2 2 2 2 2 2 . 2 2 2 2 2 2 2 2",
    });
    EXPECT_EQ(draws(60), (std::set<int>{1, 2}));
}

TEST(NextColour, NothingToDrawRepeatsTheLastChoice) {
    resetField(0);
    EXPECT_EQ(chooseNextColour(), 5);
    resetField(2);
    playMode = 2;
    EXPECT_EQ(chooseNextColour(), 5);
    playMode = 0;
}

TEST(NextColour, RedrawsAgainstTheSharedTableAreBounded) {
    resetField(2);
    playMode = 2;
    placeRows({"3 3"});
    // Colour 1 is neither on this field nor allowed further down, so redrawing from the zeroed
    // table until a colour fits would not end. The object has to outlive both calls below.
    SharedTableOfZeros zeros;  // every shared draw gives colour 1
    EXPECT_EQ(chooseNextColour(), 3);
    allowOnly(7);
    EXPECT_EQ(pickAllowedColour(), 7);
    playMode = 0;
}

TEST(Ceiling, ShotsToDropByColoursAndLevel) {
    struct Case { int mode, level, extra; const char* row; int shots; };
    // An extra stage raises 6 shots to 10. The still bubbles A and B add nothing: a row of just
    // those gives 2, the same as an empty field at that level.
    const Case cases[] = {
        {0, 2, 0, "1 2 3", 6}, {0, 2, 1, "1 2 3", 10}, {0, 3, 0, "", 2}, {0, 3, 0, "A B", 2},
        {2, 3, 0, "4 4", 4},   {2, 3, 0, "", 3},       {2, 1, 0, "1 2 3 4", 12},
    };
    for (const auto& c : cases) {
        resetField(c.mode == 0 ? 0 : 2);
        playMode = static_cast<std::int16_t>(c.mode);
        playLevel = static_cast<std::int16_t>(c.level);
        extraShotsStage = static_cast<std::int16_t>(c.extra);
        placeRows({c.row});
        if (c.mode == 0) {
            lowerCeiling();
        } else {
            pushNewRow();
        }
        EXPECT_EQ(player().shotsToDrop, c.shots) << "mode " << c.mode << " level " << c.level << " '" << c.row << "'";
    }
    extraShotsStage = 0;
    playMode = 0;
    playLevel = 2;
}

TEST(Ceiling, FirstCountOfAStage) {
    struct Case { int mode, layout; const char* row; int shots; };
    const Case cases[] = {{2, 2, "4 4", 4}, {2, 2, "", 3}, {0, 0, "", 2}, {0, 0, "1 2", 4}};
    for (const auto& c : cases) {
        resetField(c.layout);
        placeRows({c.row});
        playMode = static_cast<std::int16_t>(c.mode);
        playLevel = 3;
        extraShotsStage = 1;  // never added to the first count
        initPlayerField(player().launcherX, player().launcherY, static_cast<std::int16_t>(player().leftWall / 256 - 8),
                        static_cast<std::int16_t>(player().rightWall / 256 + 8));
        EXPECT_EQ(player().shotsToDrop, c.shots) << "mode " << c.mode << " '" << c.row << "'";
    }
    extraShotsStage = 0;
    playMode = 0;
    playLevel = 2;
}

TEST(Ceiling, LowerCeilingMovesTheFieldAndShedsStillBubblesAtTheBottom) {
    resetField(0);
    std::vector<std::string> rows(11, "");
    rows[0] = "1";
    rows[9] = " B";
    rows[10] = ". B";
    placeRows(rows);
    PlayerRecord& p = player();
    // This is a copy, since lowerCeiling changes y in the object itself. The slot of the low
    // bubble is taken beforehand too, because its grid cell is 0 afterwards.
    const BubbleObject top = bubbleObjects[p.gridObject[0][0]];
    const std::int16_t lowSlot = p.gridObject[1][10];
    lowerCeiling();
    EXPECT_EQ(p.ceilingDrop, 1);
    EXPECT_EQ(bubbleObjects[p.gridObject[0][0]].y, top.y + 14);
    EXPECT_EQ(p.grid[0][9], 12);  // row 9 moves down to show in row 10
    EXPECT_EQ(p.grid[1][10], 0);  // row 10 falls off
    EXPECT_EQ(bubbleObjects[lowSlot].state, 3);
    EXPECT_EQ(bubbleObjects[lowSlot].ay, 3);
    // The region came down with the field.
    EXPECT_TRUE(p.fieldRegion->meetsSquare(2 * top.x, 2 * (top.y + 14)));
    EXPECT_FALSE(p.fieldRegion->meetsSquare(2 * top.x, 2 * (top.y - 13)));
}

TEST(Danger, MoodsFromTheLowestBubble) {
    struct Case { int drop, timer; std::vector<std::string> rows; int otherMood, mood; };
    // Row plus drop decides danger in these cases: 8 + 0 and 7 + 1 both reach 8, while 7 + 0 stays
    // calm.
    const Case cases[] = {
        {0, 0, {"1 2", "", "", "", "", "", "", "", "3"}, 0, 1},    // row 8: danger
        {0, 0, {"1 2", "", "", "", "", "", "", " 3"}, 0, 0},        // row 7: calm
        {1, 0, {"1 2", "", "", "", "", "", "", " 3"}, 0, 1},        // row 7 one drop down: danger
        {0, 0, {"1 1"}, 0, 2},                                      // a single kind left
        {0, 0, {"1 2"}, 1, 2},                                      // the opponent in danger
        {0, 0, {"B"}, 0, 6},                                        // nothing of kinds 1..11 left
        {2, 0, {}, 0, 6},                                           // cleared, with the ceiling down
        {0, 5, {"1 2", "", "", "", "", "", "", "", "3"}, 0, 3},    // mood 3 shows until its timer ends
    };
    for (const auto& c : cases) {
        resetField(0);
        PlayerRecord& p = player();
        p.ceilingDrop = static_cast<std::int16_t>(c.drop);
        placeRows(c.rows);
        players[1].mood = static_cast<std::int16_t>(c.otherMood);
        p.moodTimer = static_cast<std::int16_t>(c.timer);
        // While the timer runs, checkDanger leaves the mood as it is, so the case has to put in
        // mood 3 itself.
        if (c.timer) p.mood = 3;
        checkDanger();
        EXPECT_EQ(p.mood, c.mood) << "case with drop " << c.drop << " rows " << c.rows.size();
    }
}

TEST(Danger, ReachingTheLineLosesAtOnce) {
    // Timer 12 has to lose just like 0: a running timer holds back the danger mood but not a loss.
    for (int timer : {0, 12}) {
        resetField(0);
        std::vector<std::string> rows(12, "");
        rows[0] = "1";
        rows[11] = " 2";
        placeRows(rows);
        players[0].moodTimer = static_cast<std::int16_t>(timer);
        players[0].launcherReady = players[1].launcherReady = 1;
        checkDanger();
        EXPECT_EQ(players[0].mood, 5);
        EXPECT_EQ(players[1].mood, 6);
        EXPECT_EQ(players[0].shotsToDrop, 100);
        EXPECT_EQ(players[1].shotsToDrop, 100);
        EXPECT_EQ(players[0].launcherReady, 0);
        EXPECT_EQ(players[1].launcherReady, 0);
        // A decided round is not looked at again.
        players[0].mood = 6;
        // The 2 still stands at the line, so a second look at the field would bring mood 5 back.
        checkDanger();
        EXPECT_EQ(players[0].mood, 6);
    }
    // Still and animated kinds at the line never lose.
    for (const char* kind : {" B", " a"}) {
        resetField(0);
        std::vector<std::string> rows(12, "");
        rows[0] = "1 2";
        rows[11] = kind;
        placeRows(rows);
        checkDanger();
        EXPECT_NE(players[0].mood, 5) << kind;
    }
}
