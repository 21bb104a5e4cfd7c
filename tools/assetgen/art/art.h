// The finished art of the picture bank: every picture the manifest gives to the art providers.
#pragma once
#include "../picture.h"

// Draws picture `number` at its manifest size; false for numbers the font provider draws.
bool drawArtPicture(int number, Picture& out);
