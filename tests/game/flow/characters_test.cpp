/*
 * Checks which pictures are in memory after character sets and cut scenes are loaded and freed.
 * The fixture opens a bank of small test pictures, and the tests ask for ranges of picture
 * numbers, both ends included. Loaded pictures are shared by all owners, so the order of loads and
 * frees decides the results.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../platform/bank_fixture.h"
#include "flow/characters.h"
#include "flow/cutscene.h"
#include "platform/game_state.h"
#include "play/player.h"

namespace {

// A bank with every picture number the scenes and the characters use, each a tiny keyed square.
class CharacterAssetsTest : public DisplayFixture {
protected:
    void SetUp() override {
        startDisplay();
        openBank(std::vector<TestPicture>(2404, TestPicture{4, 4, true}));
    }
    static bool allLoaded(int first, int last) {
        for (int i = first; i <= last; ++i)
            if (!spriteLoaded(i)) return false;
        return true;
    }
    static bool noneLoaded(int first, int last) {
        for (int i = first; i <= last; ++i)
            if (spriteLoaded(i)) return false;
        return true;
    }
};

}  // namespace

// Freeing does not count owners: character 15's free also drops 1714 to 1717, which 14 loaded
// first. Numbers 0, -1, 16 and 300 free nothing, and loading 99 brings no pictures in.
TEST_F(CharacterAssetsTest, LoadAndFreeByTheTable) {
    loadCharacterAssets(14);
    EXPECT_TRUE(allLoaded(1613, 1652) && allLoaded(1726, 1740) && allLoaded(2117, 2124) && allLoaded(760, 791) &&
                allLoaded(1714, 1717));
    loadCharacterAssets(15);
    freeCharacterAssets(15);
    EXPECT_TRUE(noneLoaded(1665, 1725)) << "the shared 1714..1717 go with either character";
    EXPECT_TRUE(allLoaded(1613, 1652));
    freeCharacterAssets(14);
    EXPECT_TRUE(noneLoaded(1613, 1652) && noneLoaded(2117, 2124) && noneLoaded(760, 791));

    loadCharacterAssets(0);
    for (int c : {0, -1, 16, 300}) freeCharacterAssets(c);
    EXPECT_TRUE(allLoaded(1017, 1055)) << "the player's own character stays for the whole run";
    loadCharacterAssets(99);  // only stops the music
    EXPECT_TRUE(noneLoaded(1056, 1094));
}

// Character 14 is loaded before the scene so that part of the scene's range is already held;
// loaded afterwards, it would not show that the scene leaves such pictures alone.
TEST_F(CharacterAssetsTest, ACutSceneFreesOnlyWhatItLoaded) {
    loadCharacterAssets(14);  // holds 2117..2124, inside the cut-scene pictures
    course = 2;
    roundNumber = 9;
    playVsCpuIntermission();
    EXPECT_EQ(players[1].character, 12);
    EXPECT_TRUE(noneLoaded(1741, 1746) && noneLoaded(1982, 1986)) << "the scene's own pictures go";
    EXPECT_TRUE(allLoaded(1319, 1327)) << "the opponent's own pictures stay for its stage";
    EXPECT_TRUE(allLoaded(2117, 2124)) << "pictures another owner holds stay";
    freeCharacterAssets(14);
    // Course and round are globals, put back so that later tests do not start in the middle of a
    // course.
    roundNumber = 0;
    course = 0;
}
