#include "support/image_file.h"

#include <png.h>

#include <cstdio>
#include <fstream>
#include <iterator>

std::uint32_t RgbImage::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFFu;
    const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
}

std::uint16_t RgbImage::rgb565At(int x, int y) const {
    const std::uint32_t c = at(x, y);
    return static_cast<std::uint16_t>((((c >> 16) & 0xFF) >> 3) << 11 | (((c >> 8) & 0xFF) >> 2) << 5 | (c & 0xFF) >> 3);
}

bool readPng(const std::string& path, RgbImage& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgb.assign(PNG_IMAGE_SIZE(image), 0);
    const bool ok = png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

namespace {
std::uint32_t bigEndian32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
           static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}
}  // namespace

bool readXwd(const std::string& path, RgbImage& out) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 100) return false;
    // The header's 32-bit fields, by their place in the header.
    auto field = [&](int n) { return bigEndian32(b, static_cast<std::size_t>(n) * 4); };
    const std::uint32_t headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7),
                        bitsPerPixel = field(11), bytesPerLine = field(12), colours = field(19);
    if (bitsPerPixel != 32 && bitsPerPixel != 24) return false;
    const std::size_t start = headerSize + static_cast<std::size_t>(colours) * 12;
    if (start + static_cast<std::size_t>(bytesPerLine) * height > b.size()) return false;
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.rgb.assign(static_cast<std::size_t>(width) * height * 3, 0);
    const std::uint32_t step = bitsPerPixel / 8;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint8_t* p = &b[start + static_cast<std::size_t>(y) * bytesPerLine + x * step];
            // 0x00RRGGBB in the file's byte order.
            const std::uint32_t v = byteOrder == 0 ? (p[0] | p[1] << 8 | p[2] << 16)
                                                   : (step == 4 ? (p[1] << 16 | p[2] << 8 | p[3]) : (p[0] << 16 | p[1] << 8 | p[2]));
            std::uint8_t* o = &out.rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            o[0] = static_cast<std::uint8_t>(v >> 16);
            o[1] = static_cast<std::uint8_t>(v >> 8);
            o[2] = static_cast<std::uint8_t>(v);
        }
    }
    return true;
}
