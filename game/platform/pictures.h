// The picture bank ("entry.dat" and "Pict.dat") and sprite drawing.
#pragma once

// Opens the picture bank; nonzero when the program may go on.
int openPictureBank();
void closePictureBank();
void loadSprite(int index);
void loadSprites(int first, int last);
void freeSprites(int first, int last);
void drawSprite(int index, int x, int y);
