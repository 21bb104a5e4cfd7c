// The launcher and the shot: the launch velocity and the flight in quarter steps that every simulated
// shot follows (the shooters, the computer's trial shots, the aim guide), and the single-field shooter.
#pragma once
#include <cstdint>

#include "play/match.h"

extern const std::int16_t shotSineTable[33];

// The velocity of a shot fired at `angle` (1..61, 31 straight up), in 1/256 pixel a frame.
void launchVelocity(std::int16_t angle, std::int32_t& vx, std::int32_t& vy);

// A shot in flight: centre and velocity in 1/256 pixel, between two walls.
struct ShotFlight {
    std::int32_t x, y, vx, vy;
    std::int32_t leftWall, rightWall;
};
// One quarter step: moves a quarter of the velocity and mirrors at the walls. Returns the number of
// bounces (0..2); the pixel position after the step is written to px, py.
int flightQuarterStep(ShotFlight& shot, std::int16_t& px, std::int16_t& py);

// Turns the current player's launcher by its input code; codes 4 and 5 are rewritten in place.
void turnLauncher();

// One frame of the current player's launcher and shot on a single field: 0, 1 lost, 2 cleared.
// Fires the loaded bubble when the player asks or 180 frames have passed since the last landing,
// then turns the launcher; false while a clear or a miss is being shown (the shot stays still).
bool fireAndTurnLauncher();
// A piercing shot removes the bubbles it touches at (x, y); false while it flies on, true once it
// stops (nothing more touched, or a kind-12 bubble), with its looped sound stopped.
bool pierceBubbles(std::int16_t x, std::int16_t y, ShotContact& contact);
// One quarter step of the current player's shot, with a wall sound per bounce; the pixel position
// reached comes back in (x, y).
void moveShotQuarter(ShotFlight& shot, std::int16_t& x, std::int16_t& y);
std::int16_t updatePuzzleShooter();

// Puts the landing cell of a shot that hit at pixel (x, y) into `landCol`, `landRow`: the hit cell, else
// the cell of the last free position, else the first free neighbour of the hit cell. 0 when all of
// them are taken (the bubble then falls away).
int snapLandingCell(std::int16_t x, std::int16_t y);
