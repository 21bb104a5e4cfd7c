#include "front_screen.h"

#include <algorithm>
#include <vector>

#include "backend.h"

namespace frontend {
namespace {

// The host sizes dialogs by the frame's height; a frame 16:10 wide holds the options dialog,
// which is wider than a 4:3 screen of its height, and is enlarged by whole multiples on the
// common desktops (twice on 1280x960 and 1920x1080).
constexpr int kWidth = 640, kHeight = 400;

const std::uint16_t* lastFrame = nullptr;

void present(const std::vector<std::uint16_t>& frame) { host::detail::backend().present(frame.data(), kWidth, kHeight); }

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

void showPlainScreen() {
    lastFrame = nullptr;
    present(std::vector<std::uint16_t>(kWidth * kHeight, 0));
}

}  // namespace frontend
