// The picture bank: "entry.dat" (one 16-byte record per picture plus an end record) and "Pict.dat"
// (the pictures as BMP files back to back), every number 0..2428 drawn by the highest-priority
// provider that knows it.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "generator.h"
#include "picture.h"

namespace {

// Truncates each channel to its top bits and does not round, so neighbouring colours can share one
// value. For example 0xFF8040 gives red 31, green 32 and blue 8, which pack to 0xFC08.
std::uint16_t to565(std::uint32_t rgb) {
    return static_cast<std::uint16_t>((((rgb >> 16) & 0xFF) >> 3) << 11 | (((rgb >> 8) & 0xFF) >> 2) << 5 |
                                      ((rgb & 0xFF) >> 3));
}
// Widens by repeating the top bits in the low ones, so 0 stays 0 and a full channel becomes 0xFF.
// Passing the result to to565 gives p back unchanged.
std::uint32_t from565(std::uint16_t p) {
    const unsigned r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
    return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

// Little-endian. Only the low 16 bits of v are written; anything above them is dropped.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// On the display every colour becomes 5-6-5: an opaque pixel that would land on the key's value
// would vanish, so it is moved one green step away.
void keepOffTheKey(Picture& p) {
    // Without a key no colour is transparent, so every pixel may stay as it is.
    if (!p.keyed) return;
    const std::uint16_t key = to565(kColourKeyRgb);
    for (auto& px : p.pixels) {
        // A pixel that is exactly the key is meant to be transparent and is left alone; only other
        // colours that shrink to the same 16 bits are moved.
        if (px == kColourKeyRgb || to565(px) != key) continue;
        // Red and blue are kept and green is set to 4, which is 1 in six bits. That differs from
        // the key as long as the key's own six-bit green is not 1.
        px = (px & 0xFF00FF) | 0x000400;
    }
}

// A bottom-up BMP file: 8-bit with a colour table when the picture has at most 256 colours (in
// order of first appearance), else 24-bit.
std::vector<std::uint8_t> encodeBmp(const Picture& p) {
    std::vector<std::uint32_t> palette;
    std::map<std::uint32_t, std::uint8_t> slot;
    for (auto px : p.pixels) {
        if (slot.count(px)) continue;
        // Tested before the insertion, so exactly 256 colours still fit and a slot number never
        // exceeds 255. The 257th colour empties the palette, and an empty palette is the sign for
        // 24-bit from here on.
        if (palette.size() == 256) {
            palette.clear();
            break;
        }
        slot[px] = static_cast<std::uint8_t>(palette.size());
        palette.push_back(px);
    }
    const bool indexed = !palette.empty();
    const int bits = indexed ? 8 : 24;
    // BMP rows are padded to a multiple of four bytes. A width of 10 takes 12 bytes at 8 bits and
    // 32 bytes at 24 bits.
    const std::uint32_t rowBytes = ((p.width * bits + 31) / 32) * 4;
    const std::uint32_t tableBytes = indexed ? 4 * static_cast<std::uint32_t>(palette.size()) : 0;
    // The pixels start after the 14-byte file header, the 40-byte info header and the colour
    // table; with three colours that is 14 + 40 + 12 = 66.
    const std::uint32_t bitsAt = 14 + 40 + tableBytes;
    const std::uint32_t fileSize = bitsAt + rowBytes * p.height;
    std::vector<std::uint8_t> out;
    out.reserve(fileSize);
    out.push_back('B');
    out.push_back('M');
    put32(out, fileSize);
    put32(out, 0);
    put32(out, bitsAt);
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(p.width));
    // A positive height declares the rows to be stored bottom first, which the pixel loop below
    // has to match.
    put32(out, static_cast<std::uint32_t>(p.height));
    put16(out, 1);
    put16(out, static_cast<std::uint32_t>(bits));
    put32(out, 0);  // uncompressed
    put32(out, rowBytes * p.height);
    put32(out, 2835);
    put32(out, 2835);
    put32(out, indexed ? static_cast<std::uint32_t>(palette.size()) : 0);
    put32(out, 0);
    // Table entries are blue, green, red and a zero byte, in the order that slot numbered them.
    for (auto c : palette) {
        out.push_back(c & 0xFF);
        out.push_back((c >> 8) & 0xFF);
        out.push_back((c >> 16) & 0xFF);
        out.push_back(0);
    }
    for (int y = p.height - 1; y >= 0; --y) {
        // Padding is counted from the start of this row, since the headers before it need not end
        // on a multiple of four.
        const std::size_t start = out.size();
        for (int x = 0; x < p.width; ++x) {
            const std::uint32_t c = p.pixels[static_cast<std::size_t>(y) * p.width + x];
            if (indexed) {
                out.push_back(slot[c]);
            } else {
                out.push_back(c & 0xFF);
                out.push_back((c >> 8) & 0xFF);
                out.push_back((c >> 16) & 0xFF);
            }
        }
        while (out.size() - start < rowBytes) out.push_back(0);
    }
    return out;
}

// Asks the providers from the highest priority down; the first that accepts the number decides the
// outcome. A malformed picture ends the search with a failure, so a broken provider is reported
// and not hidden by a lower one.
bool drawPicture(int number, Picture& out) {
    // A copy, so the sort leaves the registered list in its own order; providers of equal priority
    // keep that order.
    auto list = pictureProviders();
    std::stable_sort(list.begin(), list.end(),
                     [](const PictureProviderEntry& a, const PictureProviderEntry& b) { return a.priority > b.priority; });
    for (const auto& provider : list) {
        // A new picture for each provider, so nothing a refusing provider wrote reaches the next
        // one.
        Picture p;
        if (!provider.draw(number, p)) continue;
        if (p.width <= 0 || p.height <= 0 || p.pixels.size() != static_cast<std::size_t>(p.width) * p.height) {
            std::fprintf(stderr, "assetgen: provider %s drew a malformed picture %d\n", provider.name, number);
            return false;
        }
        out = std::move(p);
        return true;
    }
    std::fprintf(stderr, "assetgen: no provider draws picture %d\n", number);
    return false;
}

// Builds both files in memory and writes them only once every picture has been drawn, so a number
// that cannot be drawn leaves the files on disk untouched.
bool writeBank(const GeneratorOptions& options) {
    std::vector<std::uint8_t> entries, data;
    for (int n = 0; n < kPictureCount; ++n) {
        Picture p;
        if (!drawPicture(n, p)) return false;
        // The test bank keeps each picture's size and keyed flag and replaces only its pixels.
        if (options.testBank) {
            const std::uint32_t flat = testBankColour(n);
            std::fill(p.pixels.begin(), p.pixels.end(), flat);
        }
        // Runs after the flat fill, so that a test colour is checked against the key as well.
        keepOffTheKey(p);
        // The offset has to be taken before this picture's bytes are appended to data.
        put32(entries, static_cast<std::uint32_t>(data.size()));
        put16(entries, static_cast<std::uint32_t>(p.width));
        put16(entries, static_cast<std::uint32_t>(p.height));
        put32(entries, p.keyed ? 1 : 0);
        // COLORREF order 0x00BBGGRR.
        put32(entries, ((kColourKeyRgb & 0xFF) << 16) | (kColourKeyRgb & 0xFF00) | ((kColourKeyRgb >> 16) & 0xFF));
        const auto bmp = encodeBmp(p);
        data.insert(data.end(), bmp.begin(), bmp.end());
    }
    // Its offset is the total size of the data, so the length of any picture, the last included,
    // is the next record's offset less its own.
    put32(entries, static_cast<std::uint32_t>(data.size()));  // the end record
    put16(entries, 0);
    put16(entries, 0);
    put32(entries, 0);
    put32(entries, 0);
    // Writes beside the target and renames, so a write that fails halfway leaves the earlier file
    // in place.
    const auto write = [&](const char* name, const std::vector<std::uint8_t>& bytes) {
        const std::string path = options.outDir + "/" + name;
        const std::string temp = path + ".tmp";
        std::FILE* f = std::fopen(temp.c_str(), "wb");
        if (!f) return false;
        const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        // The close comes first in the test so that the file is closed even after a short write,
        // and its result counts because buffered bytes may only fail then.
        if (std::fclose(f) != 0 || !ok) return false;
        return std::rename(temp.c_str(), path.c_str()) == 0;
    };
    // The pictures go first; if they cannot be written, the index is not replaced.
    return write("Pict.dat", data) && write("entry.dat", entries);
}

const RegisterGenerator registered("pictures", 10, writeBank);

}  // namespace

// Consecutive numbers get consecutive 5-6-5 values, and from565 loses nothing, so reducing the
// colour to 16 bits again gives kTestBankBase565 + number.
std::uint32_t testBankColour(int number) { return from565(static_cast<std::uint16_t>(kTestBankBase565 + number)); }
