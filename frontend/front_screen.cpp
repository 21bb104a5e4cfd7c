#include "front_screen.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "backend.h"

namespace frontend {
namespace {

// The host sizes dialogs by the frame's height; a frame 9:5 wide leaves room beside
// the options dialog, which is wider than a 4:3 screen of its height.
constexpr int kWidth = 720, kHeight = 400;

const std::uint16_t* lastFrame = nullptr;

void present(const std::vector<std::uint16_t>& frame) { host::detail::backend().present(frame.data(), kWidth, kHeight); }

std::uint32_t le(const std::vector<unsigned char>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + i];
    return v;
}

}  // namespace

void showVideoFrame(host::MciDeviceId video) {
    int w = 0, h = 0;
    const std::uint16_t* pixels = nullptr;
    if (!host::mciVideoFrame(video, w, h, pixels) || pixels == lastFrame) return;
    lastFrame = pixels;
    // The largest whole stretch that fits, nearest neighbour, centred.
    const int scale = std::max(1, std::min(kWidth / w, kHeight / h));
    const int ox = (kWidth - w * scale) / 2, oy = (kHeight - h * scale) / 2;
    std::vector<std::uint16_t> frame(kWidth * kHeight, 0);
    for (int y = 0; y < h * scale && oy + y < kHeight; ++y)
        for (int x = 0; x < w * scale && ox + x < kWidth; ++x)
            frame[(oy + y) * kWidth + ox + x] = pixels[(y / scale) * w + x / scale];
    present(frame);
}

bool showPicture(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
    const std::uint32_t offset = le(b, 10, 4), headerSize = le(b, 14, 4);
    const int w = static_cast<int>(le(b, 18, 4)), h = static_cast<int>(le(b, 22, 4));
    const std::uint32_t bits = le(b, 28, 2), used = le(b, 46, 4) & 0xFFFF;
    const std::uint32_t colours = used ? used : 256;
    const std::size_t stride = (static_cast<std::size_t>(w) + 3) & ~std::size_t{3};
    if (bits != 8 || w <= 0 || h <= 0 || w > 4096 || h > 4096 || colours > 256 ||
        14 + headerSize + colours * 4 > b.size() || offset + stride * h > b.size())
        return false;
    std::vector<std::uint16_t> palette(256, 0);
    for (std::uint32_t i = 0; i < colours; ++i) {
        const std::size_t at = 14 + headerSize + i * 4;
        palette[i] = static_cast<std::uint16_t>((b[at + 2] >> 3) << 11 | (b[at + 1] >> 2) << 5 | (b[at] >> 3));
    }
    // Stretched over the whole frame: the dialog's picture control shows the frame at the
    // picture's own proportions again.
    std::vector<std::uint16_t> frame(kWidth * kHeight, 0);
    for (int y = 0; y < kHeight; ++y) {
        const int sy = h - 1 - y * h / kHeight;  // rows are stored bottom up
        for (int x = 0; x < kWidth; ++x) frame[y * kWidth + x] = palette[b[offset + sy * stride + x * w / kWidth]];
    }
    present(frame);
    return true;
}

}  // namespace frontend
