#include "platform/pictures.h"

#include "platform/startup.h"

// Until the bank is built: nothing loads and nothing draws.
int openPictureBank() { return 1; }
void closePictureBank() {}
void loadSprites(int, int) {}
void loadSprite(int index) { loadSprites(index, index); }
void freeSprite(int) {}
void freeSprites(int first, int last) {
    for (int i = first; i <= last; ++i) freeSprite(i);
}
bool spriteLoaded(int) { return false; }
host::Rect spriteRect(int) { return {}; }
void drawSprite(int, int, int) {}
void drawSpriteCentred(int, int, int) {}
void tileSprite(int) {}
void copySpriteRect(int, const host::Rect&, int, int) {}

std::string dataFilePath(const std::string& fileName, const std::string& subDirectory) {
    std::string path = programDir;
    if (!subDirectory.empty()) path += "/" + subDirectory;
    return path + "/" + fileName;
}
