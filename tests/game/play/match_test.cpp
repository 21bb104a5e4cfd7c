#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "play/match.h"
#include "play/objects.h"
#include "play_fixture.h"

namespace {

using playtest::fieldRows;
using playtest::placeRows;
using playtest::resetField;

// Lands a bubble of the colour in the cell and resolves the match, as the shooter does.
int landAndMatch(int colour, int col, int row) {
    PlayerRecord& p = player();
    p.currentColour = static_cast<std::int16_t>(colour);
    p.landCol = static_cast<std::int16_t>(col);
    p.landRow = static_cast<std::int16_t>(row);
    spawnGridObject(static_cast<std::int16_t>(colour), p.landCol, p.landRow, 4, bubbleSprites[colour], 0);
    return resolveMatch();
}

// The letters flying in, read from left to right.
std::string flyingText() {
    std::map<int, char> letters;
    for (const auto& o : bubbleObjects)
        if (o.kind == 14 && o.state == 11) letters[o.x] = static_cast<char>(o.sprite - 76);
    std::string s;
    for (auto [x, ch] : letters) s += ch;
    return s;
}

// A chain of `matched` colour-2 bubbles down column 0 with `mass` colour-3 bubbles hanging below it.
std::vector<std::string> chainWithMass(int matched, int rowsOfMass) {
    std::vector<std::string> rows;
    for (int r = 0; r < matched - 1; ++r) rows.push_back(r % 2 ? " 2" : "2");
    rows.push_back("");  // the landing cell
    for (int r = matched; r < matched + rowsOfMass; ++r)
        rows.push_back(r % 2 ? " 3 3 3 3 3 3 3 3 3 3 3 3 3" : "3 3 3 3 3 3 3 3 3 3 3 3");
    return rows;
}

}  // namespace

TEST(Match, PopsThreeOrMoreAndPaysTheCappedDropBonus) {
    struct Case { int matched, massRows, result; std::int32_t score; const char* text; };
    const Case cases[] = {
        {3, 2, 28, 3 + 1048576, "10485760"},  // 25 dropped with exactly 3 matched: capped at 2^20
        {4, 2, 29, 4 + 131072, "1310720"},    // 25 dropped with 4 matched: capped at 2^17
        {3, 0, 3, 3, ""},                     // nothing dropped
    };
    for (const auto& c : cases) {
        resetField(0);
        placeRows(chainWithMass(c.matched, c.massRows));
        const int r = c.matched - 1;
        playtest::DrawLog log;
        EXPECT_EQ(landAndMatch(2, 0, r), c.result) << c.matched << " matched";
        EXPECT_EQ(log.sounds, std::vector<int>{c.massRows ? 5 : 9});
        EXPECT_EQ(player().soundId, c.massRows ? 10 : 0);
        EXPECT_EQ(player().score, c.score) << c.matched << " matched";
        EXPECT_EQ(flyingText(), c.text);
        EXPECT_TRUE(fieldRows().empty());
    }

    // Three matched and a single bubble below: 2 units, the text 20, mood 3 for 24 frames.
    resetField(0);
    placeRows({"2", " 2", "", " 3"});
    EXPECT_EQ(landAndMatch(2, 0, 2), 4);
    EXPECT_EQ(player().score, 3 + 2);
    EXPECT_EQ(flyingText(), "20");
    EXPECT_EQ(player().mood, 3);
    EXPECT_EQ(player().moodTimer, 24);
}

TEST(Match, TwoOfAColourChangeNothing) {
    resetField(0);
    placeRows({"2 4"});
    playtest::DrawLog log;
    EXPECT_EQ(landAndMatch(2, 0, 1), 0);
    EXPECT_TRUE(log.sounds.empty());
    EXPECT_EQ(player().score, 0);
    EXPECT_EQ(fieldRows(), (std::vector<std::string>{"2 4", " 2"}));
}

TEST(Match, KindFourteenNeverDropsAndHoldsWhatHangsFromIt) {
    resetField(0);
    placeRows({
        "2 . . M",
        " 2 . . 4",
        ". M 5",
    });
    EXPECT_EQ(landAndMatch(2, 0, 2), 4);  // 3 popped, the 5 dropped
    EXPECT_EQ(fieldRows(), (std::vector<std::string>{". . . M", " . . . 4", ". M"}));
}

TEST(Match, PoppedAndDroppedBubblesLeaveTheRegion) {
    resetField(0);
    placeRows({"2", " 2", "", " 3"});
    landAndMatch(2, 0, 2);
    EXPECT_TRUE(player().fieldRegion->empty());
    for (const auto& o : bubbleObjects) {
        if (o.kind == 0) continue;
        EXPECT_TRUE(o.state == 5 || o.state == 3 || o.state == 11) << "state " << o.state;
    }
}

TEST(Collision, CeilingLineFollowsTheDrop) {
    resetField(0);
    ShotContact c;
    EXPECT_EQ(testShotCollision(160, 38, c), 1);
    EXPECT_EQ(testShotCollision(160, 39, c), 0);
    player().ceilingDrop = 1;
    EXPECT_EQ(testShotCollision(160, 52, c), 1);
    EXPECT_EQ(testShotCollision(160, 53, c), 0);
}

TEST(Collision, ReportsNeighbourColoursStarsAndTheTouchedBubble) {
    resetField(0);
    placeRows({"A 3"});
    ShotContact c;
    ASSERT_EQ(testShotCollision(32, 44, c), 1);  // overlaps only the still bubble
    EXPECT_EQ(c.touchedKind, 3);
    EXPECT_EQ(c.touchedObject, player().gridObject[0][0]);
    EXPECT_EQ(c.starObject, -1);
    EXPECT_EQ(c.colourFlags[3], 1);
    EXPECT_EQ(testShotCollision(32, 57, c), 0);  // 25 below it: clear of everything

    resetField(0);
    placeRows({"9", " 2"});
    player().currentColour = 4;
    ASSERT_EQ(testShotCollision(26, 38, c), 1);
    EXPECT_EQ(c.starObject, player().gridObject[0][0]);
    EXPECT_EQ(c.touchedObject, player().gridObject[0][0]);
    EXPECT_EQ(c.touchedKind, 2);
    // A star shot on a star reports the star itself.
    player().currentColour = 9;
    testShotCollision(26, 38, c);
    EXPECT_EQ(c.touchedKind, 9);
}

TEST(Match, EraseColourRemovesTheKindAndDropsWhatHangsFree) {
    resetField(0);
    placeRows({"1 4 1", " 5 . 6"});
    EXPECT_EQ(eraseColour(1), 1);  // the 6 hung from a 1 alone; the 5 still hangs from the 4
    EXPECT_EQ(fieldRows(), (std::vector<std::string>{". 4", " 5"}));
    EXPECT_EQ(player().score, 2);  // erasing scores nothing; one dropped pays 2
    playtest::DrawLog log;
    EXPECT_EQ(eraseColour(7), 0);
    EXPECT_EQ(log.sounds, std::vector<int>{23});
}

TEST(Match, GreyOutTakesTheLowestRowFirst) {
    resetField(0);
    placeRows({"1 2", " 3"});
    placePuzzleStageBubble(4, 5, 12);
    greyOutBottomRow();
    EXPECT_EQ(player().grid[5][12], 0);
    EXPECT_EQ(fieldRows(), (std::vector<std::string>{"1 2", " 3"}));
    greyOutBottomRow();
    EXPECT_EQ(fieldRows(), (std::vector<std::string>{"1 2"}));
    greyOutBottomRow();
    greyOutBottomRow();  // an empty field: nothing happens
    EXPECT_TRUE(fieldRows().empty());
    int grey = 0;
    for (const auto& o : bubbleObjects) grey += o.state == 2 && o.sprite == 279;
    EXPECT_EQ(grey, 4);
}

TEST(Match, ReleaseEmptiesTheFieldColumnByColumn) {
    resetField(2);
    placeRows({"1 2 3"});
    releaseAllBubbles();
    EXPECT_TRUE(fieldRows().empty());
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(bubbleObjects[player().gridObject[c][0]].state, 18);
    }
}
