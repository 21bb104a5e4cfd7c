// The characters' pictures and voices, loaded and freed by character.
#pragma once
#include <cstdint>

// One inclusive range of picture numbers.
struct PictureRange {
    std::int16_t first, last;
};

// What one character needs on a field: its voice sounds and its picture ranges, in load order.
struct CharacterAssets {
    std::int16_t sounds[3];
    std::int16_t soundCount;
    PictureRange ranges[5];
    std::int16_t rangeCount;
};

inline constexpr int CHARACTER_COUNT = 16;
extern const CharacterAssets characterAssets[CHARACTER_COUNT];

// Stops the CD music, then loads the character's voices and pictures (0..15; any other value only
// stops the music).
void loadCharacterAssets(int character);
// Frees what loadCharacterAssets loaded. Character 0 stays for the whole run, so it is never freed.
void freeCharacterAssets(int character);
