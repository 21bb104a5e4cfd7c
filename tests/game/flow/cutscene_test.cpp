/*
 * Samples the cut-scene scripts at chosen frames without drawing anything. An actor's view is
 * worked out from its script entry, the frame and the scene's last frame, so frames can be asked
 * for in any order. The last test runs the intermission itself, which takes the course and round
 * from globals and writes the opponent into players[1].
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "flow/cutscene.h"
#include "platform/game_state.h"
#include "play/player.h"

namespace {

using Seen = std::tuple<int, int, int>;  // picture, x, y

// Collects the visible actors in script order. The scene number must have a script: sceneScript
// gives null for a stage such as 12, and the result is used unchecked.
std::vector<Seen> visibleAt(int sceneNumber, int f) {
    const cutscene::Scene* scene = cutscene::sceneScript(sceneNumber);
    std::vector<Seen> seen;
    for (int i = 0; i < scene->actorCount; ++i) {
        const auto v = cutscene::viewActor(scene->actors[i], f, scene->lastFrame);
        if (v.visible) seen.emplace_back(v.picture, v.x, v.y);
    }
    return seen;
}

// True if one visible actor matches picture and place exactly; the other actors on that frame are
// ignored.
bool shows(int scene, int f, Seen what) {
    for (const auto& s : visibleAt(scene, f)) {
        if (s == what) return true;
    }
    return false;
}

}  // namespace

// The up-and-back cases take one picture step every 4 frames from frame 90. Step 8 is the top,
// 1802, step 9 is back at 1801, and step 17 shows 1794 again; a round of 16 steps would already
// show 1795 there.
TEST(CutScene, ScriptChoicesArePinned) {
    struct Case { const char* what; int scene, frame, picture, x, y; };
    const Case cases[] = {
        {"scene 1 entrance keeps x = 460 - 12f", 1, 20, 1924, 220, 128},
        {"walk-in x = 12f - 48", 1, 5, 1741, 12, 160},
        {"scene 8 walks in from 12f - 64", 8, 5, 1741, -4, 160},
        {"a range with a rate starts at the window", 1, 30, 1765, 96, 160},
        {"and holds its last picture", 1, 80, 1779, 96, 160},
        {"an open-ended window lasts to the end", 1, 150, 1779, 96, 160},
        {"a range without a rate spreads evenly", 1, 72, 1928, 160, 128},
        {"... reaching the last at the window's end", 1, 90, 1931, 160, 128},
        {"x/y alternates every 2 frames", 2, 31, 1810, 96, 160},
        {"... second picture", 2, 32, 1811, 96, 160},
        {"up and back: top of the cycle (2 pixels on 4 of 16 frames)", 8, 90 + 8 * 4, 1802, 64, 160},
        {"up and back: coming down", 8, 90 + 9 * 4, 1801, 64, 160},
        {"up and back: 17 steps round", 8, 90 + 17 * 4, 1794, 48, 160},
        {"backing away 4 pixels every 9 frames", 2, 99 + 18, 1815, 88, 160},
        {"the jump lands back at its height", 7, 41, 2034, 48, 63},
        {"scene 15 plays scene 1's script", 15, 20, 1924, 220, 128},
        {"scene 11: the ship rises", 11, 100, 2084, 160, 104},
        {"scene 11: then bobs", 11, 135, 2084, 160, 42},
        {"scene 11: the player's character looks on", 11, 13 + 48, 1744, 96, 160},
    };
    for (const auto& c : cases) EXPECT_TRUE(shows(c.scene, c.frame, {c.picture, c.x, c.y})) << c.what;
    // Uses the x that the entrance formula would give at frame 14, 460 - 168 = 292, so it fails if
    // the window opens a frame early.
    EXPECT_FALSE(shows(1, 14, {1924, 460 - 12 * 14, 128})) << "the opponent enters from frame 15";
}

// The lines are typed one after another: at frame 58 the first has all its 22 characters, the
// second 15 of 27 and the third none.
TEST(CutScene, BattleshipTextTypesOneCharacterAFrame) {
    const cutscene::Scene* scene = cutscene::sceneScript(11);
    const cutscene::Actor* text = nullptr;
    for (int i = 0; i < scene->actorCount; ++i) {
        if (scene->actors[i].kind == cutscene::PictureKind::Text) text = &scene->actors[i];
    }
    // Stops the test when the scene has no text actor, since the pointer is used below.
    ASSERT_NE(text, nullptr);
    const int lengths[4] = {22, 27, 28, 23};
    for (int line = 0; line < 4; ++line) {
        EXPECT_EQ(cutscene::typedLength(*text, 132, line), lengths[line]) << "all complete at frame 132";
        EXPECT_EQ(cutscene::typedLength(*text, 133, line), 0) << "gone at frame 133";
    }
    EXPECT_EQ(cutscene::typedLength(*text, 13 + 45, 0), 22);
    EXPECT_EQ(cutscene::typedLength(*text, 13 + 45, 1), 15);
    EXPECT_EQ(cutscene::typedLength(*text, 13 + 45, 2), 0);
}

// The opponent is set apart from the scene: course 2, round 12 has no script and still changes
// character 0 to 15.
TEST(CutScene, IntermissionSetsTheOpponentEvenWithoutAScene) {
    course = 2;
    roundNumber = 12;
    players[1].character = 0;
    playVsCpuIntermission();
    EXPECT_EQ(players[1].character, 15) << "stage 12 shows no scene but meets character 15";
    EXPECT_EQ(cutscene::sceneScript(12), nullptr);

    for (const auto& [c, r] : {std::pair{2, 16}, std::pair{1, 4}, std::pair{3, 0}}) {
        course = static_cast<std::int16_t>(c);
        roundNumber = static_cast<std::int16_t>(r);
        // Set again for each pair, so that a change made by one does not hide or cause a failure
        // in the next.
        players[1].character = 7;
        playVsCpuIntermission();
        EXPECT_EQ(players[1].character, 7) << "course " << c << " round " << r << ": no scene, the opponent stays";
    }
    roundNumber = 0;
    course = 0;
}
