// The two-field shooter: the single-field rules plus the attacks sent to the other field and the
// garbage that rises into this one.
#pragma once
#include <cstdint>

// One frame of the current player's launcher and shot on two fields: 0, or 1 when the player has lost.
std::int16_t updateVsShooter();

// The number of attack bubbles a landing that removed n bubbles sends; `toggle` carries the odd half
// between landings and is updated.
int attackCount(int n, std::int16_t& toggle);
// Sends the attack bubbles of a landing that removed n bubbles, from the hit position (x, y).
void sendAttack(int n, std::int16_t x, std::int16_t y);
// Moves the current player's rising garbage up a row, sticking what meets the field; 1 when lost.
std::int16_t riseGarbage();
// Starts the current player's pending garbage rising from below the field.
void placePendingGarbage();
