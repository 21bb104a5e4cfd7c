#include "backend.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include <cstdio>
#include <string>

#include "settings.h"
#include "trace.h"

namespace host::detail {
namespace {
// Never destroyed at exit: exitProcess shuts the backend down itself, and a library that ends the
// process on its own (Xlib when the display goes away) must not run SDL's teardown against a dead
// display from a static destructor.
Backend* current = nullptr;
}  // namespace

Backend& backend() {
    if (!current) current = (settings().headless ? makeHeadlessBackend() : makeSdlBackend()).release();
    return *current;
}

void resetBackend() {
    delete current;
    current = nullptr;
}

void traceFrame(std::int64_t n, const std::uint16_t* pixels, int width, int height) {
    if (!traceRead()) return;
    char hash[32];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(frameHash(pixels, width, height)));
    trace("frame " + std::to_string(n) + " " + hash);
}

std::uint64_t frameHash(const std::uint16_t* pixels, int width, int height) {
    const int step = (width >= 640 && height >= 480) ? 2 : 1;
    const int columns = std::min(320, (width + step - 1) / step), rows = std::min(240, (height + step - 1) / step);
    std::uint64_t h = 0xcbf29ce484222325ull;
    const auto mix = [&h](std::uint64_t word) {
        h = (h ^ word) * 0x100000001b3ull;
        h ^= h >> 32;
    };
    for (int y = 0; y < rows; ++y) {
        const std::uint16_t* row = pixels + static_cast<std::ptrdiff_t>(y) * step * width;
        int x = 0;
        if constexpr (std::endian::native == std::endian::little) {
            // Whole words straight from memory, where the pixels' own order is the word's.
            for (; step == 1 && x + 4 <= columns; x += 4) {
                std::uint64_t word;
                std::memcpy(&word, row + x, 8);
                mix(word);
            }
            for (; step == 2 && x + 4 <= columns; x += 4) {
                std::uint64_t a, b;
                std::memcpy(&a, row + 2 * x, 8);
                std::memcpy(&b, row + 2 * x + 4, 8);
                const auto even = [](std::uint64_t w) { return (w & 0xFFFF) | ((w >> 16) & 0xFFFF0000u); };
                mix(even(a) | even(b) << 32);
            }
        }
        // Every other pixel, or the last pixels of a row: four pixels to a word, the first lowest.
        while (x < columns) {
            std::uint64_t word = 0;
            for (int i = 0; i < 4 && x < columns; ++i, ++x) word |= std::uint64_t{row[x * step]} << (16 * i);
            mix(word);
        }
    }
    return h;
}

}  // namespace host::detail
