// Round events of a player: the sound that plays some frames later.
#pragma once
#include <cstdint>

// Sound `sound` plays when player `player`'s frame counter has gone on `delay` frames; a later
// call for the same player replaces one that has not played yet.
void scheduleSound(std::int16_t player, std::int32_t delay, std::int16_t sound);
