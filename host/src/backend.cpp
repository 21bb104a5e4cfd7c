#include "backend.h"

#include "settings.h"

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

std::uint64_t frameHash(const std::uint16_t* pixels, int width, int height) {
    const int step = (width >= 640 && height >= 480) ? 2 : 1;
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (int y = 0; y < 240 && y * step < height; ++y) {
        for (int x = 0; x < 320 && x * step < width; ++x) {
            const std::uint16_t p = pixels[(y * step) * width + x * step];
            h = (h ^ (p & 0xFF)) * 0x100000001b3ull;
            h = (h ^ (p >> 8)) * 0x100000001b3ull;
        }
    }
    return h;
}

}  // namespace host::detail
