/*
 * Decodes a PNG file through libpng's simplified API into packed 8-bit RGB, and reads single
 * pixels back out of it as 24-bit or 5-6-5 values.
 */
#include "support/image_file.h"

#include <png.h>

std::uint32_t RgbImage::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFFu;
    // Rows follow one another without padding: in a picture 10 wide, (2, 1) starts at byte (1 * 10
    // + 2) * 3 = 36.
    const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
}

std::uint16_t RgbImage::rgb565At(int x, int y) const {
    const std::uint32_t c = at(x, y);
    // Truncates, does not round: 0xFF8040 gives 31, 32 and 8, packed as 0xFC08. A point outside
    // the picture comes out as 0xFFFF, the same as white.
    return static_cast<std::uint16_t>((((c >> 16) & 0xFF) >> 3) << 11 | (((c >> 8) & 0xFF) >> 2) << 5 | (c & 0xFF) >> 3);
}

bool readPng(const std::string& path, RgbImage& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    // PNG_IMAGE_SIZE depends on the format, so this has to follow the assignment of image.format.
    out.rgb.assign(PNG_IMAGE_SIZE(image), 0);
    const bool ok = png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}
