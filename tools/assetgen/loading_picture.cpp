// Picture 12, the loading picture: shown at start-up while the shared pictures and sounds load.
#include <cmath>

#include "art/art.h"
#include "canvas.h"
#include "picture.h"

namespace {

// Paints a 320x240 picture with cairo from back to front: a vertical gradient, 26 shaded balls, a
// translucent panel and two lines of text. A static registration object hands the function over
// during static initialisation, and a request for any number but 12 returns false with out
// untouched.
bool drawLoadingPicture(int n, Picture& out) {
    if (n != 12) return false;
    Canvas canvas(320, 240);
    cairo_t* cr = canvas.cr();
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 240);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.05, 0.08, 0.25);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.15, 0.35, 0.60);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);

    // Bubbles rising in the eight colours of the game, placed by a fixed rule so every build matches.
    const Rgb light[8] = {rgbOf(0xFF6060), rgbOf(0x60A0FF), rgbOf(0x70E070), rgbOf(0xFFE060),
                          rgbOf(0xC070FF), rgbOf(0xFFA040), rgbOf(0x60E0E0), rgbOf(0xE0E0E0)};
    const Rgb dark[8] = {rgbOf(0x801010), rgbOf(0x102080), rgbOf(0x106010), rgbOf(0x806000),
                         rgbOf(0x401070), rgbOf(0x803000), rgbOf(0x106060), rgbOf(0x505060)};
    for (int i = 0; i < 26; ++i) {
        const double x = std::fmod(i * 97.0 + 13, 320.0);
        double y = std::fmod(i * 61.0 + 29, 240.0);
        // Radii run from 6 to 14, so centres at 70 or less, or 170 or more, reach no further than
        // 84 and 156, the panel's edges. For i = 1, y is 90 and moves to 190; for i = 2, 151 wraps
        // round to 11.
        if (y > 70 && y < 170) y = std::fmod(y + 100, 240.0);  // keep the caption band clear
        const double r = 6 + (i * 7) % 9;
        drawBall(cr, x, y, r, light[i % 8], dark[i % 8]);
    }

    // Painted over the balls but under the text, so only the background is dimmed.
    cairo_set_source_rgba(cr, 0, 0, 0.1, 0.55);
    cairo_rectangle(cr, 0, 84, 320, 72);
    cairo_fill(cr);

    TextStyle title;
    title.size = 40;
    title.top = rgbOf(0xFFFFFF);
    title.bottom = rgbOf(0x70C8FF);
    title.outline = rgbOf(0x081838);
    title.outlineWidth = 2.5;
    drawText(cr, "ZINDLE " + editionName(), 160, 110, title);

    TextStyle line;
    line.face = "DejaVuSansMono-Bold.ttf";
    line.size = 12;
    line.top = rgbOf(0xFFF0A0);
    line.bottom = rgbOf(0xFFB040);
    line.shadowOffset = 1;
    drawText(cr, "LOADING . . .", 160, 142, line);
    out = canvas.toPicture(false);
    return true;
}

const RegisterPictureProvider registered("loading picture", 100, drawLoadingPicture);

}  // namespace
