/*
 * Decides from one setting string which frames are saved, and writes those as PNG files. The
 * constructor parses the setting into a directory and either a frame list or a step; offer asks
 * wants about the frame it is given and passes a match to writePng565. An empty directory is the
 * off state, so a setting without a usable colon disables capture.
 */
#include "capture.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace host::detail {

FrameCapture::FrameCapture(const std::string& setting) {
    // Splits at the last colon, so the directory may itself hold colons: a:b:120 gives directory
    // a:b and frame 120.
    const auto colon = setting.rfind(':');
    if (colon == std::string::npos || colon == 0) return;
    dir_ = setting.substr(0, colon);
    const std::string list = setting.substr(colon + 1);
    if (list.rfind("every", 0) == 0) {
        every_ = std::max(0ll, std::atoll(list.c_str() + 5));
        return;
    }
    std::stringstream in(list);
    for (std::string item; std::getline(in, item, ',');) {
        char* end = nullptr;
        const long long v = std::strtoll(item.c_str(), &end, 10);
        // An item counts only when all of it is a number, so 120,4x,400 keeps 120 and 400.
        if (end && *end == '\0' && !item.empty()) frames_.push_back(v);
    }
}

bool FrameCapture::wants(std::int64_t frame) const {
    if (dir_.empty()) return false;
    if (every_ > 0) return frame % every_ == 0;
    return std::find(frames_.begin(), frames_.end(), frame) != frames_.end();
}

void FrameCapture::offer(std::int64_t frame, const std::uint16_t* pixels, int width, int height) const {
    if (!wants(frame)) return;
    std::error_code ignored;
    std::filesystem::create_directories(dir_, ignored);
    char name[40];
    std::snprintf(name, sizeof name, "/frame-%06lld.png", static_cast<long long>(frame));
    if (!writePng565(dir_ + name, pixels, width, height)) {
        std::fprintf(stderr, "ZINDLE_CAPTURE: cannot write %s%s\n", dir_.c_str(), name);
    }
}

bool writePng565(const std::string& path, const std::uint16_t* pixels, int width, int height) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports a later error by jumping back here with a non-zero value, so this one branch
    // cleans up after failed setup and failed writes alike.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint16_t p = pixels[y * width + x];
            const unsigned r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
            // Repeats the top bits in the freed low bits so that full intensity reaches 255: red
            // 31 gives 248 | 7, where a plain shift would stop at 248.
            row[3 * x] = static_cast<png_byte>((r << 3) | (r >> 2));
            row[3 * x + 1] = static_cast<png_byte>((g << 2) | (g >> 4));
            row[3 * x + 2] = static_cast<png_byte>((b << 3) | (b >> 2));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered data, so a write error may show up only here.
    return std::fclose(f) == 0;
}

}  // namespace host::detail
