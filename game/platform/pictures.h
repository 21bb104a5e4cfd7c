// The picture bank ("entry.dat" and "Pict.dat") and sprite drawing.
#pragma once
#include <cstdint>
#include <string>

#include "host/geometry.h"

inline constexpr int MAX_PICTURES = 2430;

// Opens the picture bank; nonzero when the program may go on.
int openPictureBank();
void closePictureBank();
void loadSprites(int first, int last);
void loadSprite(int index);
void freeSprite(int index);
void freeSprites(int first, int last);
bool spriteLoaded(int index);
// The size of a loaded picture (0 x 0 when it is not loaded).
host::Rect spriteRect(int index);
void drawSprite(int index, int x, int y);
void drawSpriteCentred(int index, int cx, int cy);
void tileSprite(int index);
// An opaque copy of a rectangle of a picture onto the work surface at (x, y).
void copySpriteRect(int index, const host::Rect& source, int x, int y);
// The path of a data file below the program directory ("" sub-directory for the directory itself).
std::string dataFilePath(const std::string& fileName, const std::string& subDirectory);
