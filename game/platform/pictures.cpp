#include "platform/pictures.h"

int openPictureBank() { return 1; }
void closePictureBank() {}
void loadSprite(int) {}
void loadSprites(int, int) {}
void freeSprites(int, int) {}
void drawSprite(int, int, int) {}
