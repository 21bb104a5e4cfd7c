// The per-player drawing: aim guide, launcher, character, loaded and next bubble, score, garbage icons,
// hurry-up count-down and rising garbage; it also runs the mood timer and the greying of a lost field.
#pragma once
#include <cstdint>

// The height at which the floating machine (character 14) was last drawn.
extern std::int16_t machineBobY;

void drawPlayerHud();
