// The opening scene of the attract cycle: a character walks in, another hops across the screen.
#pragma once
#include <cstdint>

inline constexpr int OPENING_FRAMES = 190;

// The hopper: its centre, velocity and picture.
struct Hopper {
    std::int16_t x = 0, y = 0, vx = 0, vy = 0, p = 0;
};
// The hopper's change on frame i (20 and later): a scripted leap on the named frames, else gravity,
// the move and the landing.
void stepHopper(Hopper& h, int i);
// The standing walker's picture on frames 31..128, by the hopper's height after the frame before.
int standingWalkerPicture(int i, std::int16_t hopperY);
