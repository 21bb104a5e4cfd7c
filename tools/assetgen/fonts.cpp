// The game's fonts: the 16-pixel font (81-123, 16x28 glyphs), the 8-pixel font (124-166, 8x16),
// the count-down digits (167-176), the small font (177-235, 8x9) and the 8x8 font sheet (6, codes
// 32-127). The text fonts and the sheet are our pixel font, drawn whole pixels at a time. The codes
// between '9' and 'A' carry the marks the game's texts use: ':' a full stop, ';' an exclamation
// mark, '<' the name entry's back mark, '=' a points mark, '>' its end mark.
#include <string>

#include "canvas.h"
#include "picture.h"
#include "pixel_font.h"

namespace {

// Pictures of the 16-pixel font are 16x28: the glyph (2x3 pixels a cell) stands on row 25, so that
// an 8-pixel text drawn 16 rows lower shares its base line and the name entry's cursor (28 rows
// lower) sits just under it.
Picture largeGlyph(int code) {
    GlyphLook look{16, 28, 3, 5, 2, 3, 0xFFF8A0, 0xFF8820};
    look.outline = true;
    look.edge = 0x301000;
    look.shadow = true;
    look.shadowColour = 0x100800;
    return renderPixelGlyph(gameFontGlyph(code), look);
}

// Pictures of the 8-pixel font are 8x16 with the glyph on rows 4..10, outlined: centred on the
// middle of the cell, and 16 rows down its lowest row is that of the 16-pixel font.
Picture mediumGlyph(int code) {
    GlyphLook look{8, 16, 1, 4, 1, 1, 0xFFFFFF, 0x90D8FF};
    look.outline = true;
    look.edge = 0x102048;
    return renderPixelGlyph(gameFontGlyph(code), look);
}

// The small font: 8x9, outlined, for the staff rolls over bright backgrounds.
Picture smallGlyph(int code) {
    GlyphLook look{8, 9, 1, 1, 1, 1, 0xFFFFFF, 0xD0E0FF};
    look.outline = true;
    look.edge = 0x202030;
    return renderPixelGlyph(gameFontGlyph(code), look);
}

// The after-image of a popped bubble (the 8-pixel font's '?' picture): a faint ring.
Picture afterImage() {
    Canvas canvas(8, 16);
    cairo_t* cr = canvas.cr();
    cairo_set_source_rgb(cr, 0.85, 0.95, 1.0);
    cairo_set_line_width(cr, 1.2);
    cairo_arc(cr, 4, 8, 3, 0, 2 * kPi);
    cairo_stroke(cr);
    return canvas.toPicture(true);
}

Picture countdownDigit(int digit) {
    TextStyle s;
    s.size = 40;
    s.top = rgbOf(0xFFF060);
    s.bottom = rgbOf(0xFF3010);
    s.outline = rgbOf(0x200808);
    s.outlineWidth = 2.5;
    Canvas canvas(32, 40);
    drawText(canvas.cr(), std::string(1, static_cast<char>('0' + digit)), 16, 20, s);
    return canvas.toPicture(true);
}

// The 8x8 sheet: plain ASCII glyphs with a drop shadow, 16 to a row from the space.
Picture fontSheet() {
    Picture sheet;
    sheet.width = 128;
    sheet.height = 48;
    sheet.keyed = true;
    sheet.pixels.assign(128 * 48, kColourKeyRgb);
    GlyphLook look{8, 8, 1, 0, 1, 1, 0xFFFFFF, 0xC8D4E8};
    look.shadow = true;
    look.shadowColour = 0x000000;
    for (int code = 33; code < 128; ++code) {
        const int g = code - 32;
        const Picture cell = renderPixelGlyph(pixelGlyph(code), look);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                sheet.pixels[static_cast<std::size_t>((g / 16) * 8 + y) * 128 + (g % 16) * 8 + x] = cell.pixels[y * 8 + x];
    }
    return sheet;
}

bool drawFontPicture(int n, Picture& out) {
    if (n == 6) {
        out = fontSheet();
    } else if (n >= 81 && n <= 123) {
        out = largeGlyph(n - 33);
    } else if (n == 139) {
        out = afterImage();
    } else if (n >= 124 && n <= 166) {
        out = mediumGlyph(n - 76);
    } else if (n >= 167 && n <= 176) {
        out = countdownDigit(n - 167);
    } else if (n >= 177 && n <= 235) {
        out = smallGlyph(n - 145);
    } else {
        return false;
    }
    return true;
}

const RegisterPictureProvider registered("fonts", 100, drawFontPicture);

}  // namespace
