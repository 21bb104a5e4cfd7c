// The drawing kit: canvas, palette and lettering shared by every art provider.
#include "art_common.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <mutex>

namespace art {

namespace {

// Slot i holds colour i + 1, so reordering the rows would renumber the colours for every caller of
// bubbleShades.
constexpr Shades kBubbleColours[8] = {
    {0xFF9C8C, 0xE83828, 0x901810},  // 1 red: triangle
    {0x90B8FF, 0x2C64E8, 0x143488},  // 2 blue: diamond
    {0xFFF4A0, 0xF8D020, 0xA08000},  // 3 yellow: dot
    {0xA8F090, 0x38B838, 0x186818},  // 4 green: cross
    {0xE0A8FF, 0x9840D8, 0x582080},  // 5 purple: ring
    {0xFFC890, 0xF88820, 0xA04C08},  // 6 orange: two bars
    {0xB0F4FF, 0x40C8E8, 0x18788C},  // 7 cyan: saltire
    {0xFFFFFF, 0xD8D8E4, 0x8C8CA0},  // 8 white: square
};

// Shared by all lettering, filled in once by fontFace and then kept for the rest of the process,
// since the FreeType face needs its library to stay alive.
FT_Library gFreeType = nullptr;
cairo_font_face_t* gFace = nullptr;
std::once_flag gFontOnce;

cairo_font_face_t* fontFace() {
    // The first caller loads the font and any later one gets the same face, even when several
    // threads ask at once.
    std::call_once(gFontOnce, [] {
        FT_Face face = nullptr;
        // The face is only opened if the library started; a failure of either step ends in the toy
        // font, so lettering still works but its shapes and widths may differ.
        if (FT_Init_FreeType(&gFreeType) == 0 &&
            FT_New_Face(gFreeType, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 0, &face) == 0) {
            gFace = cairo_ft_font_face_create_for_ft_face(face, 0);
        } else {
            std::fprintf(stderr, "assetgen: DejaVu Sans Bold not found, lettering falls back\n");
            gFace = cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        }
    });
    return gFace;
}

// Face, size and options belong to the graphics state, which the lettering functions restore after
// use, so they must be set again for each measurement and each drawing.
void useFont(cairo_t* cr, double size) {
    cairo_set_font_face(cr, fontFace());
    cairo_set_font_size(cr, size);
    // Hinting off so that glyph outlines do not depend on the FreeType build's defaults.
    cairo_font_options_t* opts = cairo_font_options_create();
    cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
    // With metric hinting off, text widths are not rounded to whole pixels and follow the size
    // smoothly, which the shrinking loop in textInBox relies on for its small steps.
    cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, opts);
    cairo_font_options_destroy(opts);
}

}  // namespace

// The mask keeps the index within the eight rows for any number: 1 gives slot 0, 8 gives slot 7,
// and 9 wraps to slot 0 again.
const Shades& bubbleShades(int colour) { return kBubbleColours[(colour - 1) & 7]; }

Canvas::Canvas(int width, int height) : width_(width), height_(height) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cr_ = cairo_create(surface_);
    // The clear operator makes the whole surface transparent. It must be set back to OVER
    // afterwards, or each later shape would erase instead of paint.
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::toPicture(bool keyed, Picture& out) const {
    // Pending drawing has to reach the pixel memory before it is read directly.
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    out.width = width_;
    out.height = height_;
    out.keyed = keyed;
    out.pixels.assign(static_cast<std::size_t>(width_) * height_, 0);
    for (int y = 0; y < height_; ++y) {
        // The stride counts bytes and may exceed width * 4, so it is applied to the byte pointer
        // before the cast. Each ARGB32 pixel is a native 32-bit word, so the shifts below work on
        // either byte order.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t p = row[x];
            const unsigned a = p >> 24;
            unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            std::uint32_t rgb;
            if (keyed) {
                // This test also guards the divisions below, because the pixels that get past it
                // have alpha of at least 128. With alpha 200, a stored 100 becomes 100 * 255 / 200
                // = 127.
                if (a < 128) {
                    out.pixels[static_cast<std::size_t>(y) * width_ + x] = kColourKeyRgb;
                    continue;
                }
                // Un-premultiply the edge pixels so that outlines keep their colour.
                r = std::min(255u, r * 255 / a);
                g = std::min(255u, g * 255 / a);
                b = std::min(255u, b * 255 / a);
            }
            // Premultiplied over black is the plain value for an unkeyed picture.
            if ((r >> 3) == 31 && (g >> 2) == 0 && (b >> 3) == 31) g = 4;  // stay clear of the key
            // Full magenta arrives here as 0xFF04FF: a green of 4 is the smallest value that is
            // still nonzero once reduced to six bits.
            rgb = (r << 16) | (g << 8) | b;
            out.pixels[static_cast<std::size_t>(y) * width_ + x] = rgb;
        }
    }
}

void setColour(cairo_t* cr, std::uint32_t rgb, double alpha) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                          alpha);
}

static void addStop(cairo_pattern_t* p, double at, std::uint32_t rgb) {
    cairo_pattern_add_color_stop_rgb(p, at, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                                     (rgb & 0xFF) / 255.0);
}

// y0 and y1 are in the current user space, so a shape drawn after a translate passes its local
// bounds. The path is used up either way. The ink line is centred on the edge, so half its width
// covers the fill; an outline of 0 leaves it out.
void fillShaded(cairo_t* cr, const Shades& s, double y0, double y1, double outline) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    addStop(p, 0.0, s.light);
    addStop(p, 0.45, s.base);
    addStop(p, 1.0, s.dark);
    cairo_set_source(cr, p);
    if (outline > 0) {
        cairo_fill_preserve(cr);
        setColour(cr, kInk);
        cairo_set_line_width(cr, outline);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
    cairo_pattern_destroy(p);
}

void fillFlat(cairo_t* cr, std::uint32_t rgb, double outline) {
    setColour(cr, rgb);
    if (outline > 0) {
        cairo_fill_preserve(cr);
        setColour(cr, kInk);
        cairo_set_line_width(cr, outline);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

// Only adds to the path: the caller fills it, and anything still in the path is filled along with
// it. The radius is limited to half the shorter side, so a box 16 by 5 with radius 4 gets corners
// of 2.5.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min(r, std::min(w, h) / 2);
    // Without a new sub-path, cairo would draw a line from the current point to the first arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void ball(cairo_t* cr, double cx, double cy, double r, const Shades& s, double outline) {
    // The small light circle is shifted up and left by about 0.53 r, and with its own radius of
    // 0.1 r it still lies inside the ball, so the gradient covers the whole disc.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r);
    addStop(p, 0.0, s.light);
    addStop(p, 0.55, s.base);
    addStop(p, 1.0, s.dark);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    if (outline > 0) {
        setColour(cr, kInk);
        cairo_set_line_width(cr, outline);
        cairo_stroke(cr);
    } else {
        // Drops the path kept by the fill, so both branches leave the context with an empty one.
        cairo_new_path(cr);
    }
}

// Builds the path only. The corners alternate between outer and inner radius, starting with a tip
// pointing straight up when turn is 0; five points give ten corners 36 degrees apart.
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
    cairo_new_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        const double a = turn - M_PI / 2 + i * M_PI / points;
        const double r = (i % 2 == 0) ? outer : inner;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void heart(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    // Starts at the lower tip, runs up the left lobe to the notch at cy - 0.45 s, and comes back
    // down the mirrored right lobe.
    cairo_move_to(cr, cx, cy + s);
    cairo_curve_to(cr, cx - s * 1.6, cy - s * 0.1, cx - s * 0.8, cy - s * 1.3, cx, cy - s * 0.45);
    cairo_curve_to(cr, cx + s * 0.8, cy - s * 1.3, cx + s * 1.6, cy - s * 0.1, cx, cy + s);
    cairo_close_path(cr);
}

void text(cairo_t* cr, const char* s, double x, double y, double size, std::uint32_t fill, Align align,
          double outline, std::uint32_t outlineColour) {
    cairo_save(cr);
    useFont(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, s, &ext);
    double left = x;
    // Alignment uses the advance width: with x = 100 and an advance of 40 the text starts at 80
    // when centred and at 60 when right-aligned.
    if (align == Align::Centre) left = x - ext.x_advance / 2;
    if (align == Align::Right) left = x - ext.x_advance;
    cairo_new_path(cr);
    cairo_move_to(cr, left, y);
    cairo_text_path(cr, s);
    if (outline > 0) {
        setColour(cr, outlineColour);
        cairo_set_line_width(cr, outline);
        // The stroke goes first so that the fill covers its inner half; an outline of 2 therefore
        // shows as 1 outside the letter and does not thin the strokes.
        cairo_stroke_preserve(cr);
    }
    setColour(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

void textInBox(cairo_t* cr, const char* s, double x, double y, double w, double h, std::uint32_t fill,
               double outline, double maxSize) {
    // Without a maximum the search starts at 0.8 of the box height, so 14.4 for a height of 18,
    // and goes down by 0.5. It gives up at 5 or just below, where a long text may still overrun
    // the box.
    double size = maxSize > 0 ? maxSize : h * 0.8;
    cairo_text_extents_t ext;
    for (;;) {
        cairo_save(cr);
        useFont(cr, size);
        cairo_text_extents(cr, s, &ext);
        cairo_restore(cr);
        if ((ext.width + outline <= w && ext.height + outline <= h) || size <= 5) break;
        size -= 0.5;
    }
    // Centres the visible ink, not the advance box. The bearings lead from the pen position to the
    // ink's upper left corner, so subtracting them gives the pen position: height 18 with ink 10
    // high and y_bearing -10 puts the baseline at 4 + 10 = 14.
    const double bx = x + (w - ext.width) / 2 - ext.x_bearing;
    const double by = y + (h - ext.height) / 2 - ext.y_bearing;
    text(cr, s, bx, by, size, fill, Align::Left, outline);
}

// All arithmetic is unsigned and wraps, so the result depends on the two inputs alone. Changing a
// constant would change every pose and variation seeded from it.
std::uint32_t mix(std::uint32_t a, std::uint32_t b) {
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// Keeps the low 24 bits and divides by 2 to the 24th, so 0 is possible but 1 is not reached.
double unit(std::uint32_t a, std::uint32_t b) { return (mix(a, b) & 0xFFFFFF) / double(0x1000000); }

void drawBlank(const ManifestEntry& entry, Picture& out) {
    Canvas c(entry.width, entry.height);
    // A keyed canvas is left untouched: its alpha of 0 turns into the colour key in toPicture.
    if (!entry.keyed) {
        setColour(c.cr(), kNight.dark);
        cairo_paint(c.cr());
    }
    c.toPicture(entry.keyed, out);
}

}  // namespace art
