/*
 * Draws text and shaded balls with Cairo and turns the finished drawing into the pixels of a
 * picture. A caller makes a Canvas, draws through its context, and then calls toPicture, which
 * copies the surface and leaves the canvas usable. The text functions set their font from a
 * TextStyle inside a save and restore, so the context keeps its own settings. Faces come from one
 * cache that is shared by all canvases and lives as long as the program.
 */
#include "canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace {
constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";
}

// The surface must exist before the context made on it; the members are declared in that order. A
// new ARGB32 surface starts fully transparent, so what is never painted becomes the key in a keyed
// picture and black in an opaque one.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {}

// Gives up the two references taken in the constructor; copying is deleted, so they are released
// once.
Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

Picture Canvas::toPicture(bool keyed) const {
    // Finishes pending drawing before the memory is read directly.
    cairo_surface_flush(surface_);
    Picture p;
    p.width = width_;
    p.height = height_;
    p.keyed = keyed;
    p.pixels.resize(static_cast<std::size_t>(width_) * height_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    // Rows are found by the stride in bytes, which may be more than four times the width.
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t argb = row[x];
            const unsigned a = argb >> 24;
            unsigned r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;  // premultiplied
            std::uint32_t& out = p.pixels[static_cast<std::size_t>(y) * width_ + x];
            if (keyed) {
                // Below half coverage the pixel becomes the key. The test also keeps zero out of
                // the divisions below.
                if (a < 128) {
                    out = kColourKeyRgb;
                    continue;
                }
                // Undoes the premultiplication to get the colour back at full strength: alpha 128
                // with red 64 gives 64 * 255 / 128 = 127. The limit stops a quotient above 255
                // from spilling into the next channel.
                r = std::min(255u, r * 255 / a);
                g = std::min(255u, g * 255 / a);
                b = std::min(255u, b * 255 / a);
            }
            // In an opaque picture the premultiplied value is used as it stands, because it
            // already equals the colour laid over black.
            out = (r << 16) | (g << 8) | b;
        }
    }
    return p;
}

cairo_font_face_t* dejavu(const char* file) {
    static FT_Library library = nullptr;
    static std::map<std::string, cairo_font_face_t*> faces;
    auto it = faces.find(file);
    if (it != faces.end()) return it->second;
    if (!library && FT_Init_FreeType(&library) != 0) return nullptr;
    FT_Face face = nullptr;
    const std::string path = std::string(kFontDir) + file;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        std::fprintf(stderr, "assetgen: cannot open %s\n", path.c_str());
        // The failure is cached too, so a missing file is tried and reported once per name.
        faces[file] = nullptr;
        return nullptr;
    }
    // Cairo does not take over the FreeType face, which must outlive the Cairo one; neither is
    // released here.
    cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
    faces[file] = cf;
    return cf;
}

namespace {

// Changes the context's font, so callers save and restore around it. When the face is missing, the
// face already set on the context stays and text is still drawn.
void applyFont(cairo_t* cr, const TextStyle& style) {
    if (cairo_font_face_t* f = dejavu(style.face)) cairo_set_font_face(cr, f);
    cairo_set_font_size(cr, style.size);
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_antialias(o, style.antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    // Sharp small glyphs need the font's own hinting; smooth ones keep their true shapes.
    cairo_font_options_set_hint_style(o, style.hinted ? CAIRO_HINT_STYLE_FULL : CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(o, style.hinted ? CAIRO_HINT_METRICS_ON : CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
}

}  // namespace

// Measures the ink and not the advance, so spaces at the end add nothing. Outline and shadow are
// not included.
void measureText(cairo_t* cr, const std::string& text, const TextStyle& style, double& width, double& height) {
    cairo_save(cr);
    applyFont(cr, style);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    width = e.width;
    height = e.height;
    cairo_restore(cr);
}

void drawText(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& style) {
    cairo_save(cr);
    applyFont(cr, style);
    cairo_set_antialias(cr, style.antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // Cairo places text by its pen origin, so the bearing is taken off as well as half the ink.
    // With cx 16, ink width 20 and bearing 2 the origin is 4, and the ink runs from 6 to 26.
    const double x = std::round(cx - e.width / 2 - e.x_bearing);
    const double y = std::round(cy - e.height / 2 - e.y_bearing);
    // Drawn first so that it lies under the outline and the fill.
    if (style.shadowOffset) {
        cairo_set_source_rgb(cr, style.shadow.r, style.shadow.g, style.shadow.b);
        cairo_move_to(cr, x + style.shadowOffset, y + style.shadowOffset);
        cairo_show_text(cr, text.c_str());
    }
    // Showing the shadow text leaves a current point behind; the glyph path has to start clean.
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    if (style.outlineWidth > 0) {
        cairo_set_source_rgb(cr, style.outline.r, style.outline.g, style.outline.b);
        // A stroke is centred on the glyph's edge and the fill then covers its inner half, so the
        // width is doubled to leave outlineWidth visible outside.
        cairo_set_line_width(cr, style.outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    // The gradient spans the ink's own top and bottom, so short and tall texts both show the full
    // range from top to bottom colour.
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, y + e.y_bearing, 0, y + e.y_bearing + e.height);
    cairo_pattern_add_color_stop_rgb(fill, 0, style.top.r, style.top.g, style.top.b);
    cairo_pattern_add_color_stop_rgb(fill, 1, style.bottom.r, style.bottom.g, style.bottom.b);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    cairo_restore(cr);
}

// The white spot sits up and to the left, about half a radius from the centre, and its small
// circle stays inside the ball as the radial pattern needs. The arc would be joined by a line to
// an open path, so callers must not leave one.
void drawBall(cairo_t* cr, double cx, double cy, double radius, Rgb light, Rgb dark) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - radius * 0.35, cy - radius * 0.35, radius * 0.1, cx, cy, radius);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(p, 0.25, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}
