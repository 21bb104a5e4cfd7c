// The game's fonts: the 16-pixel font (81-123), the 8-pixel font (124-166, 8x16 glyphs), the
// count-down digits (167-176), the small font (177-235) and the 8x8 font sheet (6, codes 32-127).
// The codes between '9' and 'A' carry the marks the game's texts use: ':' a full stop, ';' an
// exclamation mark, '<' the name entry's back mark, '=' a points mark, '>' its end mark.
#include <string>

#include "canvas.h"
#include "picture.h"

namespace {

// What a font shows for a character code.
std::string shownText(int code) {
    switch (code) {
    case ':': return ".";
    case ';': return "!";
    case '<': return "\xE2\x86\x90";  // a left arrow: rub out the last letter
    case '=': return "pts";
    case '>': return "\xE2\x86\xB5";  // a return arrow: end the entry
    default: return std::string(1, static_cast<char>(code));
    }
}

Picture glyph(int code, int width, int height, TextStyle style) {
    Canvas canvas(width, height);
    std::string text = shownText(code);
    double w = 0, h = 0;
    measureText(canvas.cr(), text, style, w, h);
    const double room = width - 2 * style.outlineWidth - style.shadowOffset;
    if (w > room && w > 0) style.size *= room / w;  // the points mark is squeezed into its cell
    if (code != ' ') drawText(canvas.cr(), text, width / 2.0 - style.shadowOffset / 2.0, height / 2.0, style);
    return canvas.toPicture(true);
}

TextStyle largeStyle() {
    TextStyle s;
    s.size = 15;
    s.top = rgbOf(0xFFF8A0);
    s.bottom = rgbOf(0xFF8820);
    s.outline = rgbOf(0x301000);
    s.outlineWidth = 1.2;
    return s;
}

TextStyle mediumStyle() {
    TextStyle s;
    s.face = "DejaVuSansMono-Bold.ttf";
    s.size = 12;
    s.top = rgbOf(0xFFFFFF);
    s.bottom = rgbOf(0x90D8FF);
    s.outline = rgbOf(0x102048);
    s.outlineWidth = 1;
    return s;
}

TextStyle smallStyle() {
    TextStyle s;
    s.face = "DejaVuSansMono-Bold.ttf";
    s.size = 10;
    s.hinted = true;
    s.top = rgbOf(0xFFFFFF);
    s.bottom = rgbOf(0xD0E0FF);
    s.shadow = rgbOf(0x202030);
    s.shadowOffset = 1;
    return s;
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

Picture fontSheet() {
    Canvas canvas(128, 48);
    TextStyle s;
    s.face = "DejaVuSansMono-Bold.ttf";
    s.size = 10;
    s.hinted = true;
    s.shadowOffset = 1;
    s.shadow = rgbOf(0x000000);
    for (int code = 33; code < 127; ++code) {
        const int g = code - 32;
        drawText(canvas.cr(), std::string(1, static_cast<char>(code)), (g % 16) * 8 + 3.5, (g / 16) * 8 + 3.5, s);
    }
    return canvas.toPicture(true);
}

bool drawFontPicture(int n, Picture& out) {
    if (n == 6) {
        out = fontSheet();
    } else if (n >= 81 && n <= 123) {
        out = glyph(n - 33, 16, 16, largeStyle());
    } else if (n == 139) {
        out = afterImage();
    } else if (n >= 124 && n <= 166) {
        out = glyph(n - 76, 8, 16, mediumStyle());
    } else if (n >= 167 && n <= 176) {
        out = countdownDigit(n - 167);
    } else if (n >= 177 && n <= 235) {
        out = glyph(n - 145, 8, 8, smallStyle());
    } else {
        return false;
    }
    return true;
}

const RegisterPictureProvider registered("fonts", 100, drawFontPicture);

}  // namespace
