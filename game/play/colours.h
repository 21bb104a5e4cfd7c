// Colour choice: the next bubble, the presence and reach of the kinds in the field, allowed colours.
#pragma once
#include <cstdint>

// Draws colours with `draw` until `accept` takes one. A table or a map that can never give an
// acceptable colour must not hang the game, so after 256 refused draws the lowest acceptable colour
// 1..8 is taken (0 when there is none); both network machines still come out alike.
template <typename Draw, typename Accept>
std::int16_t redrawColour(Draw&& draw, Accept&& accept) {
    for (int tries = 0; tries < 256; ++tries) {
        const int c = draw();
        if (c >= 1 && c <= 8 && accept(c)) return static_cast<std::int16_t>(c);
    }
    for (int c = 1; c <= 8; ++c) {
        if (accept(c)) return static_cast<std::int16_t>(c);
    }
    return 0;
}

// The colour of the next bubble for the current player; counts one in `shotsFired`.
std::int16_t chooseNextColour();
// Single field: the number of colours 1..8 that border the space reachable from the bottom row.
std::int16_t computeReachableColours();
void clearVisited();
void floodReachable(std::int16_t col, std::int16_t row);
// The number of kinds 1..maxKind present in the current player's field.
int countPresentColours(int maxKind);
void clearColourPresence();
std::int16_t pickPresentColour();
// The largest row (0..12) holding a kind 1..11, or -1.
std::int16_t findLowestRow();
// A colour allowed by the loaded stage map, drawn from the shared table.
std::int16_t pickAllowedColour();
