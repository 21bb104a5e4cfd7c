// Where each character's pictures lie in the bank: which mood or piece every number shows. The
// per-player drawing picks these pictures by character and mood.
#pragma once

// Moods as the per-player drawing numbers them.
enum CharacterMood { kMoodNormal = 0, kMoodDanger, kMoodFewColours, kMoodAfterDrop, kMoodAfterGarbage,
                     kMoodLost, kMoodWon };

// What a part of a character's range shows.
enum class PartKind {
    Mood,       // a whole-body frame of a mood
    Halo,       // character 11's halo, drawn over its head
    Pebble,     // character 12's falling pebbles
    Body,       // character 14: machine body
    Side,       // character 14: side panels and arms
    Flame,      // character 14: jet flames
    Fall,       // character 14: falling and breaking body
    Spark,      // character 14: shock bands
    Wreck,      // character 14: wreck on the ground
    Explosion,  // character 14: explosion
};

struct CharacterPart {
    int first, last;
    PartKind kind;
    int mood;  // for PartKind::Mood
    int width, height;
    const char* what;
};

struct CharacterFrame {
    int character = -1;  // -1: no character picture
    int part = 0;        // index into the character's parts
    int index = 0;       // frame within the part
};

CharacterFrame characterFrameOf(int number);
const CharacterPart& characterPart(int character, int part);
int characterPartCount(int character);
