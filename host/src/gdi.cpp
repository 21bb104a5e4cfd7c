#include "host/gdi.h"

#include <algorithm>
#include <cstring>

namespace host {
namespace {

// Puts the bytes together lowest first, so the result depends neither on the host's byte order nor
// on the alignment of p.
std::uint32_t readU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t readU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// A null pixel pointer counts as outside, so callers need no separate check for an empty target.
bool inside(const PixelBuffer& t, int x, int y) { return t.pixels && x >= 0 && y >= 0 && x < t.width && y < t.height; }

}  // namespace

ColorRef stockBrushColour(StockBrush brush) {
    switch (brush) {
    case StockBrush::WHITE_BRUSH: return rgb(255, 255, 255);
    case StockBrush::LTGRAY_BRUSH: return rgb(192, 192, 192);
    case StockBrush::GRAY_BRUSH: return rgb(128, 128, 128);
    case StockBrush::DKGRAY_BRUSH: return rgb(64, 64, 64);
    case StockBrush::BLACK_BRUSH: return rgb(0, 0, 0);
    }
    // A brush value not listed above comes out black.
    return rgb(0, 0, 0);
}

bool parseDibInfo(const std::uint8_t* info, std::size_t size, DibInfo& out, bool withPalette) {
    if (!info || size < 40) return false;
    const std::uint32_t headerSize = readU32(info);
    if (headerSize < 40 || headerSize > size) return false;
    const auto width = static_cast<std::int32_t>(readU32(info + 4));
    const auto height = static_cast<std::int32_t>(readU32(info + 8));
    const std::uint16_t planes = readU16(info + 12);
    const std::uint16_t bitCount = readU16(info + 14);
    const std::uint32_t compression = readU32(info + 16);
    std::uint32_t used = readU32(info + 32);
    if (planes != 1 || compression != 0 || (bitCount != 8 && bitCount != 24)) return false;
    if (width <= 0 || width > 16384 || height == 0 || height > 16384 || height < -16384) return false;
    DibInfo d;
    d.width = width;
    d.height = height;
    d.bitCount = bitCount;
    if (bitCount == 8) {
        if (used == 0) used = 256;
        if (used > 256) return false;
        if (headerSize + used * 4ull > size) return false;
        const std::uint8_t* table = info + headerSize;
        if (withPalette) {
            d.palette.reserve(used);
            for (std::uint32_t i = 0; i < used; ++i) {
                const std::uint8_t* q = table + 4 * i;  // blue, green, red, reserved
                d.palette.push_back(rgb(q[2], q[1], q[0]));
            }
        }
    }
    out = std::move(d);
    return true;
}

bool DeviceContext::fillRect(const Rect& rect, StockBrush brush) { return fillRect(rect, stockBrushColour(brush)); }

bool DeviceContext::fillRect(const Rect& rect, ColorRef colour) {
    if (!target_.pixels) return false;
    // Right and bottom are exclusive, so a rectangle from 0 to 10 covers pixels 0 to 9.
    const int l = std::max(0, rect.left), t = std::max(0, rect.top);
    const int r = std::min(target_.width, rect.right), b = std::min(target_.height, rect.bottom);
    const std::uint16_t p = colorRefToRgb565(colour);
    // max(l, r) keeps the range from running backwards. With a target 640 wide and a rectangle
    // from 700 to 800, l is 700 and r is 640, so the range is empty. Pitch counts pixels, not
    // bytes.
    for (int y = t; y < b; ++y) std::fill(target_.pixels + y * target_.pitch + l, target_.pixels + y * target_.pitch + std::max(l, r), p);
    // Set even when clipping left nothing to fill; the call still succeeds.
    drawn_ = true;
    return true;
}

ColorRef DeviceContext::getPixel(int x, int y) const {
    if (!inside(target_, x, y)) return CLR_INVALID;
    return rgb565ToColorRef(target_.pixels[y * target_.pitch + x]);
}

ColorRef DeviceContext::setPixel(int x, int y, ColorRef colour) {
    if (!inside(target_, x, y) || colour == CLR_INVALID) return CLR_INVALID;
    const std::uint16_t p = colorRefToRgb565(colour);
    target_.pixels[y * target_.pitch + x] = p;
    drawn_ = true;
    // Returns the colour as stored, which can differ from the one asked for because 565 keeps
    // fewer bits.
    return rgb565ToColorRef(p);
}

int DeviceContext::stretchDIBits(int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh,
                                 const std::uint8_t* bits, std::size_t bitsSize, const DibInfo& info,
                                 std::uint32_t usage, std::uint32_t) {
    if (!target_.pixels || !bits || usage != DIB_RGB_COLORS || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return 0;
    const int rows = info.height < 0 ? -info.height : info.height;
    if (sx < 0 || sy < 0 || sx + sw > info.width || sy + sh > rows) return 0;
    if (bitsSize < info.imageBytes()) return 0;
    const std::size_t rowBytes = info.rowBytes();
    // An 8-bit picture's colours in the surface's own format, once for the whole picture.
    std::uint16_t colours[256];
    if (info.bitCount == 8) {
        for (std::size_t i = 0; i < 256; ++i)
            colours[i] = colorRefToRgb565(i < info.palette.size() ? info.palette[i] : rgb(0, 0, 0));
    }
    // The columns that land on the surface.
    const int firstX = std::max(0, -dx), endX = std::min(dw, target_.width - dx);
    for (int y = 0; y < dh; ++y) {
        const int ty = dy + y;
        if (ty < 0 || ty >= target_.height) continue;
        const int srow = sy + static_cast<int>(static_cast<long long>(y) * sh / dh);
        const int stored = info.height > 0 ? rows - 1 - srow : srow;
        const std::uint8_t* line = bits + rowBytes * static_cast<std::size_t>(stored);
        std::uint16_t* out = target_.pixels + ty * target_.pitch;
        for (int x = firstX; x < endX; ++x) {
            const int scol = sw == dw ? sx + x : sx + static_cast<int>(static_cast<long long>(x) * sw / dw);
            if (info.bitCount == 8) {
                out[dx + x] = colours[line[scol]];
            } else {
                const std::uint8_t* q = line + 3 * scol;  // blue, green, red
                out[dx + x] = colorRefToRgb565(rgb(q[2], q[1], q[0]));
            }
        }
    }
    drawn_ = true;
    return sh;
}

bool DeviceContext::stretchBlt(int dx, int dy, int dw, int dh, const DeviceContext& source, int sx, int sy, int sw,
                               int sh, std::uint32_t) {
    const PixelBuffer& s = source.target_;
    if (!target_.pixels || !s.pixels || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return false;
    if (sx < 0 || sy < 0 || sx + sw > s.width || sy + sh > s.height) return false;
    // Copy the source first: a DC may be stretched onto itself.
    std::vector<std::uint16_t> copy(static_cast<std::size_t>(sw) * sh);
    // The copy is packed at sw pixels a row, without the source's pitch, so the loop below indexes
    // it by sw. Each pixel takes 2 bytes.
    for (int y = 0; y < sh; ++y) std::memcpy(&copy[static_cast<std::size_t>(y) * sw], s.pixels + (sy + y) * s.pitch + sx, sw * 2u);
    for (int y = 0; y < dh; ++y) {
        const int ty = dy + y;
        if (ty < 0 || ty >= target_.height) continue;
        const std::uint16_t* line = &copy[static_cast<std::size_t>(static_cast<long long>(y) * sh / dh) * sw];
        for (int x = 0; x < dw; ++x) {
            const int tx = dx + x;
            if (tx < 0 || tx >= target_.width) continue;
            target_.pixels[ty * target_.pitch + tx] = line[static_cast<long long>(x) * sw / dw];
        }
    }
    drawn_ = true;
    return true;
}

// target_ only borrows the bitmap's pixels, and selected_ holds the handle meanwhile. Pixel
// storage that is reallocated while selected would leave target_ dangling. A null handle empties
// the target, after which drawing calls fail.
BitmapHandle DeviceContext::selectBitmap(BitmapHandle bitmap) {
    BitmapHandle previous = selected_;
    selected_ = std::move(bitmap);
    if (selected_) {
        target_ = PixelBuffer{selected_->pixels.data(), selected_->width, selected_->height, selected_->width};
    } else {
        target_ = PixelBuffer{};
    }
    return previous;
}

std::unique_ptr<DeviceContext> createCompatibleDC(const DeviceContext*) { return std::make_unique<DeviceContext>(); }

BitmapHandle createCompatibleBitmap(const DeviceContext*, int width, int height) {
    // Sizes outside 1 to 16384 give a null handle, which callers must check for.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return nullptr;
    auto b = std::make_shared<Bitmap>();
    b->width = width;
    b->height = height;
    b->pixels.assign(static_cast<std::size_t>(width) * height, 0);
    return b;
}

}  // namespace host
