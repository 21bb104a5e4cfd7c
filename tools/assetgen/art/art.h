// The finished art of the picture bank: every picture the manifest gives to the art providers.
#pragma once
#include <string>

#include "../picture.h"

// Draws picture `number` at its manifest size; false for numbers the font provider draws.
bool drawArtPicture(int number, Picture& out);

// The edition's name ("2X" or "2"), written wherever a picture shows the game's name; "2X" unless
// assetgen is given another with --edition.
const std::string& editionName();
void setEditionName(const std::string& name);
