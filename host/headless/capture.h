// Frame capture for headless runs: ZINDLE_CAPTURE=<dir>:<list> writes PNG files of chosen frames.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace host::detail {

class FrameCapture {
public:
    // "<dir>:120,400" or "<dir>:every50"; an empty or malformed setting captures nothing.
    explicit FrameCapture(const std::string& setting);
    bool wants(std::int64_t frame) const;
    // Writes <dir>/frame-<n>.png when the frame is wanted.
    void offer(std::int64_t frame, const std::uint16_t* pixels, int width, int height) const;

private:
    std::string dir_;
    std::vector<std::int64_t> frames_;
    std::int64_t every_ = 0;
};

// Writes RGB565 pixels as an 8-bit RGB PNG file; false when it cannot be written.
bool writePng565(const std::string& path, const std::uint16_t* pixels, int width, int height);

}  // namespace host::detail
