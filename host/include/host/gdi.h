// Stands in for GDI: device contexts on surfaces and memory bitmaps, stock brushes, pixels, DIB stretch.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "host/geometry.h"
#include "host/window.h"

namespace host {

// A colour as 0x00BBGGRR.
using ColorRef = std::uint32_t;
inline constexpr ColorRef CLR_INVALID = 0xFFFFFFFFu;
constexpr ColorRef rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<ColorRef>(r) | (static_cast<ColorRef>(g) << 8) | (static_cast<ColorRef>(b) << 16);
}

// The one conversion from a colour to a 5-6-5 pixel: every pixel write and every colour key goes
// through it, so a key always matches the pixels drawn in its colour.
constexpr std::uint16_t colorRefToRgb565(ColorRef c) {
    const unsigned r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    return static_cast<std::uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}
// The colour a 5-6-5 pixel shows (low bits filled from the high ones).
constexpr ColorRef rgb565ToColorRef(std::uint16_t p) {
    const unsigned r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
    return rgb(static_cast<std::uint8_t>((r << 3) | (r >> 2)), static_cast<std::uint8_t>((g << 2) | (g >> 4)),
               static_cast<std::uint8_t>((b << 3) | (b >> 2)));
}

// Stock brushes, with the platform's object numbers.
enum class StockBrush : int { WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3, BLACK_BRUSH = 4 };
ColorRef stockBrushColour(StockBrush brush);

inline constexpr std::uint32_t SRCCOPY = 0x00CC0020u;
inline constexpr std::uint32_t DIB_RGB_COLORS = 0;

// A block of RGB565 pixels that a device context draws into (a surface's memory or a bitmap).
struct PixelBuffer {
    std::uint16_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;  // in pixels
};

// A GDI bitmap: RGB565 pixels in memory.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint16_t> pixels;
};
using BitmapHandle = std::shared_ptr<Bitmap>;

// A device-independent bitmap's header and colour table, read from the bytes of a BITMAPINFO.
struct DibInfo {
    int width = 0;
    int height = 0;      // positive: bottom row first
    int bitCount = 0;    // 8 or 24
    std::vector<ColorRef> palette;
    std::size_t rowBytes() const { return ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4; }
    std::size_t imageBytes() const { return rowBytes() * static_cast<std::size_t>(height < 0 ? -height : height); }
};
// Reads a BITMAPINFO of `size` bytes. False unless it is an uncompressed 8- or 24-bit DIB whose header
// and colour table lie inside the bytes. Without `withPalette` the colour table is checked, not copied.
bool parseDibInfo(const std::uint8_t* info, std::size_t size, DibInfo& out, bool withPalette = true);

class DeviceContext {
public:
    // A context drawing into `target` (a surface's DC). A memory DC starts with no bitmap.
    explicit DeviceContext(PixelBuffer target = {}) : target_(target) {}

    bool fillRect(const Rect& rect, StockBrush brush);
    bool fillRect(const Rect& rect, ColorRef colour);
    // CLR_INVALID outside the drawing area.
    ColorRef getPixel(int x, int y) const;
    // Returns the colour actually set, or CLR_INVALID outside the drawing area.
    ColorRef setPixel(int x, int y, ColorRef colour);
    // Stretches the source rectangle (DIB coordinates, row 0 at the top) of a DIB onto the destination
    // rectangle. `bits` holds `bitsSize` bytes; a DIB whose rows do not fit is refused. Returns the
    // number of rows drawn, 0 on failure.
    int stretchDIBits(int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh, const std::uint8_t* bits,
                      std::size_t bitsSize, const DibInfo& info, std::uint32_t usage, std::uint32_t rop);
    // Stretches a rectangle of another DC onto this one (nearest pixel); a source rectangle outside the
    // source is refused.
    bool stretchBlt(int dx, int dy, int dw, int dh, const DeviceContext& source, int sx, int sy, int sw, int sh,
                    std::uint32_t rop);
    bool bitBlt(int dx, int dy, int w, int h, const DeviceContext& source, int sx, int sy, std::uint32_t rop) {
        return stretchBlt(dx, dy, w, h, source, sx, sy, w, h, rop);
    }
    // Memory DCs: selects a bitmap to draw into and returns the one selected before.
    BitmapHandle selectBitmap(BitmapHandle bitmap);
    int width() const { return target_.width; }
    int height() const { return target_.height; }
    const PixelBuffer& target() const { return target_; }
    // Whether anything was drawn through this context.
    bool drawnInto() const { return drawn_; }

private:
    PixelBuffer target_;
    BitmapHandle selected_;
    bool drawn_ = false;
};

// A memory DC compatible with `like` (or with the display when null).
std::unique_ptr<DeviceContext> createCompatibleDC(const DeviceContext* like);
// A black bitmap of the display's format; null for an empty or huge size.
BitmapHandle createCompatibleBitmap(const DeviceContext* like, int width, int height);

// The main window's own picture, the one it shows while GDI's surface is in front: a context over
// it (GetDC, BeginPaint), and its release (ReleaseDC, EndPaint), which shows the picture when
// something was drawn through the context. Null for a window that is not the main one.
DeviceContext* getWindowDC(WindowHandle window);
void releaseWindowDC(WindowHandle window, DeviceContext* dc);
// The same for a repaint: the window is valid again until the next expose.
DeviceContext* beginPaint(WindowHandle window);
void endPaint(WindowHandle window, DeviceContext* dc);

}  // namespace host
