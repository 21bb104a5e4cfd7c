// Placeholder pictures: every number that no finished picture covers gets a labelled box at the size
// the game's placements imply, so every screen can be run and read before its art exists.
#include <cstdio>
#include <algorithm>
#include <string>

#include "canvas.h"
#include "picture.h"

namespace {

struct SizeRange {
    int first, last;
    int width, height;
    bool keyed;
};

// Rough sizes by number range, from where the game draws them; the first matching range wins.
constexpr SizeRange kSizes[] = {
    {0, 1, 320, 240, false},       // opening picture, logo background
    {4, 4, 48, 48, true},          // the title's bouncing piece
    {5, 5, 160, 64, true},         // title caption, centred on the screen
    {7, 7, 192, 64, true},         // game over
    {8, 9, 32, 32, false},         // background tiles
    {10, 10, 16, 16, true},        // letter cursor
    {13, 13, 64, 32, true},        // the title's extra picture
    {14, 29, 208, 80, true},       // title animation
    {30, 30, 32, 32, false},       // background tile
    {139, 139, 8, 16, true},       // after-image of a popped bubble
    {263, 694, 16, 16, true},      // bubbles and their animations
    {695, 737, 32, 16, true},      // VS markers and counters
    {738, 738, 320, 240, false},
    {745, 745, 320, 160, true},
    {746, 753, 16, 16, true},
    {754, 755, 64, 64, true},
    {756, 756, 320, 560, false},   // the tall picture the VS CPU ending scrolls through
    {757, 757, 320, 240, false},
    {758, 758, 32, 32, false},     // background tile
    {759, 759, 320, 240, false},
    {792, 792, 192, 48, true},     // round caption
    {798, 798, 128, 56, true},     // field frame piece
    {843, 848, 128, 14, true},     // demo captions
    {922, 923, 80, 48, true},      // route marks
    {989, 1016, 64, 64, true},     // game over characters
    {1017, 2124, 64, 64, true},    // characters and cut-scenes
    {2125, 2240, 64, 60, false},   // animated tiles
    {2241, 2338, 64, 64, true},
    {2339, 2354, 32, 32, true},    // how-to-play pieces
    {2355, 2355, 32, 32, false},   // background tile
    {2356, 2388, 64, 64, true},    // opening scene
    {2404, 2404, 224, 64, true},   // logo
    {2405, 2428, 96, 32, true},
};

SizeRange sizeOf(int n) {
    for (const auto& r : kSizes) {
        if (n >= r.first && n <= r.last) return r;
    }
    return {n, n, 32, 32, true};
}

bool drawPlaceholder(int number, Picture& out) {
    if (number < 0 || number >= kPictureCount) return false;
    const SizeRange s = sizeOf(number);
    Canvas canvas(s.width, s.height);
    cairo_t* cr = canvas.cr();
    // A colour per hundred, so neighbours in a range look alike and ranges differ.
    const double hue = (number / 100 % 12) / 12.0;
    const Rgb base{0.35 + 0.3 * hue, 0.55 - 0.25 * hue, 0.65 - 0.2 * hue};
    cairo_set_source_rgb(cr, base.r, base.g, base.b);
    if (s.keyed && s.width >= 12 && s.height >= 12) {
        const double r = 4;
        cairo_new_sub_path(cr);
        cairo_arc(cr, s.width - r, r, r, -kPi / 2, 0);
        cairo_arc(cr, s.width - r, s.height - r, r, 0, kPi / 2);
        cairo_arc(cr, r, s.height - r, r, kPi / 2, kPi);
        cairo_arc(cr, r, r, r, kPi, 3 * kPi / 2);
        cairo_close_path(cr);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    } else {
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, 1);
        cairo_rectangle(cr, 0.5, 0.5, s.width - 1, s.height - 1);
        cairo_stroke(cr);
    }
    char label[16];
    std::snprintf(label, sizeof label, "%d", number);
    TextStyle style;
    style.face = "DejaVuSansCondensed-Bold.ttf";
    style.size = std::min(s.height * 0.7, 14.0);
    double w = 0, h = 0;
    measureText(cr, label, style, w, h);
    if (w > s.width - 2) style.size *= (s.width - 2) / w;
    style.shadowOffset = style.size >= 9 ? 1 : 0;
    drawText(cr, label, s.width / 2.0, s.height / 2.0, style);
    out = canvas.toPicture(s.keyed);
    return true;
}

const RegisterPictureProvider registered("placeholders", 0, drawPlaceholder);

}  // namespace
