// The picture manifest: every number of the picture bank, what it shows, its size, whether it is
// keyed and how many animation frames its range holds. The art providers draw from it and the
// tests hold the bank to it.
#pragma once
#include <vector>

// Which drawer makes a range. Fonts, the loading picture and the count-down digits belong to the
// font provider; every other kind is drawn by the art providers.
enum class ArtKind {
    Fonts,      // drawn by the font provider
    Blank,      // a number no screen draws: a small neutral blank
    Bubble,     // bubbles, stars, special kinds, effects
    Field,      // launcher, arrows, guide dots, field bottom, ceiling, hurry-up
    Character,  // the sixteen characters on the field, with their moods
    Centre,     // the VS centre character
    Screen,     // title, select, route, world map, round pictures, game over, endings
    Cutscene,   // cut-scene backgrounds and actors, the battleship
    Stage,      // stage backgrounds and stage frames
};

struct ManifestEntry {
    int first;
    int last;
    int width;
    int height;
    bool keyed;
    int frames;  // pictures of one animation in this range (1 for a still)
    const char* what;
    ArtKind kind;
};

// Every entry, in rising order; together they cover 0..kPictureCount-1 once each.
const std::vector<ManifestEntry>& pictureManifest();

// The entry that holds `number`, or nullptr.
const ManifestEntry* findManifestEntry(int number);

// Stage pictures that the stage maps name.
inline constexpr int kFirstStageBackground = 247;  // 247..258: twelve stage backgrounds
inline constexpr int kStageBackgroundCount = 12;
inline constexpr int kStageFrameWide = 259;        // layout 0: one wide field
inline constexpr int kStageFrameNarrow = 260;      // layout 1: one narrow field
inline constexpr int kStageFrameTwoFields = 261;   // layout 2 in VS: two fields
inline constexpr int kStageFramePuzzleSide = 262;  // layout 2 in puzzle: left field and side panel
