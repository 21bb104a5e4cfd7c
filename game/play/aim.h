// The computer's aiming and the mouse aim: two producers of input codes that stand in for keys.
#pragma once
#include <cstdint>

// The computer's aiming state, one entry per player.
extern std::int16_t aimPhase[2];  // 0 set-up, 1 sweep, 2 steer and fire
extern std::int16_t aimTarget[2];
extern std::int16_t testAngle[2];
extern std::int16_t candidateAngles[2][64];
extern std::int16_t candidateCount[2];
extern std::int32_t randomAim[2];
extern std::int16_t highestLandingY[2];
extern std::int16_t highestLandingAngle[2];
extern std::int16_t matchLandingY[2];
extern std::int16_t matchLandingAngle[2];

// A silent shot of the current player at `angle` from the shot's position: the pixel y where it
// stops, and 1 when the stop is next to `colour` or a star.
std::int32_t traceShot(std::int16_t angle, std::int16_t colour, std::int16_t& landingY);
// One frame of the computer's aim for the current player: 0, -5 or -4 (steer two steps), or 1 (fire).
std::int16_t updateCpuAim(std::int16_t level, std::int16_t round);
// Turns the mouse position into an absolute angle request for a player whose key set is the mouse.
void updateMouseAim(std::int16_t player);
