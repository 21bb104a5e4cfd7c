#include "backend.h"

#include "settings.h"

namespace host::detail {
namespace {
std::unique_ptr<Backend>& instance() {
    static std::unique_ptr<Backend> b;
    return b;
}
}  // namespace

Backend& backend() {
    auto& b = instance();
    if (!b) b = settings().headless ? makeHeadlessBackend() : makeSdlBackend();
    return *b;
}

void resetBackend() { instance().reset(); }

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
