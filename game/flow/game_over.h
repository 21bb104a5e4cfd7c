// The game over scene that closes every game, and the character between the two fields.
#pragma once
#include <cstdint>

extern std::int16_t centreAnimType;   // the idle animation being played, 0..5
extern std::int16_t centreAnimStart;  // players[0].frameCount at which it began

// 60 frames of the game over picture jolted by two falling pieces; nothing skips it.
void playGameOverScene();
// Draws the centre character for this frame with its top-left corner at (x, y).
void drawVsCentreCharacter(std::int16_t x, std::int16_t y);
// The picture the centre character shows this frame (the idle animation advances as it is drawn).
int vsCentreCharacterPicture();
