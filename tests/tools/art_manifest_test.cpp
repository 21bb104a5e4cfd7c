// The picture manifest and the art drawn from it: every number is covered, sizes fit where the
// screens place the pictures, and every drawn picture keeps to its entry and to the colour key.
#include <gtest/gtest.h>

#include <algorithm>

#include "art/art.h"
#include "art/characters_layout.h"
#include "art/manifest.h"
#include "play/character_frames.h"

namespace {

TEST(PictureManifest, CoversEveryNumberOnceInOrder) {
    const auto& all = pictureManifest();
    ASSERT_FALSE(all.empty());
    int next = 0;
    for (const ManifestEntry& s : all) {
        EXPECT_EQ(s.first, next) << s.what;
        EXPECT_LE(s.first, s.last) << s.what;
        EXPECT_GT(s.width, 0) << s.what;
        EXPECT_GT(s.height, 0) << s.what;
        next = s.last + 1;
    }
    EXPECT_EQ(next, kPictureCount);
    EXPECT_EQ(findManifestEntry(-1), nullptr);
    EXPECT_EQ(findManifestEntry(kPictureCount), nullptr);
    EXPECT_EQ(findManifestEntry(2428)->last, 2428);
}

// Sizes that the screens' placements fix: tiled steps, screen-filling pictures, pieces that fill
// a field's width, and the maps that every view must stay inside.
TEST(PictureManifest, SizesFitThePlacements) {
    struct Case {
        int first, last, minW, minH, maxW, maxH;
    };
    const Case cases[] = {
        {0, 1, 320, 240, 320, 240},        // opening picture, logo scroll strip
        {236, 258, 320, 240, 320, 240},    // cut-scene and stage backgrounds
        {259, 262, 320, 240, 320, 240},    // stage frames
        {738, 738, 320, 240, 320, 240},    {757, 757, 320, 240, 320, 240}, {759, 759, 320, 240, 320, 240},
        {756, 756, 320, 560, 320, 10000},  // scrolled from row 0 to 318, pages from row 320
        {2125, 2240, 64, 60, 64, 60},      // title tiles on a 64x60 grid
        {8, 9, 32, 32, 32, 32},            {30, 30, 32, 32, 32, 32}, {2355, 2355, 32, 32, 32, 32},
        {798, 798, 128, 56, 128, 56},      // field bottom, 24..152 down to the screen's bottom
        {846, 848, 272, 14, 272, 30},      // wide ceiling, 24..296
        {843, 845, 128, 14, 128, 30},      // narrow ceiling, 96..224
        {844, 844, 128, 14, 128, 14},      {847, 847, 128, 14, 272, 14},  // middle pieces step 14 rows
        {280, 283, 16, 16, 16, 16},        {479, 486, 16, 16, 16, 16}, // field bubbles on 16-pixel cells
        {2389, 2403, 24, 24, 32, 40},      // portraits in 40-pixel ranking rows, score at x 144
        {989, 1016, 16, 32, 32, 56},       // centre character between the fields from (144, 184)
    };
    for (const Case& c : cases)
        for (int n = c.first; n <= c.last; ++n) {
            const ManifestEntry* s = findManifestEntry(n);
            ASSERT_NE(s, nullptr) << n;
            EXPECT_GE(s->width, c.minW) << n;
            EXPECT_GE(s->height, c.minH) << n;
            EXPECT_LE(s->width, c.maxW) << n;
            EXPECT_LE(s->height, c.maxH) << n;
        }
    // Select screens: "TIME" is written at y 208 under the lowest panel or option; the course
    // labels sit inside their option frames (frame at (80, y), label at (92, y + 8)); the course-1
    // note at (224, 16) keeps clear of the heading at x 48 and of the selection frame from y 32.
    const auto h = [](int n) { return findManifestEntry(n)->height; };
    const auto w = [](int n) { return findManifestEntry(n)->width; };
    EXPECT_LE(48 + h(50), 208);
    EXPECT_LE(56 + h(52), 208);
    EXPECT_LE(160 + h(51), 208);
    EXPECT_LE(168 + h(53), 160 + h(51));
    for (int n : {2414, 2415, 2416, 2428}) {
        EXPECT_LE(8 + h(n), h(53)) << n;
        EXPECT_LE(12 + w(n), w(53)) << n;
    }
    EXPECT_LE(48 + w(2423), 224);
    for (int n : {2413, 2421}) EXPECT_LE(16 + h(n), 32) << n;
    // Endings: each picture, centred on its place, ends above its line of small text (9 rows
    // centred on the text's y).
    const int endings[][3] = {{448, 100, 200}, {449, 124, 192}, {450, 100, 200}, {452, 100, 200},
                              {453, 100, 200}, {454, 100, 200}, {455, 100, 200}};
    for (const auto& e : endings) EXPECT_LE(e[1] + h(e[0]) / 2, e[2] - 5) << e[0];
    // Route map: the keep spans 56 pixels beyond the screen left, above and right, with node n at
    // screen (160, 172); the farthest nodes lie at x 712 and y 424.
    EXPECT_GE(findManifestEntry(924)->width, 712 - 160 + 376);
    EXPECT_GE(findManifestEntry(924)->height, 424 - 172 + 240);
    // World map: 320x240 windows centred on view points up to (672, 400).
    EXPECT_GE(findManifestEntry(925)->width, 672 + 160);
    EXPECT_GE(findManifestEntry(925)->height, 400 + 120);
}

// Every range of the character asset table is character art (or character 14's launcher).
TEST(PictureManifest, CharacterAssetRangesAreCharacterArt) {
    const int ranges[][2] = {{1017, 1055}, {1056, 1094}, {1095, 1129}, {1130, 1176}, {1177, 1213}, {1214, 1244},
                             {1245, 1285}, {1558, 1590}, {1328, 1357}, {1358, 1461}, {1462, 1505}, {1506, 1557},
                             {1286, 1327}, {1591, 1612}, {1613, 1652}, {1726, 1740}, {2117, 2124}, {1714, 1717},
                             {1665, 1725}};
    for (const auto& r : ranges)
        for (int n = r[0]; n <= r[1]; ++n) EXPECT_EQ(findManifestEntry(n)->kind, ArtKind::Character) << n;
    for (int n = 760; n <= 791; ++n) EXPECT_EQ(findManifestEntry(n)->kind, ArtKind::Field) << n;
}

// The frames the per-player drawing names for characters 0, 1 and 3 show the matching mood.
TEST(CharacterLayout, NamedFramesShowTheirMood) {
    struct Case {
        int picture, character, mood;
    };
    const Case cases[] = {
        {1017, 0, kMoodNormal},  {1020, 0, kMoodNormal},       {1021, 0, kMoodFewColours}, {1025, 0, kMoodFewColours},
        {1026, 0, kMoodDanger},  {1033, 0, kMoodDanger},       {1036, 0, kMoodAfterDrop},  {1038, 0, kMoodAfterGarbage},
        {1040, 0, kMoodWon},     {1049, 0, kMoodWon},          {1050, 0, kMoodLost},       {1055, 0, kMoodLost},
        {1065, 1, kMoodDanger},  {1089, 1, kMoodLost},         {1144, 3, kMoodDanger},     {1150, 3, kMoodFewColours},
        {1155, 3, kMoodAfterDrop}, {1162, 3, kMoodAfterGarbage}, {1168, 3, kMoodWon},      {1135, 3, kMoodLost},
        {1176, 3, kMoodLost},
    };
    for (const Case& c : cases) {
        const CharacterFrame f = characterFrameOf(c.picture);
        ASSERT_EQ(f.character, c.character) << c.picture;
        const CharacterPart& part = characterPart(f.character, f.part);
        EXPECT_EQ(part.kind, PartKind::Mood) << c.picture;
        EXPECT_EQ(part.mood, c.mood) << c.picture;
    }
    EXPECT_EQ(characterFrameOf(1536).character, 11);
    EXPECT_EQ(characterPart(11, characterFrameOf(1536).part).kind, PartKind::Halo);
    EXPECT_EQ(characterFrameOf(1653).character, -1);
}

// Every picture the per-player drawing picks for a character in a mood is drawn as that mood: a
// winner never shows the face of a lost or a dazed character, a loser never cheers.
TEST(CharacterLayout, EveryPoseTheDrawingPicksShowsItsMood) {
    for (int ch = 0; ch < 16; ++ch) {
        if (ch == 14) continue;  // the machine is drawn in pieces
        for (int mood = kMoodNormal; mood <= kMoodWon; ++mood) {
            std::int16_t a = 0;
            for (int f = 0; f < 240; ++f) {
                const int t = mood == kMoodAfterDrop ? 24 - f % 25 : mood == kMoodAfterGarbage ? 16 - f % 17 : 0;
                if (f % 60 == 0) a = 0;  // a lost or won sequence from its start, and held
                const int picture = characterPose(ch, mood, f, t, a).picture;
                const CharacterFrame frame = characterFrameOf(picture);
                ASSERT_EQ(frame.character, ch) << "mood " << mood << ": " << picture;
                const CharacterPart& part = characterPart(ch, frame.part);
                EXPECT_EQ(part.kind, PartKind::Mood) << picture;
                EXPECT_EQ(part.mood, mood) << "character " << ch << " picture " << picture << " (" << part.what << ")";
            }
        }
    }
}

bool inKey565(std::uint32_t rgb) {
    const unsigned r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return ((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)) == 0xF81F;
}

// Draws the whole bank once: each picture at its entry's size and keying, keyed pictures with
// no opaque pixel that the 16-bit display would take for the key, drawn art never empty.
TEST(PictureArt, EveryPictureKeepsToItsEntry) {
    for (int n = 0; n < kPictureCount; ++n) {
        const ManifestEntry* s = findManifestEntry(n);
        ASSERT_NE(s, nullptr);
        Picture pic;
        const bool drawn = drawArtPicture(n, pic);
        if (s->kind == ArtKind::Fonts) {
            EXPECT_FALSE(drawn) << n;
            continue;
        }
        ASSERT_TRUE(drawn) << n;
        ASSERT_EQ(pic.width, s->width) << n;
        ASSERT_EQ(pic.height, s->height) << n;
        ASSERT_EQ(pic.pixels.size(), static_cast<std::size_t>(s->width) * s->height) << n;
        EXPECT_EQ(pic.keyed, s->keyed) << n;
        int opaque = 0, clash = 0;
        for (std::uint32_t p : pic.pixels) {
            if (pic.keyed && p == kColourKeyRgb) continue;
            ++opaque;
            if (inKey565(p)) ++clash;
        }
        if (pic.keyed) {
            EXPECT_EQ(clash, 0) << n;
        }
        if (s->kind != ArtKind::Blank) {
            EXPECT_GT(opaque, 0) << n << " " << s->what;
        }
    }
}

TEST(PictureArt, DrawingIsDeterministic) {
    for (int n : {0, 280, 487, 924, 1017, 1613, 2084, 2125, 2406}) {
        Picture a, b;
        ASSERT_TRUE(drawArtPicture(n, a));
        ASSERT_TRUE(drawArtPicture(n, b));
        EXPECT_EQ(a.pixels, b.pixels) << n;
    }
}

// The eight colours differ from each other clearly in the middle of their idle bubble.
TEST(PictureArt, BubbleColoursAreDistinct) {
    std::uint32_t centre[8];
    for (int c = 0; c < 8; ++c) {
        Picture p;
        ASSERT_TRUE(drawArtPicture(280 + 21 * c, p));
        centre[c] = p.pixels[12 * 16 + 4];  // lower left of the body, away from mark and shine
    }
    for (int i = 0; i < 8; ++i)
        for (int j = i + 1; j < 8; ++j) {
            const int dr = int((centre[i] >> 16) & 255) - int((centre[j] >> 16) & 255);
            const int dg = int((centre[i] >> 8) & 255) - int((centre[j] >> 8) & 255);
            const int db = int(centre[i] & 255) - int(centre[j] & 255);
            EXPECT_GT(std::abs(dr) + std::abs(dg) + std::abs(db), 60) << i + 1 << " vs " << j + 1;
        }
}

}  // namespace
