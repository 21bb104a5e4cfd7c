// The cell kinds: the values of a field's grid, of the launcher's bubbles, of the stage maps' bubbles
// and of a bubble object's kind.
#pragma once
#include <cstdint>

namespace CellKind {
enum : std::int16_t {
    Empty = 0,        // an empty cell; as an object's kind, a free slot
    FirstColour = 1,  // 1..8 the eight bubble colours: only these match and count as colours
    LastColour = 8,
    Star = 9,          // takes the colour it touches and erases every bubble of that colour
    Piercing = 10,     // removes the bubbles it touches; stops at the ceiling or a light still bubble
    Still = 11,        // never matches, never animates
    LightStill = 12,   // never matches; falls off a lowered ceiling near the bottom, never loses
    RandomColour = 13,  // in a stage map or a scripted colour: a random allowed colour
    Effect = 14,        // an object that belongs to no cell; in a field, never dropped nor counted
    Clock = 15,         // 15..21 the animated ornaments: never match, drop when they hang free
    Spinner = 16,
    Heart = 17,
    Rainbow = 18,
    Flower = 19,
    Lamp = 20,
    Moon = 21,
    FirstAnimated = Clock,
    LastAnimated = Moon,
    // Kinds 1 up to this one are the ones a field's colour flags record as present.
    LastCounted = Still,
};
}  // namespace CellKind

inline bool isColourKind(int kind) { return kind >= CellKind::FirstColour && kind <= CellKind::LastColour; }
inline bool isAnimatedKind(int kind) { return kind >= CellKind::FirstAnimated && kind <= CellKind::LastAnimated; }
