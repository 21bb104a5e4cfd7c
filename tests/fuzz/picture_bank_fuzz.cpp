// The picture bank: the input holds both files, "entry.dat" first (its length in the first two
// bytes, little-endian), then "Pict.dat". A bank that opens is loaded whole, in one range and in
// ranges of its own, drawn, tiled, copied from, and freed.
#include <cstdint>

#include "fuzz_support.h"
#include "platform/display.h"
#include "platform/pictures.h"
#include "platform/startup.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUp();
    programDir = fuzz::bin();
    return initDirectDraw(0) == 1 ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    std::size_t entryBytes = data[0] | data[1] << 8;
    data += 2, size -= 2;
    if (entryBytes > size) entryBytes = size;
    fuzz::writeFile(fuzz::bin() + "/entry.dat", data, entryBytes);
    fuzz::writeFile(fuzz::bin() + "/Pict.dat", data + entryBytes, size - entryBytes);
    // Small batches, so that the batch splits and the lone large picture are reached too.
    pictureBatchBytes = 64 + entryBytes % 4096;
    if (openPictureBank()) {
        const int last = pictureCount - 2;
        loadSprites(0, last / 2);
        loadSprites(-3, last + 3);
        for (int n = -1; n <= last + 1; ++n) {
            drawSprite(n, n * 7 % 300 - 20, n * 13 % 220 - 20);
            drawSpriteCentred(n, 160, 120);
            copySpriteRect(n, host::Rect{-2, 1, 9, 40}, 3, 4);
        }
        tileSprite(last);
        freeSprites(0, last / 3);
        loadSprite(0);
        freeSprites(-1, last + 1);
    }
    closePictureBank();
    pictureBatchBytes = PICTURE_BATCH_BYTES;
    return 0;
}
