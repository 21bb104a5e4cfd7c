// Round events: the services the play engine uses from them.
#pragma once
#include <cstdint>

// A line of letters that fly in from below, one after another, centred on x with its line at y.
void spawnFlyInText(std::int16_t x, std::int16_t y, const char* text);
// Plays a sound `delay` frames later on the player's frame clock; a later call replaces an earlier one.
void scheduleSound(std::int16_t player, std::int32_t delay, std::int16_t sound);
