// Our own pixel font: capitals, digits and marks designed cell by cell on a 5x7 grid, and the
// drawing of one glyph into a font picture (scaled by whole pixels, with a dark outline or a
// drop shadow so that it reads over any background).
#pragma once
#include <cstdint>

#include "picture.h"

inline constexpr int kPixelGlyphRows = 7;
inline constexpr int kPixelGlyphMaxWidth = 7;

struct PixelGlyph {
    int width = 5;
    bool ink[kPixelGlyphRows][kPixelGlyphMaxWidth] = {};
};

// The glyph of an ASCII code (small letters as capitals; unknown codes blank).
PixelGlyph pixelGlyph(int code);
// The glyph the game's fonts show: ':' a full stop, ';' an exclamation mark, '<' the rub-out
// arrow, '=' the points mark, '>' the end mark; every other code as pixelGlyph.
PixelGlyph gameFontGlyph(int code);

struct GlyphLook {
    int cellWidth, cellHeight;
    int left, top;        // the glyph's top-left in the cell
    int scaleX = 1, scaleY = 1;
    std::uint32_t fillTop, fillBottom;  // 0xRRGGBB
    bool outline = false;  // a one-pixel ring in `edge` around the ink
    std::uint32_t edge = 0;
    bool shadow = false;   // one pixel right and down of the ink (of the ring, with an outline)
    std::uint32_t shadowColour = 0;
};

// A keyed picture of the cell.
Picture renderPixelGlyph(const PixelGlyph& glyph, const GlyphLook& look);
