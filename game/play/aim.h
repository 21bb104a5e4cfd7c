// The computer's aiming and the mouse aim.
#pragma once
#include <cstdint>

// Turns the mouse position into an absolute angle request for a player whose key set is the mouse.
void updateMouseAim(std::int16_t player);
