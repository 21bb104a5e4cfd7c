// Drawing helpers for pictures: a Cairo canvas, DejaVu faces through FreeType, and the conversion of a
// canvas into a picture of the bank.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <string>

#include "picture.h"

inline constexpr double kPi = 3.14159265358979323846;

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    cairo_t* cr() const { return cr_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Opaque: composited over black. Keyed: pixels at least half covered become opaque (their own
    // colour), the rest transparent.
    Picture toPicture(bool keyed) const;

private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// A DejaVu face by file name ("DejaVuSans-Bold.ttf"); loaded once, kept for the run. Null when missing.
cairo_font_face_t* dejavu(const char* file);

struct Rgb {
    double r, g, b;
};
inline Rgb rgbOf(std::uint32_t rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

struct TextStyle {
    const char* face = "DejaVuSans-Bold.ttf";
    double size = 12;          // pixels
    Rgb top{1, 1, 1};          // fill, as a vertical gradient over the text's ink
    Rgb bottom{1, 1, 1};
    Rgb outline{0, 0, 0};
    double outlineWidth = 0;   // 0: none
    Rgb shadow{0, 0, 0};
    int shadowOffset = 0;      // 0: none; else a shadow this many pixels right and down
    bool antialias = true;
    bool hinted = false;       // the font's own hinting, for sharp small glyphs
};

// Draws UTF-8 text with its ink box centred on (cx, cy), moved to whole pixels.
void drawText(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& style);
// The text's ink width and height at a style's size.
void measureText(cairo_t* cr, const std::string& text, const TextStyle& style, double& width, double& height);
// A shaded ball: radial highlight from `light` to `dark`.
void drawBall(cairo_t* cr, double cx, double cy, double radius, Rgb light, Rgb dark);
