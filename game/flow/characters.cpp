/*
 * Loads and frees a character's voices and pictures from one table, indexed by character number.
 * Both functions walk the same row, so whatever a row lists is loaded and later released together.
 */
#include "flow/characters.h"

#include "platform/music.h"
#include "platform/pictures.h"
#include "platform/sound.h"

// Character 14 also carries the shared field effects 760..791 and 1714..1717; the last four lie in
// character 15's range too, so freeing either takes them from both.
const CharacterAssets characterAssets[CHARACTER_COUNT] = {
    {{13, 14, 27}, 3, {{1017, 1055}}, 1},
    {{28, 29, 30}, 3, {{1056, 1094}}, 1},
    {{31, 32}, 2, {{1095, 1129}}, 1},
    {{33, 34}, 2, {{1130, 1176}}, 1},
    {{35, 36}, 2, {{1177, 1213}}, 1},
    {{37, 38}, 2, {{1214, 1244}}, 1},
    {{39, 40}, 2, {{1245, 1285}}, 1},
    {{41, 42}, 2, {{1558, 1590}}, 1},
    {{43, 44}, 2, {{1328, 1357}}, 1},
    {{45, 46}, 2, {{1358, 1461}}, 1},
    {{47, 48}, 2, {{1462, 1505}}, 1},
    {{49, 50}, 2, {{1506, 1557}}, 1},
    {{57, 58}, 2, {{1286, 1327}}, 1},
    {{53, 54}, 2, {{1591, 1612}}, 1},
    {{55, 56, 19}, 3, {{1613, 1652}, {1726, 1740}, {2117, 2124}, {760, 791}, {1714, 1717}}, 5},
    {{51, 52}, 2, {{1665, 1725}}, 1},
};

// The music stops before the range check, so even an invalid number silences the CD.
void loadCharacterAssets(int character) {
    stopMusic(MusicChannel::Cd);
    if (character < 0 || character >= CHARACTER_COUNT) return;
    const CharacterAssets& a = characterAssets[character];
    // The count limits the loop, not the array size: a row with two voices leaves its third slot
    // 0, and sound 0 must not be loaded for it.
    for (int i = 0; i < a.soundCount; ++i) loadSound(a.sounds[i]);
    for (int i = 0; i < a.rangeCount; ++i) loadSprites(a.ranges[i].first, a.ranges[i].last);
}

void freeCharacterAssets(int character) {
    if (character <= 0 || character >= CHARACTER_COUNT) return;
    const CharacterAssets& a = characterAssets[character];
    for (int i = 0; i < a.soundCount; ++i) freeSound(a.sounds[i]);
    for (int i = 0; i < a.rangeCount; ++i) freeSprites(a.ranges[i].first, a.ranges[i].last);
}
