#include "platform/pictures.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/display.h"
#include "platform/edition.h"
#include "platform/startup.h"

using host::DdResult;

// `sprites` and `pictureIndex` share their indices. `sprites` is emptied by closePictureBank while
// the index stays, so a valid index does not prove that its sprite slot exists.
std::vector<Sprite> sprites;
std::vector<PictureEntry> pictureIndex;
// Counts the records, including the end mark; it is 0 until openPictureBank has checked
// everything.
int pictureCount = 0;
std::size_t pictureBatchBytes = PICTURE_BATCH_BYTES;

namespace {

std::FILE* pictureFile = nullptr;
// Grows to the largest batch read so far and is used again by later ones.
std::vector<std::uint8_t> pictureReadBuffer;
int batchReads = 0;
std::vector<bool> warned;  // pictures already reported as unusable; the last entry: out of range

// A BMP's file header, the largest info header and a 256-colour table.
constexpr std::size_t kBmpHeadBytes = 14 + 124 + 1024;
// The furthest a picture's rows may start from its first byte.
constexpr std::uint32_t kMaxBmpGapBytes = 1u << 16;

// Puts the bytes together lowest first, at any alignment: 36 00 00 00 in hexadecimal gives 54.
std::uint32_t readU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The last record only marks where the last picture ends: with 3 records, indices 0 and 1 are
// pictures. With a count of 0 no index passes.
bool inRange(int index) { return index >= 0 && index < pictureCount - 1 && index < kPictureSlots; }

// One report per picture, whatever the reason, keeps a picture drawn every frame from flooding the
// log. Indices outside the slots share the last entry, so only the first of them is logged.
void warnOnce(int index, const char* what) {
    const std::size_t slot = (index >= 0 && index < kPictureSlots) ? static_cast<std::size_t>(index) : kPictureSlots;
    // Covers a call made before openPictureBank has sized the list.
    if (warned.size() < kPictureSlots + 1u) warned.assign(kPictureSlots + 1u, false);
    if (warned[slot]) return;
    warned[slot] = true;
    char text[80];
    std::snprintf(text, sizeof text, "picture %d %s", index, what);
    logTrace(text);
}

// Needs a record after `i` and rising offsets; otherwise the unsigned subtraction would wrap.
std::uint32_t pictureBytes(int i) { return pictureIndex[i + 1].offset - pictureIndex[i].offset; }

// Checks one stored BMP file against its record: the header, colour table and pixel rows all lie
// inside the picture's bytes, and the DIB has the record's size.
bool wellFormed(const std::uint8_t* bmp, std::size_t size, const PictureEntry& e, host::DibInfo* info = nullptr) {
    if (size < 54 || bmp[0] != 'B' || bmp[1] != 'M') return false;
    const std::uint32_t bitsAt = readU32(bmp + 10);
    if (bitsAt < 54 || bitsAt > size) return false;
    host::DibInfo d;
    if (!host::parseDibInfo(bmp + 14, bitsAt - 14, d, info != nullptr)) return false;
    if (d.width != e.width || (d.height < 0 ? -d.height : d.height) != e.height) return false;
    if (d.imageBytes() > size - bitsAt) return false;
    if (info) *info = std::move(d);
    return true;
}

// Undoes a half-opened bank, so inRange refuses every index afterwards, and returns 0 for
// openPictureBank to hand on.
int refuse(const std::string& path) {
    const std::string text = "Picture files are missing or damaged: " + path;
    logTrace(text.c_str());
    host::messageBox(mainWindow, text, kEdition.boxCaption);
    if (pictureFile) std::fclose(pictureFile);
    pictureFile = nullptr;
    pictureIndex.clear();
    pictureCount = 0;
    return 0;
}

// One read at the offset, of just these bytes: the bank is read at scattered places (every
// picture's header when it is opened), where a seek and a buffered read would cost two calls each.
bool readAt(std::uint32_t offset, std::uint8_t* into, std::size_t bytes) {
    if (!pictureFile) return false;
    const int fd = fileno(pictureFile);
    for (std::size_t done = 0; done < bytes;) {
        const ssize_t n = ::pread(fd, into + done, bytes - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void makeSprite(int j, const std::uint8_t* bmp) {
    Sprite& sp = sprites[j];
    const PictureEntry& e = pictureIndex[j];
    host::DibInfo info;
    // Run again on the bytes now read, this time also filling `info`, which the drawing below
    // needs. On failure the sprite stays unloaded.
    if (!directDraw || !wellFormed(bmp, pictureBytes(j), e, &info)) {
        warnOnce(j, "cannot be made");
        return;
    }
    host::SurfaceDesc desc;
    desc.caps = host::SurfaceCaps::DDSCAPS_OFFSCREENPLAIN | host::SurfaceCaps::DDSCAPS_SYSTEMMEMORY;
    desc.width = e.width;
    desc.height = e.height;
    if (directDraw->createSurface(desc, sp.surface) != DdResult::DD_OK) {
        warnOnce(j, "cannot be made");
        return;
    }
    sp.loaded = 1;
    sp.rect = host::Rect{0, 0, e.width, e.height};
    host::DeviceContext* dc = nullptr;
    if (sp.surface->getDC(dc) == DdResult::DD_OK) {
        const std::uint32_t bitsAt = readU32(bmp + 10);
        // Source and target have the same size, so nothing is scaled; the DIB's own colour table
        // gives the colours.
        dc->stretchDIBits(0, 0, e.width, e.height, 0, 0, e.width, e.height, bmp + bitsAt, pictureBytes(j) - bitsAt,
                          info, host::DIB_RGB_COLORS, host::SRCCOPY);
        // The surface cannot be blitted while its device context is held.
        sp.surface->releaseDC(dc);
    }
    sp.colourKey = e.colourKey;
    sp.keyed = e.keyed;
    if (sp.keyed) setSurfaceColourKey(sp.surface.get(), sp.colourKey);
}

// Reads pictures first..last in one read and makes the ones not loaded yet.
void readBatch(int first, int last) {
    const std::uint32_t start = pictureIndex[first].offset;
    // Offsets 100, 1100 and 2600 make pictures 0 and 1 one read of 2500 bytes, with picture 1 at
    // byte 1000 of the buffer.
    const std::size_t bytes = pictureIndex[last + 1].offset - start;
    std::vector<std::uint8_t> alone;
    std::uint8_t* buffer;
    if (bytes <= pictureBatchBytes) {
        if (pictureReadBuffer.size() < bytes) pictureReadBuffer.resize(bytes);
        buffer = pictureReadBuffer.data();
    } else {
        alone.resize(bytes);  // one picture larger than a batch is read on its own
        buffer = alone.data();
    }
    ++batchReads;
    // A failed read loses the whole batch, and is reported under the first picture's number only.
    if (!readAt(start, buffer, bytes)) {
        warnOnce(first, "cannot be read");
        return;
    }
    for (int j = first; j <= last; ++j) {
        // Loaded pictures inside the run are read with the rest but keep their surface.
        if (!sprites[j].loaded) makeSprite(j, buffer + (pictureIndex[j].offset - start));
    }
}

}  // namespace

int openPictureBank() {
    // Everything from an earlier opening is dropped first, so the bank can be opened again.
    sprites.clear();
    sprites.resize(MAX_PICTURES);
    warned.assign(kPictureSlots + 1u, false);
    pictureReadBuffer.clear();
    batchReads = 0;
    if (pictureFile) std::fclose(pictureFile);
    pictureFile = nullptr;
    pictureIndex.clear();
    pictureCount = 0;

    const std::string entryPath = dataFilePath("entry.dat", "");
    const std::string pictPath = dataFilePath("Pict.dat", "");
    std::FILE* entry = std::fopen(entryPath.c_str(), "rb");
    if (!entry) return refuse(entryPath);
    std::vector<std::uint8_t> raw;
    std::uint8_t chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, entry)) > 0;) {
        raw.insert(raw.end(), chunk, chunk + n);
        // Stops just past the largest table allowed; the size test below then refuses the file
        // without reading the rest.
        if (raw.size() > MAX_PICTURES * 16u) break;
    }
    std::fclose(entry);
    const std::size_t records = raw.size() / 16;
    // The smallest table is one picture and the end mark.
    if (raw.size() % 16 != 0 || records < 2 || records > MAX_PICTURES) return refuse(entryPath);
    pictureIndex.resize(records);
    for (std::size_t i = 0; i < records; ++i) {
        const std::uint8_t* r = &raw[16 * i];
        // Fields are put together from single bytes, lowest first: one of 32 bits, two of 16 and
        // two of 32.
        pictureIndex[i] = PictureEntry{readU32(r), static_cast<std::int16_t>(r[4] | (r[5] << 8)),
                                       static_cast<std::int16_t>(r[6] | (r[7] << 8)),
                                       static_cast<std::int32_t>(readU32(r + 8)), readU32(r + 12)};
    }

    pictureFile = std::fopen(pictPath.c_str(), "rb");
    if (!pictureFile) return refuse(pictPath);
    std::fseek(pictureFile, 0, SEEK_END);
    const long fileSize = std::ftell(pictureFile);
    if (fileSize < 0) return refuse(pictPath);
    // Every offset rises and lies inside the file before any size is worked out from two of them.
    for (std::size_t i = 0; i < records; ++i) {
        // An offset equal to the file size passes, but only the end mark can have it: any other
        // record needs a larger one after it.
        if (pictureIndex[i].offset > static_cast<unsigned long>(fileSize)) return refuse(pictPath);
        if (i + 1 < records && pictureIndex[i + 1].offset <= pictureIndex[i].offset) return refuse(pictPath);
    }
    std::vector<std::uint8_t> head;
    for (std::size_t i = 0; i + 1 < records; ++i) {
        const PictureEntry& e = pictureIndex[i];
        if (e.width <= 0 || e.height <= 0) return refuse(pictPath);
        const std::size_t size = pictureBytes(static_cast<int>(i));
        // The header and colour table are all that is needed to know the rows fit; a pixel offset past
        // them (a gap before the rows) is read only while it lies inside the picture and below the limit.
        head.resize(std::min<std::size_t>(size, kBmpHeadBytes));
        if (!readAt(e.offset, head.data(), head.size())) return refuse(pictPath);
        if (head.size() < 54) return refuse(pictPath);
        const std::uint32_t bitsAt = readU32(&head[10]);
        if (bitsAt > size || bitsAt > kMaxBmpGapBytes) return refuse(pictPath);
        // A head of 1162 bytes with its rows at byte 3000 is read again as 3000 bytes, because
        // wellFormed looks at everything before the rows.
        if (bitsAt > head.size()) {
            head.resize(bitsAt);
            if (!readAt(e.offset, head.data(), head.size())) return refuse(pictPath);
        }
        if (!wellFormed(head.data(), size, e)) return refuse(pictPath);
    }
    // Set last: until now inRange has refused every index.
    pictureCount = static_cast<int>(records);
    return 1;
}

void closePictureBank() {
    for (auto& sp : sprites) {
        sp.surface.reset();
        sp.loaded = 0;
    }
    sprites.clear();
    pictureReadBuffer.clear();
    // Clearing alone keeps the memory; this asks for it to be given back.
    pictureReadBuffer.shrink_to_fit();
}

// Gathers neighbouring pictures until the next one would pass the batch limit. With a limit of
// 1000 and sizes 400, 500 and 300, the first two are read together and the third in a second read.
// A picture above the limit becomes a batch of its own.
void loadSprites(int first, int last) {
    int batchStart = -1;
    std::size_t batchBytes = 0;
    for (int i = first; i <= last; ++i) {
        if (!inRange(i)) {
            warnOnce(i, "is out of range");
            // A batch must be one unbroken run of valid pictures, so an index out of range ends it
            // and is skipped.
            if (batchStart >= 0) readBatch(batchStart, i - 1);
            batchStart = -1;
            batchBytes = 0;
            continue;
        }
        const std::size_t size = pictureBytes(i);
        if (batchStart >= 0 && batchBytes + size > pictureBatchBytes) {
            readBatch(batchStart, i - 1);
            batchStart = -1;
            batchBytes = 0;
        }
        if (batchStart < 0) batchStart = i;
        batchBytes += size;
    }
    // The last run is still waiting when the loop ends.
    if (batchStart >= 0) readBatch(batchStart, last);
    if (resAll() != 0) logTrace("fail restore surface");
}

void loadSprite(int index) { loadSprites(index, index); }

void freeSprite(int index) {
    if (!inRange(index) || sprites.empty()) {
        warnOnce(index, "is out of range");
        return;
    }
    Sprite& sp = sprites[index];
    if (!sp.loaded) {
        warnOnce(index, "is not loaded");
        return;
    }
    sp.surface.reset();
    sp.bitmap.reset();
    // Lets a later loadSprites make the picture again.
    sp.loaded = 0;
}

void freeSprites(int first, int last) {
    for (int i = first; i <= last; ++i) freeSprite(i);
}

bool spriteLoaded(int index) { return inRange(index) && !sprites.empty() && sprites[index].loaded; }

// A picture that is not loaded gives an empty rectangle and, unlike in usableSprite, no log line.
host::Rect spriteRect(int index) { return spriteLoaded(index) ? sprites[index].rect : host::Rect{}; }

Sprite* usableSprite(int index) {
    if (!inRange(index) || sprites.empty()) {
        warnOnce(index, "is out of range");
        return nullptr;
    }
    if (!sprites[index].loaded || !sprites[index].surface) {
        warnOnce(index, "is not loaded");
        return nullptr;
    }
    return &sprites[index];
}

void drawSprite(int index, int x, int y) {
    Sprite* sp = usableSprite(index);
    if (!sp) return;
    // The sprite's rectangle starts at 0, 0, so its right and bottom are the width and height.
    const host::Rect dest{x, y, x + sp->rect.right, y + sp->rect.bottom};
    bltPicture(workSurface.get(), dest, sp->surface.get(), nullptr,
               sp->keyed ? host::BltFlags::DDBLT_KEYSRC : host::BltFlags::DDBLT_ROP);
}

void drawSpriteCentred(int index, int cx, int cy) {
    const host::Rect r = spriteRect(index);
    // Halves are rounded down: a picture 33 wide centred on 100 starts at 84. One not loaded has
    // an empty rectangle, and drawSprite then logs it and draws nothing.
    drawSprite(index, cx - r.right / 2, cy - r.bottom / 2);
}

void tileSprite(int index) {
    Sprite* sp = usableSprite(index);
    // A width or height of 0 would keep the loops below from advancing.
    if (!sp || sp->rect.right <= 0 || sp->rect.bottom <= 0) return;
    // The last row and column may reach past the screen: at width 200 on a 640 screen, x runs 0,
    // 200, 400, 600.
    for (int y = 0; y < screenRect.bottom; y += sp->rect.bottom) {
        for (int x = 0; x < screenRect.right; x += sp->rect.right) drawSprite(index, x, y);
    }
}

void copySpriteRect(int index, const host::Rect& source, int x, int y) {
    Sprite* sp = usableSprite(index);
    if (!sp) return;
    // Only the part of the window that lies on the picture is copied, at its place.
    host::Rect s{std::max(source.left, 0), std::max(source.top, 0), std::min(source.right, sp->rect.right),
                 std::min(source.bottom, sp->rect.bottom)};
    if (s.right <= s.left || s.bottom <= s.top) return;
    // Moves the target by what was cut off: a source starting at -10 and drawn at x = 50 lands at
    // 60.
    const int dx = x + (s.left - source.left), dy = y + (s.top - source.top);
    const host::Rect dest{dx, dy, dx + s.width(), dy + s.height()};
    // The colour key is not used, so a keyed picture is copied with its key colour visible.
    bltPicture(workSurface.get(), dest, sp->surface.get(), &s, host::BltFlags::DDBLT_ROP);
}

// Only builds the path; an empty subdirectory gives a file directly under `programDir`.
std::string dataFilePath(const std::string& fileName, const std::string& subDirectory) {
    std::string path = programDir;
    if (!subDirectory.empty()) path += "/" + subDirectory;
    return path + "/" + fileName;
}

// Counts reads since the bank was last opened, failed ones included.
int pictureBatchReads() { return batchReads; }
