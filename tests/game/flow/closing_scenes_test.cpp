// Every closing scene leaves the loaded pictures as the flow expects: what it loads it frees, and the
// mode pictures it takes over are gone (or, after the VS CPU ending, back for the mode to free).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <vector>

#include "../platform/bank_fixture.h"
#include "flow/endings.h"
#include "flow/game_over.h"
#include "flow/name_entry.h"
#include "flow/puzzle_mode.h"
#include "platform/game_state.h"
#include "platform/options.h"
#include "play/player.h"

namespace {

using Ranges = std::vector<std::pair<int, int>>;

// The pictures start-up keeps loaded for the whole program.
const Ranges kStartUp = {{6, 6},     {12, 12},   {81, 123},  {124, 166},  {167, 176},  {792, 831},
                         {263, 279}, {926, 988}, {821, 831}, {989, 1016}, {2404, 2428}};
const Ranges kPuzzle = {{849, 863}, {870, 923}, {280, 447}, {456, 478}, {843, 848}};
const Ranges kVs = {{479, 694}, {695, 737}, {832, 842}};

class ClosingScenesTest : public DisplayFixture {
protected:
    void SetUp() override {
        startDisplay();
        openBank(std::vector<TestPicture>(kPictureSlots, TestPicture{4, 4, true}));
        for (const auto& r : kStartUp) loadSprites(r.first, r.second);
    }
    static void load(const Ranges& rs) {
        for (const auto& r : rs) loadSprites(r.first, r.second);
    }
    static std::set<int> loaded() {
        std::set<int> s;
        for (int i = 0; i < MAX_PICTURES; ++i)
            if (spriteLoaded(i)) s.insert(i);
        return s;
    }
};

}  // namespace

TEST_F(ClosingScenesTest, EachSceneFreesWhatItLoadedAndWhatItTookOver) {
    const std::set<int> startUp = loaded();
    load(kVs);
    const std::set<int> withVs = loaded();
    struct Case {
        const char* name;
        Ranges modePictures;  // loaded by the mode before the scene
        std::function<void()> scene;
        bool vsBack;          // the scene hands the VS pictures back to the mode
    };
    const Case cases[] = {
        {"game over", {}, [] { playGameOverScene(); }, false},
        {"puzzle name entry", {}, [] { enterPuzzleRankingName(); }, false},
        {"VS CPU name entry", {}, [] { enterVsCpuRankingName(); }, false},
        {"puzzle ending 21", kPuzzle, [] { playPuzzleEnding(21); }, false},
        {"puzzle ending 26", kPuzzle, [] { playPuzzleEnding(26); }, false},
        {"puzzle ending 22", kPuzzle, [] { playPuzzleEnding(22); }, false},
        {"good screen", kPuzzle, [] { showGoodScreen(); }, false},
        {"try again screen", kVs, [] { showRetryScreen(); }, false},
        {"VS CPU ending", kVs, [] { playVsCpuEnding(); }, true},
    };
    for (const auto& c : cases) {
        for (const auto& r : kVs) freeSprites(r.first, r.second);
        ASSERT_EQ(loaded(), startUp) << c.name;
        load(c.modePictures);
        // A score that enters the table, so the name entries run to their time-out.
        players[0].score = 5000;
        roundNumber = 7;
        for (auto& b : roundBackgrounds) b = 236;
        c.scene();
        EXPECT_EQ(loaded(), c.vsBack ? withVs : startUp) << c.name;
        EXPECT_EQ(roundNumber, c.modePictures.empty() ? 7 : 0) << c.name;
    }
    // The game over piece is also a puzzle bubble: the scene leaves it to the mode that holds it.
    load(kPuzzle);
    playGameOverScene();
    EXPECT_TRUE(spriteLoaded(406));

    // The two entries stored their records, with the blank name of a time-out.
    EXPECT_EQ(options.bestPuzzle[0].score, 5000);
    EXPECT_EQ(std::memcmp(options.bestPuzzle[0].name, "   ", 4), 0);
    EXPECT_EQ(options.bestVsCpu[0].score, 5000);
}
