// Colour choice, ceiling and danger.
#pragma once
#include <cstdint>

// The colour of the next bubble for the current player; counts one in `shotsFired`.
std::int16_t chooseNextColour();
// The number of kinds 1..maxKind present in the current player's field.
int countPresentColours(int maxKind);
