// Shared drawing kit of the art providers: a Cairo canvas that turns into a bank picture, the fixed
// palette, shaded shapes and lettering in DejaVu.
#pragma once
#include <cairo.h>

#include <cstdint>

#include "../picture.h"
#include "manifest.h"

namespace art {

// The palette: every colour the art uses comes from here, in three shades (light, base, dark).
struct Shades {
    std::uint32_t light, base, dark;
};

inline constexpr std::uint32_t kInk = 0x1A1420;      // outlines
inline constexpr std::uint32_t kWhite = 0xF4F4EC;
inline constexpr std::uint32_t kBlack = 0x08080C;
inline constexpr Shades kGrey{0xC8C8D0, 0x8C8C98, 0x50505C};
inline constexpr Shades kSky{0xA8D8F8, 0x68A8E0, 0x3870B0};
inline constexpr Shades kNight{0x384878, 0x202C58, 0x101838};
inline constexpr Shades kGrass{0x9CE070, 0x58B040, 0x2C7028};
inline constexpr Shades kEarth{0xD8B080, 0xA87848, 0x684428};
inline constexpr Shades kGold{0xFFE890, 0xF0C030, 0xA07810};
inline constexpr Shades kWood{0xD09058, 0x986030, 0x603818};
inline constexpr Shades kStone{0xB0B0B8, 0x787888, 0x484858};
inline constexpr Shades kRose{0xFFC0D0, 0xF07898, 0xA84060};
inline constexpr Shades kSea{0x78D0E0, 0x3890B8, 0x1C5478};
inline constexpr Shades kMetal{0xD8E0E8, 0x98A4B4, 0x5C6878};

// The eight bubble colours, told apart by hue and lightness and by the inner mark of each.
const Shades& bubbleShades(int colour);  // colour 1..8

// A picture being drawn: an ARGB surface, transparent or filled.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    cairo_t* cr() const { return cr_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Pixels with alpha below one half become the colour key; opaque pixels never fall into the key's
    // RGB565 value. An unkeyed picture is flattened onto black.
    void toPicture(bool keyed, Picture& out) const;

private:
    cairo_surface_t* surface_;
    cairo_t* cr_;
    int width_, height_;
};

void setColour(cairo_t* cr, std::uint32_t rgb, double alpha = 1.0);
// Fills the current path with a top-to-bottom gradient of the shades and strokes it in ink.
void fillShaded(cairo_t* cr, const Shades& s, double y0, double y1, double outline = 1.0);
void fillFlat(cairo_t* cr, std::uint32_t rgb, double outline = 1.0);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A shiny ball: radial light from the upper left, ink outline.
void ball(cairo_t* cr, double cx, double cy, double r, const Shades& s, double outline = 1.0);
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn = 0.0);
// A heart path of half-width s centred on (cx, cy).
void heart(cairo_t* cr, double cx, double cy, double s);

enum class Align { Left, Centre, Right };
// Lettering in DejaVu Sans Bold with an ink outline; y is the baseline.
void text(cairo_t* cr, const char* s, double x, double y, double size, std::uint32_t fill,
          Align align = Align::Left, double outline = 2.0, std::uint32_t outlineColour = kInk);
// Lettering that fits inside a box, centred, shrinking the size until it fits.
void textInBox(cairo_t* cr, const char* s, double x, double y, double w, double h, std::uint32_t fill,
               double outline = 2.0, double maxSize = 0.0);

// A small hash for deterministic variation between pictures.
std::uint32_t mix(std::uint32_t a, std::uint32_t b = 0);
double unit(std::uint32_t a, std::uint32_t b = 0);  // 0..1

// The inner mark of a bubble colour (1..8), of about 2s across, centred on (cx, cy).
void colourMark(cairo_t* cr, int colour, double cx, double cy, double s);

// A neutral blank of the entry's size: transparent when keyed, else a dark flat.
void drawBlank(const ManifestEntry& entry, Picture& out);

}  // namespace art
