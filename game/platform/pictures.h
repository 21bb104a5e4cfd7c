// The picture bank ("entry.dat" and "Pict.dat") and sprite drawing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/ddraw.h"
#include "host/gdi.h"
#include "host/geometry.h"

inline constexpr int MAX_PICTURES = 2430;
// Picture slots that can hold a picture: numbers 0..2428 (the last record only ends the data).
inline constexpr int kPictureSlots = MAX_PICTURES - 1;
inline constexpr std::size_t PICTURE_BATCH_BYTES = 0x2000000;

// One record of "entry.dat".
struct PictureEntry {
    std::uint32_t offset;
    std::int16_t width;
    std::int16_t height;
    std::int32_t keyed;
    std::uint32_t colourKey;
};

struct Sprite {
    std::int32_t loaded = 0;
    host::Rect rect;
    std::unique_ptr<host::Surface> surface;
    host::BitmapHandle bitmap;  // never filled by the bank
    std::uint32_t colourKey = 0;
    std::int32_t keyed = 0;
};

extern std::vector<Sprite> sprites;  // MAX_PICTURES slots once the bank is open
extern std::vector<PictureEntry> pictureIndex;
extern int pictureCount;
// The most bytes one read of "Pict.dat" takes (a parameter so tests can use a small bank).
extern std::size_t pictureBatchBytes;

// Opens and checks the picture bank; 0 (after telling the player) when it is missing or damaged.
int openPictureBank();
void closePictureBank();
void loadSprites(int first, int last);
void loadSprite(int index);
void freeSprite(int index);
void freeSprites(int first, int last);
bool spriteLoaded(int index);
// The size of a loaded picture (0 x 0 when it is not loaded).
host::Rect spriteRect(int index);
// The slot of a loaded picture, or null (traced once per picture) for an unloaded or out-of-range one.
Sprite* usableSprite(int index);
void drawSprite(int index, int x, int y);
void drawSpriteCentred(int index, int cx, int cy);
void tileSprite(int index);
// An opaque copy of a rectangle of a picture onto the work surface at (x, y).
void copySpriteRect(int index, const host::Rect& source, int x, int y);
// The path of a data file below the program directory ("" sub-directory for the directory itself).
std::string dataFilePath(const std::string& fileName, const std::string& subDirectory);
// Reads of "Pict.dat" made by loadSprites so far.
int pictureBatchReads();
