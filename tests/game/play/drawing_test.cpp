/*
 * Checks what drawPlayerHud draws for a player: score text, garbage icons, hurry-up pictures and
 * the aim guide; the last test checks the pictures that characterPose picks. A DrawLog gathers
 * pictures and texts while it lives, and the tests compare picture numbers and positions.
 * drawPlayerHud works on the player chosen by currentPlayer and changes state as well: it counts
 * down the mood timer and greys a row of a lost field, so the number of calls matters.
 */
#include <gtest/gtest.h>

#include "play/character_frames.h"
#include "play/drawing.h"
#include "play/objects.h"
#include "play_fixture.h"

namespace {

using playtest::DrawLog;
using playtest::fieldRows;
using playtest::placeRows;
using playtest::resetField;

// Keeps the order of drawing, so comparing the result with a whole list also checks which picture
// came first. Both ends of the range count.
std::vector<std::tuple<int, int, int>> picturesBetween(const DrawLog& log, int first, int last) {
    std::vector<std::tuple<int, int, int>> out;
    for (const auto& p : log.pictures)
        if (std::get<0>(p) >= first && std::get<0>(p) <= last) out.push_back(p);
    return out;
}

}  // namespace

TEST(PlayerHud, ScoreTextAndGarbageIcons) {
    resetField(0);
    struct Case { int player; std::int32_t score; const char* text; };
    // The text shows ten times the score, right-aligned in ten columns: 12345 becomes 123450,
    // while 0 stays a single 0.
    const Case cases[] = {{0, 0, "P1         0"}, {0, 12345, "P1    123450"}, {1, 7, "P2        70"}};
    for (const auto& c : cases) {
        currentPlayer = static_cast<std::int16_t>(c.player);
        player().score = c.score;
        DrawLog log;
        drawPlayerHud();
        ASSERT_EQ(log.texts.size(), 1u);
        EXPECT_EQ(log.texts[0], c.text);
    }
    currentPlayer = 0;
    players[0].garbagePending = 9;
    DrawLog log;
    drawPlayerHud();
    // The counts fit 712 standing for seven and 711 for one: 9 is 7 + 1 + 1, and the 8 below is 7
    // + 1. Player 0's icons run leftward, from 144 to 132 to 124.
    EXPECT_EQ(picturesBetween(log, 711, 712),
              (std::vector<std::tuple<int, int, int>>{{712, 144, 176}, {711, 132, 176}, {711, 124, 176}}));
    // Player 1's icons run rightward from x 176.
    currentPlayer = 1;
    players[1].garbagePending = 8;
    log.clear();
    drawPlayerHud();
    EXPECT_EQ(picturesBetween(log, 711, 712), (std::vector<std::tuple<int, int, int>>{{712, 176, 176}, {711, 188, 176}}));
    playMode = 1;
    log.clear();
    drawPlayerHud();
    EXPECT_TRUE(log.texts.empty());  // the computer's score is not shown in VS CPU play
    playMode = 0;
    currentPlayer = 0;
    // No score in attract play.
    attractMode = 1;
    log.clear();
    drawPlayerHud();
    EXPECT_TRUE(log.texts.empty());
    attractMode = 0;
}

TEST(PlayerHud, HurryUpCountsTowardTheAutomaticFire) {
    resetField(0);
    PlayerRecord& p = player();
    struct Case { int idle, picture; };
    // Idle frame 109 starts a countdown in steps of 12 frames: six show a number, the next six
    // show 805. So 109 gives 804, 115 gives 805 and 121 gives 803. At 169, five steps on, the
    // number is 804 - 5 = 799, which lasts through 174.
    const Case cases[] = {{108, 0}, {109, 804}, {115, 805}, {121, 803}, {169, 799}, {174, 799}, {175, 805}};
    for (const auto& c : cases) {
        p.lastShotFrame = 1000;
        p.frameCount = 1000 + c.idle;
        DrawLog log;
        drawPlayerHud();
        const auto shown = picturesBetween(log, 799, 805);
        if (c.picture == 0) {
            EXPECT_TRUE(shown.empty()) << "idle " << c.idle;
        } else {
            ASSERT_EQ(shown.size(), 1u) << "idle " << c.idle;
            // The count is 1 just on the first frame of a number; 174 still shows 799 but adds
            // nothing.
            EXPECT_EQ(log.count(3), (c.idle == 109 || c.idle == 121 || c.idle == 169) ? 1 : 0) << "idle " << c.idle;
            EXPECT_EQ(shown[0], std::make_tuple(c.picture, 160 - 64, 192)) << "idle " << c.idle;
        }
    }
    // A decided round shows none.
    p.mood = 6;
    // The idle time is 109 again, which gave 804 above, so mood 6 alone keeps the picture away.
    p.frameCount = 1109;
    DrawLog log;
    drawPlayerHud();
    EXPECT_TRUE(picturesBetween(log, 799, 805).empty());
}

TEST(PlayerHud, AimGuideBlinksWhenItEndsOnItsColour) {
    resetField(0);
    placeRows({". . . . . . . . 2"});
    PlayerRecord& p = player();
    p.aimGuide = 1;
    p.currentColour = 3;
    p.angle = 31;
    int framesWithDots = 0;
    for (int f = 0; f < 4; ++f) {
        p.frameCount = f;
        DrawLog log;
        drawPlayerHud();
        // The dots use picture 815 for colour 3 and 814 for colour 2 below, which is 812 plus the
        // colour.
        framesWithDots += !picturesBetween(log, 815, 815).empty();
    }
    EXPECT_EQ(framesWithDots, 4);  // a colour the stop does not touch: always shown
    p.currentColour = 2;
    framesWithDots = 0;
    for (int f = 0; f < 4; ++f) {
        p.frameCount = f;
        DrawLog log;
        drawPlayerHud();
        const auto dots = picturesBetween(log, 814, 814);
        framesWithDots += !dots.empty();
        // Dots stand one frame's travel apart, 16 pixels straight up.
        for (std::size_t i = 1; i < dots.size(); ++i) EXPECT_EQ(std::get<2>(dots[i - 1]) - std::get<2>(dots[i]), 16);
    }
    EXPECT_EQ(framesWithDots, 2);
    // A flying bubble draws no guide and clears the flag.
    p.shotVY = -4096;
    DrawLog log;
    drawPlayerHud();
    EXPECT_TRUE(picturesBetween(log, 813, 819).empty());
    EXPECT_EQ(p.guideOnTarget, 0);
}

TEST(PlayerHud, LostFieldGreysOneRowAFrame) {
    resetField(0);
    placeRows({"1 2", " 3", "4"});
    player().mood = 5;
    for (std::size_t rows = 3; rows > 0; --rows) {
        EXPECT_EQ(fieldRows().size(), rows);
        drawPlayerHud();
    }
    EXPECT_TRUE(fieldRows().empty());
}

TEST(PlayerHud, MoodTimerRunsOutIntoTheDangerCheck) {
    resetField(0);
    placeRows({"1 2"});
    PlayerRecord& p = player();
    p.mood = 3;
    p.moodTimer = 2;
    // The timer goes from 2 to 1 here and mood 3 stays. The next call reaches 0 and checks for
    // danger in that same call, which finds a calm field.
    drawPlayerHud();
    EXPECT_EQ(p.mood, 3);
    drawPlayerHud();
    EXPECT_EQ(p.moodTimer, 0);
    EXPECT_EQ(p.mood, 0);
}

TEST(PlayerHud, CharactersDrawOnlyTheirOwnPictures) {
    for (int ch = 0; ch < 16; ++ch) {
        if (ch == 14) continue;
        int first, last;
        characterPictureRange(ch, first, last);
        for (int mood = 0; mood <= 7; ++mood) {
            // Declared outside the frame loop, so what characterPose leaves in it carries on to
            // the next frame, and each mood starts again from 0.
            std::int16_t a = 0;
            for (int f = 0; f < 400; f += 7) {
                const CharacterPose pose = characterPose(ch, mood, f, f % 25, a);
                if (pose.picture == 0) continue;
                EXPECT_TRUE(pose.picture >= first && pose.picture <= last)
                    << "character " << ch << " mood " << mood << " frame " << f << ": " << pose.picture;
            }
        }
    }
    // The given rows: character 0 idles on 1017 and blinks on 1018 at frame 12.
    std::int16_t a = 0;
    EXPECT_EQ(characterPose(0, 0, 0, 0, a).picture, 1017);
    EXPECT_EQ(characterPose(0, 0, 12, 0, a).picture, 1018);
    EXPECT_EQ(characterPose(1, 6, 4, 0, a).picture, 1081);
    EXPECT_EQ(characterPose(3, 3, 0, 24, a).picture, 1155);
    a = 20;
    const CharacterPose lost = characterPose(3, 5, 0, 0, a);
    EXPECT_EQ(std::make_tuple(lost.picture, lost.dy), std::make_tuple(1176, 16));
}
