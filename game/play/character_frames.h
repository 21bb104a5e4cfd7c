// The pictures of the characters beside the launcher, by character id and mood.
#pragma once
#include <cstdint>

struct CharacterPose {
    int picture;  // 0: nothing to draw
    int dx, dy;
};

// The pose of a character drawn as one picture (every character but 14) for mood `mood`, frame f,
// mood timer t; the once-through sequences of moods 5 and 6 advance the animation counter a.
CharacterPose characterPose(int character, int mood, int f, int t, std::int16_t& a);
// The first and last picture of a character's own range (its pictures on a field).
void characterPictureRange(int character, int& first, int& last);
