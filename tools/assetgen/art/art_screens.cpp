// The screens' pictures: opening, logo and title, select screens, route and world maps, round
// pictures, game over, ranking, how-to-play, endings.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "art.h"
#include "art_common.h"
#include "art_parts.h"
#include "creature.h"

namespace art {

// Declared outside the unnamed namespace so that it keeps external linkage. ending and
// drawScreenPicture call it first, as a backdrop, and draw their figures and lettering over it.
void drawScene(cairo_t* cr, int scene);

namespace {

// Fills the whole surface, not just the first h rows: cairo extends a gradient's end colours
// beyond its ends, so rows below h take the bottom colour. logoStrip relies on this, passing 100
// for a taller strip and covering the rest itself. Colours are 0xRRGGBB, split into channels from
// 0 to 1.
void paintGradient(cairo_t* cr, double h, std::uint32_t top, std::uint32_t bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(p, 0, ((top >> 16) & 255) / 255.0, ((top >> 8) & 255) / 255.0, (top & 255) / 255.0);
    cairo_pattern_add_color_stop_rgb(p, 1, ((bottom >> 16) & 255) / 255.0, ((bottom >> 8) & 255) / 255.0,
                                     (bottom & 255) / 255.0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

// A plate with lettering: rounded, shaded, outlined.
void plate(cairo_t* cr, double w, double h, const Shades& s, const char* label, std::uint32_t ink = kWhite) {
    // The corner radius shrinks with low plates: 18 pixels of height give 6, and from 24 up it
    // stays at 8. A null label leaves the plate bare.
    roundedRect(cr, 1, 1, w - 2, h - 2, std::min(8.0, h / 3));
    fillShaded(cr, s, 1, h - 1, 1.5);
    if (label) textInBox(cr, label, 5, 3, w - 10, h - 6, ink, 2.0);
}

// A thin plate whose lettering takes nearly its whole height.
void stripPlate(cairo_t* cr, double w, double h, const Shades& s, const char* label) {
    roundedRect(cr, 1, 1, w - 2, h - 2, std::min(8.0, h / 3));
    fillShaded(cr, s, 1, h - 1, 1.5);
    // One pixel of margin above and below against three in plate: a 16-pixel strip gets a 14-pixel
    // lettering box where plate would leave 10. The label must not be null, as there is no check
    // here.
    textInBox(cr, label, 4, 1, w - 8, h - 2, kWhite, 1.5);
}

// Free lettering that fills the picture.
void bigText(cairo_t* cr, double w, double h, const char* label, std::uint32_t fill, double outline = 3.0) {
    textInBox(cr, label, 2, 2, w - 4, h - 4, fill, outline);
}

struct Box {
    double x, y, w, h;
};

// Scattered bubbles that keep out of the given boxes (where a picture's lettering stands).
void bubblesClearOf(cairo_t* cr, double w, double h, int count, int seed, double rmin, double rmax,
                    std::initializer_list<Box> keepOut) {
    // Places are tried and rejected until count bubbles stand. The cap of 50 tries for each wanted
    // bubble ends the loop when the boxes leave little or no room, and the picture then has fewer
    // bubbles. Each try uses its own three indices, so a rejected place is not tried again under
    // the same index.
    for (int i = 0, drawn = 0; drawn < count && i < 50 * count; ++i) {
        const double r = rmin + unit(seed, i * 3) * (rmax - rmin);
        const double x = unit(seed, i * 3 + 1) * w, y = unit(seed, i * 3 + 2) * h;
        bool clear = true;
        // The bubble is tested as its bounding square and must lie wholly to one side of the box.
        // With a box starting at y = 34, a bubble of radius 5 above it passes at y = 28 (28 + 5 =
        // 33) and fails at y = 29. Only centres are held inside the picture, so rims may be cut by
        // its edge.
        for (const Box& b : keepOut) clear = clear && (x + r < b.x || x - r > b.x + b.w || y + r < b.y || y - r > b.y + b.h);
        if (!clear) continue;
        // Colour follows the number drawn, not the number tried, so the eight colours take turns
        // however many places were rejected.
        ball(cr, x, y, r, bubbleShades(1 + drawn % 8), 1.0);
        ++drawn;
    }
}

// The motifs of the screens' wallpaper tiles. Each is drawn with its wrap-around copies, so the
// tile repeats without a seam; the contrast stays low so that what stands on it reads.
enum class Wallpaper { Ranking, GameOver, Score, SelectMode1, SelectMode2, TitleBlue, TitleGold };

// Runs the drawing nine times, shifted by one tile in each direction. What leaves one edge is
// completed by the copy entering at the opposite edge. The callback may paint each copy itself, or
// just add to the path and let the caller paint the nine together, which keeps translucent strokes
// from building up where copies meet.
void wrapped(int w, int h, const std::function<void(double, double)>& draw) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) draw(dx * w, dy * h);
}

// A path through the points, closed when asked.
void polyline(cairo_t* cr, std::initializer_list<std::pair<double, double>> points, bool closed) {
    // Adds to the current path without clearing it, so that several calls can build one path. The
    // wallpapers need this when they gather the wrapped copies before a single fill or stroke. An
    // empty point list with closed set would only issue a close.
    bool first = true;
    for (const auto& [x, y] : points) {
        if (first) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
        first = false;
    }
    if (closed) cairo_close_path(cr);
}

// A four-pointed sparkle.
void sparkle(cairo_t* cr, double cx, double cy, double r, std::uint32_t rgb, double alpha) {
    // The inner radius is 0.28 of the outer one, which pinches the four points into thin rays.
    star(cr, cx, cy, r, r * 0.28, 4);
    setColour(cr, rgb, alpha);
    cairo_fill(cr);
}

// A faint bubble: a ring with its shine, as if seen through the wall.
void ghostBubble(cairo_t* cr, double cx, double cy, double r, std::uint32_t rim, std::uint32_t shine) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    setColour(cr, rim, 0.25);
    cairo_fill_preserve(cr);
    setColour(cr, rim, 0.9);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // Without a fresh path the shine's arc would be joined to what came before it by a straight
    // line. It runs from 189 to 261 degrees, which is the upper left, since cairo's angles grow
    // clockwise on the screen.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.62, M_PI * 1.05, M_PI * 1.45);
    setColour(cr, shine, 0.9);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

// Each kind covers the tile with an opaque base before its motif. Motifs given in fractions of w
// and h follow the tile size, while the fixed offsets of the GameOver and Score bubbles suit the
// 32-pixel tiles that drawScreenPicture asks for.
void wallpaperTile(cairo_t* cr, int w, int h, Wallpaper kind) {
    const auto paintBase = [&](std::uint32_t rgb) {
        cairo_rectangle(cr, 0, 0, w, h);
        setColour(cr, rgb);
        cairo_fill(cr);
    };
    const auto checker = [&](const Shades& s) {
        paintBase(s.base);
        // Both light squares, top left and bottom right, go into one path and are filled together;
        // the base colour left showing forms the dark squares.
        cairo_rectangle(cr, 0, 0, w / 2.0, h / 2.0);
        cairo_rectangle(cr, w / 2.0, h / 2.0, w / 2.0, h / 2.0);
        setColour(cr, s.light, 0.35);
        cairo_fill(cr);
        // A soft bevel on the light squares' top and left edges.
        for (int q = 0; q < 2; ++q) {
            const double x = q * w / 2.0, y = q * h / 2.0;
            // The half-pixel inset puts the one-pixel bevel on the square's own outermost pixels
            // instead of straddling its border.
            cairo_move_to(cr, x + 0.5, y + h / 2.0 - 0.5);
            cairo_line_to(cr, x + 0.5, y + 0.5);
            cairo_line_to(cr, x + w / 2.0 - 0.5, y + 0.5);
            setColour(cr, s.light, 0.5);
            cairo_set_line_width(cr, 1.0);
            cairo_stroke(cr);
        }
    };
    switch (kind) {
    case Wallpaper::Ranking:
        paintBase(kNight.base);
        // A lattice of fine gold lines with a sparkle in each diamond.
        wrapped(w, h, [&](double ox, double oy) {
            polyline(cr, {{ox, oy + h / 2.0}, {ox + w / 2.0, oy}, {ox + w, oy + h / 2.0}, {ox + w / 2.0, oy + h}}, true);
        });
        // The nine diamonds are still one path here. Stroking them once keeps the translucent
        // lines even where they touch; a stroke for each copy would darken those points.
        setColour(cr, kGold.dark, 0.45);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
        sparkle(cr, w / 2.0, h / 2.0, 4.5, kGold.light, 0.55);
        wrapped(w, h, [&](double ox, double oy) {
            cairo_new_path(cr);
            // A dot centred on the tile's corner shows as a quarter in each of the four corners,
            // and the quarters join up when the tile repeats.
            cairo_arc(cr, ox, oy, 1.2, 0, 2 * M_PI);
            setColour(cr, kNight.light, 0.9);
            cairo_fill(cr);
        });
        break;
    case Wallpaper::GameOver:
    case Wallpaper::Score: {
        // Faint bubbles drifting: dusky purple after the game, periwinkle behind the score.
        const bool over = kind == Wallpaper::GameOver;
        const std::uint32_t base = over ? 0x402850 : 0x5868B0, rim = over ? 0x684880 : 0x8090D0,
                            shine = over ? 0x8C70A8 : 0xC0CCF0;
        paintBase(base);
        wrapped(w, h, [&](double ox, double oy) {
            ghostBubble(cr, ox + 10, oy + 10, 7, rim, shine);
            ghostBubble(cr, ox + 25, oy + 24, 4, rim, shine);
            cairo_new_path(cr);
            // Cairo joins this arc to the previous one with a line. Both arcs are full circles, so
            // the fill's closing line retraces it and no stray area appears.
            cairo_arc(cr, ox + 26, oy + 7, 1.0, 0, 2 * M_PI);
            cairo_arc(cr, ox + 6, oy + 26, 0.8, 0, 2 * M_PI);
            setColour(cr, shine, 0.8);
            cairo_fill(cr);
        });
        break;
    }
    case Wallpaper::SelectMode1:
        checker(kGrass);
        // A little clover in each dark square.
        for (int q = 0; q < 2; ++q) {
            // q = 0 is the top right square and q = 1 the bottom left, the two that checker leaves
            // dark.
            const double cx = q ? w * 0.25 : w * 0.75, cy = q ? h * 0.75 : h * 0.25;
            for (int leaf = 0; leaf < 3; ++leaf) {
                // The leaves stand 120 degrees apart, with the first pointing up.
                const double a = -M_PI / 2 + leaf * 2 * M_PI / 3;
                cairo_new_path(cr);
                cairo_arc(cr, cx + 2.4 * std::cos(a), cy + 2.4 * std::sin(a), 2.2, 0, 2 * M_PI);
                setColour(cr, kGrass.light, 0.55);
                cairo_fill(cr);
            }
        }
        sparkle(cr, w * 0.25, h * 0.25, 3, kWhite, 0.35);
        sparkle(cr, w * 0.75, h * 0.75, 3, kWhite, 0.35);
        break;
    case Wallpaper::SelectMode2:
        checker(Shades{0xF8B870, 0xE89040, 0xA85C20});
        for (int q = 0; q < 2; ++q) {
            const double cx = q ? w * 0.25 : w * 0.75, cy = q ? h * 0.75 : h * 0.25;
            star(cr, cx, cy, 4.5, 2, 5);
            setColour(cr, 0xFFE0A0, 0.5);
            cairo_fill(cr);
        }
        sparkle(cr, w * 0.25, h * 0.25, 3, kWhite, 0.35);
        sparkle(cr, w * 0.75, h * 0.75, 3, kWhite, 0.35);
        break;
    case Wallpaper::TitleBlue:
        paintBase(0x3858B0);
        // Diagonal bands, then a large glossy bubble and two small ones rising past it.
        wrapped(w, h, [&](double ox, double oy) {
            polyline(cr, {{ox, oy + h}, {ox + w * 0.5, oy + h}, {ox + w, oy}, {ox + w * 0.5, oy}}, true);
        });
        setColour(cr, 0x4064BC, 1.0);
        cairo_fill(cr);
        wrapped(w, h, [&](double ox, double oy) {
            // The large bubble reaches over the tile's left edge at the usual 64 pixels only if
            // its radius grows past 19; the small one at 0.82 stands closest to the right, and the
            // wrapped copies complete whatever crosses an edge.
            ghostBubble(cr, ox + w * 0.3, oy + h * 0.38, 11, 0x78A0E8, 0xD8E8FF);
            ghostBubble(cr, ox + w * 0.74, oy + h * 0.7, 6, 0x78A0E8, 0xD8E8FF);
            ghostBubble(cr, ox + w * 0.82, oy + h * 0.18, 3.5, 0x78A0E8, 0xD8E8FF);
        });
        sparkle(cr, w * 0.52, h * 0.86, 3, 0xD8E8FF, 0.7);
        break;
    case Wallpaper::TitleGold:
        paintBase(0xF0C060);
        // A quilted gold: diamonds with a light upper and a dark lower edge, a stud at each corner.
        wrapped(w, h, [&](double ox, double oy) {
            polyline(cr, {{ox, oy + h / 2.0}, {ox + w / 2.0, oy}, {ox + w, oy + h / 2.0}}, false);
            setColour(cr, 0xF8E0A0, 0.9);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            // The dark lower edge reuses the line width set for the light one. Each copy is
            // stroked here, inside the callback, because the two edges need different colours and
            // so cannot share one path.
            polyline(cr, {{ox, oy + h / 2.0}, {ox + w / 2.0, oy + h}, {ox + w, oy + h / 2.0}}, false);
            setColour(cr, 0xC89030, 0.9);
            cairo_stroke(cr);
            cairo_new_path(cr);
            cairo_arc(cr, ox, oy, 2.2, 0, 2 * M_PI);
            cairo_arc(cr, ox + w / 2.0, oy + h / 2.0, 1.5, 0, 2 * M_PI);
            setColour(cr, 0xFFF0C0, 0.9);
            cairo_fill(cr);
        });
        break;
    }
}

// The logo scroll strip: three bands that wrap around horizontally (period 320).
void logoStrip(cairo_t* cr) {
    // The sky band is rows 0 to 99; the flat colour below it is painted over by the hills and the
    // ground.
    paintGradient(cr, 100, 0x5098E8, 0xB8E0FF);
    for (int i = 0; i < 4; ++i) {
        const double x = i * 80 + 10;
        cairo_new_path(cr);
        for (int k = 0; k < 3; ++k) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, x + k * 14, 40 + (i % 2) * 20 - (k == 1 ? 6 : 0), 11, 0, 2 * M_PI);
        }
        setColour(cr, kWhite, 0.9);
        cairo_fill(cr);
    }
    // Hills (rows 100..159), periodic in 320.
    cairo_rectangle(cr, 0, 100, 320, 60);
    setColour(cr, 0xB8E0FF);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 160);
    for (int x = 0; x <= 320; x += 4)
        cairo_line_to(cr, x, 128 - 18 * std::sin(x * 2 * M_PI / 160) - 6 * std::sin(x * 2 * M_PI / 64));
    cairo_line_to(cr, 320, 160);
    cairo_close_path(cr);
    setColour(cr, kGrass.light);
    cairo_fill(cr);
    // Ground (rows 160..239) with flowers.
    cairo_rectangle(cr, 0, 160, 320, 80);
    fillShaded(cr, kGrass, 160, 240, 0);
    for (int i = 0; i < 16; ++i) {
        // The centres run from x = 6 to 306 with a radius of 2.5, so no flower is cut at the join.
        // Rows 200, 209 and 218 keep them above the line at 224.5.
        const double x = i * 20 + 6, y = 200 + (i % 3) * 9;
        cairo_new_path(cr);
        cairo_arc(cr, x, y, 2.5, 0, 2 * M_PI);
        setColour(cr, i % 2 ? kWhite : kGold.light);
        cairo_fill(cr);
    }
    cairo_move_to(cr, 0, 224.5);
    cairo_line_to(cr, 320, 224.5);
    setColour(cr, kGrass.dark);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// A negative shine means plain letters. From 0 to 1 it is the position of a slanted light band
// over the finished lettering.
void logoLetters(cairo_t* cr, double x, double y, double w, double h, double shine) {
    textInBox(cr, "ZINDLE", x, y, w, h, kGold.base, 5.0);
    // A shine that sweeps across the letters.
    if (shine >= 0) {
        cairo_save(cr);
        cairo_rectangle(cr, x, y, w, h);
        cairo_clip(cr);
        cairo_new_path(cr);
        // The slanted band covers sx - 20 to sx + 14. At shine 0 its right end is at x - 16 and at
        // shine 1 its left end is at x + w + 10, both outside the box, so the sweep enters and
        // leaves without a jump. The clip hides it there.
        const double sx = x - 30 + shine * (w + 60);
        cairo_move_to(cr, sx, y);
        cairo_line_to(cr, sx + 14, y);
        cairo_line_to(cr, sx - 6, y + h);
        cairo_line_to(cr, sx - 20, y + h);
        cairo_close_path(cr);
        setColour(cr, kWhite, 0.45);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

void frameBorder(cairo_t* cr, double w, double h, const Shades& s, double thick) {
    cairo_new_path(cr);
    roundedRect(cr, 1, 1, w - 2, h - 2, 10);
    roundedRect(cr, 1 + thick, 1 + thick, w - 2 - 2 * thick, h - 2 - 2 * thick, 6);
    // With both outlines in one path, the even-odd rule leaves the inside of the inner one open.
    // The rule is context state, so it is set back after the fill; otherwise later overlapping
    // shapes would get holes.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillShaded(cr, s, 0, h, 1.2);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void triangleArrow(cairo_t* cr, double w, double h, int dir) {  // 0 left, 1 up, 2 right, 3 down
    cairo_new_path(cr);
    switch (dir) {
        case 0: cairo_move_to(cr, 1, h / 2); cairo_line_to(cr, w - 2, 2); cairo_line_to(cr, w - 2, h - 2); break;
        case 1: cairo_move_to(cr, w / 2, 1); cairo_line_to(cr, w - 2, h - 2); cairo_line_to(cr, 2, h - 2); break;
        case 2: cairo_move_to(cr, w - 1, h / 2); cairo_line_to(cr, 2, h - 2); cairo_line_to(cr, 2, 2); break;
        // Any direction other than 0, 1 or 2 points down.
        default: cairo_move_to(cr, w / 2, h - 1); cairo_line_to(cr, 2, 2); cairo_line_to(cr, w - 2, 2); break;
    }
    cairo_close_path(cr);
    fillShaded(cr, kGold, 0, h, 1.2);
}

// f runs from 0 to 10 for each side. The pulse completes one sine cycle in 11 frames, so frame 10
// leads back to frame 0.
void diagonalArrow(cairo_t* cr, bool left, int f) {
    const double pulse = 1 + 0.12 * std::sin(f * 2 * M_PI / 11);
    cairo_save(cr);
    cairo_translate(cr, 16, 16);
    // The arrow is laid out pointing right; these angles turn it to the upper left or the upper
    // right. At the largest pulse its tip reaches 13 * 1.12, about 14.6, from the centre at (16,
    // 16).
    cairo_rotate(cr, left ? -M_PI * 0.75 : -M_PI * 0.25);
    cairo_scale(cr, pulse, pulse);
    cairo_new_path(cr);
    cairo_move_to(cr, 13, 0);
    cairo_line_to(cr, 2, -9);
    cairo_line_to(cr, 2, -4);
    cairo_line_to(cr, -10, -4);
    cairo_line_to(cr, -10, 4);
    cairo_line_to(cr, 2, 4);
    cairo_line_to(cr, 2, 9);
    cairo_close_path(cr);
    // The two colour sets change places on alternate frames, which makes the arrow blink as it
    // pulses.
    fillShaded(cr, f % 2 ? kGold : Shades{0xFFF8C0, 0xF8E060, 0xB09010}, -9, 9, 1.4);
    cairo_restore(cr);
}

// Node 0 is the start at the bottom. Rows of one to six nodes, 56 pixels apart, hold nodes 0 to
// 20, and the top row holds the seven goals, 21 to 27. The middle goal at x = 376 comes last in
// the list, out of left-to-right order. routeMap depends on this numbering for colours and
// castles.
constexpr int kRouteNodes[28][2] = {
    {376, 424}, {320, 368}, {432, 368}, {264, 312}, {376, 312}, {488, 312}, {208, 256}, {320, 256}, {432, 256},
    {544, 256}, {152, 200}, {264, 200}, {376, 200}, {488, 200}, {600, 200}, {96, 144}, {208, 144}, {320, 144},
    {432, 144}, {544, 144}, {656, 144}, {40, 88},   {152, 88},  {264, 88},  {488, 88},  {600, 88},  {712, 88},
    {376, 88}};
// The upper left and upper right neighbour of each node from 0 to 20. Because the middle goal is
// number 27, node 17 leads to 23 and 27, and node 18 to 27 and 24. A change in the order of
// kRouteNodes must be carried over here.
constexpr int kRouteNext[21][2] = {{1, 2},   {3, 4},   {4, 5},   {6, 7},   {7, 8},   {8, 9},   {10, 11},
                                   {11, 12}, {12, 13}, {13, 14}, {15, 16}, {16, 17}, {17, 18}, {18, 19},
                                   {19, 20}, {21, 22}, {22, 23}, {23, 27}, {27, 24}, {24, 25}, {25, 26}};

void pathDots(cairo_t* cr, double x0, double y0, double x1, double y1, std::uint32_t colour) {
    // Six dots at sevenths of the way, leaving out both ends, where a node or a house stands. On a
    // route step of 56 by 56 pixels they fall 8 pixels apart in each direction.
    for (int i = 1; i < 7; ++i) {
        const double t = i / 7.0;
        cairo_new_path(cr);
        cairo_arc(cr, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, 2.6, 0, 2 * M_PI);
        fillFlat(cr, colour, 0.8);
    }
}

// Layers go from back to front: paper, land tints, scenery, path dots, nodes, castles, border. The
// dots must come before the nodes, whose discs cover the ends of the paths.
void routeMap(cairo_t* cr, int w, int h) {
    paintGradient(cr, h, 0xF0E0B8, 0xD8C090);
    // One land a row of the route: meadow at the start, then forest, desert, snow, hills, clouds.
    static const std::uint32_t lands[6] = {0xB8E0A0, 0x98C888, 0xF0D8A0, 0xE8F0F8, 0xC8B8E0, 0xD8ECFF};
    for (int row = 0; row < 6; ++row) {
        // Each band is centred on its row of nodes: row 0 covers 396 to 452 and row 5 covers 116
        // to 172. The goals' row above them keeps the plain paper colour.
        const double y0 = 424 - row * 56 - 28;
        cairo_rectangle(cr, 0, y0, w, 56);
        setColour(cr, lands[row], 0.55);
        cairo_fill(cr);
    }
    // Carries the first land on below row 452. The height h is more than is left, and the surface
    // cuts off the surplus.
    cairo_rectangle(cr, 0, 424 + 28, w, h);
    setColour(cr, lands[0], 0.55);
    cairo_fill(cr);
    for (int i = 0; i < 140; ++i) {  // trees, dunes and rocks between the paths
        const double x = unit(i, 21) * w, y = 40 + unit(i, 22) * (h - 40);
        // Turns a height back into a land: y = 300 gives 152 / 56, so row 2. The clamp is needed
        // at both ends, since y can lie below 452 (negative) or up among the goals, where y = 60
        // would give 7.
        const int row = std::max(0, std::min(5, int((452 - y) / 56)));
        cairo_new_path(cr);
        if (row == 1 || row == 0) {
            cairo_move_to(cr, x, y - 9);
            cairo_line_to(cr, x + 6, y + 3);
            cairo_line_to(cr, x - 6, y + 3);
            cairo_close_path(cr);
            setColour(cr, kGrass.dark, 0.8);
        } else if (row == 2) {
            cairo_arc(cr, x, y, 7, M_PI, 2 * M_PI);
            setColour(cr, 0xC8A060, 0.8);
        } else if (row == 3) {
            cairo_move_to(cr, x - 8, y + 3);
            cairo_line_to(cr, x, y - 8);
            cairo_line_to(cr, x + 8, y + 3);
            cairo_close_path(cr);
            setColour(cr, kWhite, 0.9);
        } else {
            cairo_arc(cr, x, y, 5, 0, 2 * M_PI);
            setColour(cr, row == 4 ? 0xA890C8 : kWhite, 0.8);
        }
        cairo_fill(cr);
    }
    for (int n = 0; n < 21; ++n)
        for (int s = 0; s < 2; ++s) {
            const int m = kRouteNext[n][s];
            pathDots(cr, kRouteNodes[n][0], kRouteNodes[n][1], kRouteNodes[m][0], kRouteNodes[m][1], kEarth.base);
        }
    for (int n = 0; n < 28; ++n) {
        const double x = kRouteNodes[n][0], y = kRouteNodes[n][1];
        cairo_new_path(cr);
        cairo_arc(cr, x, y, 10, 0, 2 * M_PI);
        // Goals are gold, the start is green and the nodes between are stone, decided by number
        // alone.
        fillShaded(cr, n >= 21 ? kGold : n == 0 ? kGrass : kStone, y - 10, y + 10, 1.5);
        cairo_new_path(cr);
        cairo_arc(cr, x, y, 4, 0, 2 * M_PI);
        setColour(cr, kWhite, 0.8);
        cairo_fill(cr);
    }
    // The castles of the seven goals.
    for (int n = 21; n < 28; ++n) {
        // With the goals at y = 88 the wall covers rows 54 to 72, which stays clear of the node's
        // disc starting at 78.
        const double x = kRouteNodes[n][0], y = kRouteNodes[n][1] - 34;
        cairo_rectangle(cr, x - 12, y, 24, 18);
        fillShaded(cr, kStone, y, y + 18, 1.0);
        for (int k = -1; k <= 1; ++k) {
            cairo_new_path(cr);
            cairo_move_to(cr, x + k * 9 - 5, y);
            cairo_line_to(cr, x + k * 9, y - 8);
            cairo_line_to(cr, x + k * 9 + 5, y);
            cairo_close_path(cr);
            // The three spires take consecutive colours: goal 21 gives 6, 7 and 8. The remainder
            // wraps them within 1 to 8.
            fillFlat(cr, bubbleShades(1 + (n + k + 1) % 8).base, 1.0);
        }
    }
    cairo_rectangle(cr, 2, 2, w - 4, h - 4);
    setColour(cr, kWood.dark);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// The coast, the dotted path and the houses all come from the same table of walks, so moving a
// walk moves all three. The order matters: land goes over the waves, and scenery, dots and houses
// go over the land.
void worldMap(cairo_t* cr, int w, int h) {
    paintGradient(cr, h, kSea.base, kSea.dark);
    for (int i = 0; i < 80; ++i) {
        const double x = unit(i, 31) * w, y = unit(i, 32) * h;
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + 3, y - 3, x + 7, y - 3, x + 10, y);
        setColour(cr, kSea.light, 0.6);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    // The land the route crosses: one coast along every walk of the entrance and the hops between.
    static const int rows[11][4] = {{304, 400, 352, 400}, {408, 392, 448, 392}, {512, 376, 544, 376},
                                    {592, 336, 608, 320}, {656, 272, 640, 224}, {640, 224, 624, 176},
                                    {560, 176, 504, 176}, {432, 176, 360, 224}, {296, 224, 248, 232},
                                    {208, 184, 176, 160}, {272, 136, 360, 96}};
    // Each row is one walk from its first point to its second. Laid end to end, the 11 rows become
    // 22 points and 21 legs: even legs are walks and odd legs are the hops to the next walk's
    // start.
    std::vector<std::pair<double, double>> chain;
    for (int r = 0; r < 11; ++r) {
        chain.push_back({double(rows[r][0]), double(rows[r][1])});
        chain.push_back({double(rows[r][2]), double(rows[r][3])});
    }
    const double radius[2] = {46, 38};
    const std::uint32_t land[2] = {0xF0D8A0, kGrass.base};
    // The sand is finished along the whole chain before any grass is laid. In a single pass, the
    // sand of a later leg would cover the grass of an earlier one.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
            const double dx = chain[i + 1].first - chain[i].first, dy = chain[i + 1].second - chain[i].second;
            // About one disc for each 10 pixels, close enough to merge into solid land. The first
            // leg, 48 pixels long, gets 4 steps and so 5 discs. The minimum of 1 avoids a division
            // by zero on a leg shorter than 10 pixels.
            const int steps = std::max(1, int(std::hypot(dx, dy) / 10));
            for (int k = 0; k <= steps; ++k) {
                cairo_new_path(cr);
                // The wobble depends on leg and step but not on the pass, so sand and grass swell
                // together and each sand disc shows an 8-pixel rim, 46 against 38.
                const double wob = 6 * std::sin((i * 7 + k) * 0.9);
                cairo_arc(cr, chain[i].first + dx * k / steps, chain[i].second + dy * k / steps, radius[pass] + wob, 0,
                          2 * M_PI);
                setColour(cr, land[pass]);
                cairo_fill(cr);
            }
        }
    for (int i = 0; i < 60; ++i) {  // trees and hills along the coast
        // Goes round the chain's 22 points, so the 60 pieces are spread along the whole coast,
        // each up to 28 pixels sideways and 24 up or down from its point.
        const auto& c = chain[i % chain.size()];
        const double x = c.first + (unit(i, 33) - 0.5) * 56, y = c.second + (unit(i, 34) - 0.5) * 48;
        cairo_new_path(cr);
        if (i % 3) {
            cairo_move_to(cr, x, y - 8);
            cairo_line_to(cr, x + 5, y + 2);
            cairo_line_to(cr, x - 5, y + 2);
            cairo_close_path(cr);
            setColour(cr, kGrass.dark);
        } else {
            cairo_arc(cr, x, y, 6, M_PI, 2 * M_PI);
            setColour(cr, kGrass.light);
        }
        cairo_fill(cr);
    }
    for (std::size_t i = 0; i + 1 < chain.size(); ++i)
        pathDots(cr, chain[i].first, chain[i].second, chain[i + 1].first, chain[i + 1].second, kEarth.light);
    // Each opponent's home at the end of the walk to it, in its colours.
    static const int opponents[11] = {2, 9, 6, 5, 8, 4, 11, 7, 12, 3, 14};
    for (int r = 0; r < 11; ++r) {
        // Uses the end point of the walk, not its start. The house stands 16 pixels above that
        // point and leaves the path visible; entry r of opponents belongs to walk r.
        const double x = rows[r][2], y = rows[r][3] - 16;
        const Shades& sh = creature(opponents[r]).body;
        cairo_rectangle(cr, x - 8, y - 2, 16, 12);
        fillShaded(cr, sh, y - 2, y + 10, 1.0);
        cairo_new_path(cr);
        cairo_move_to(cr, x - 11, y - 1);
        cairo_line_to(cr, x, y - 11);
        cairo_line_to(cr, x + 11, y - 1);
        cairo_close_path(cr);
        fillFlat(cr, creature(opponents[r]).accent.base, 1.0);
    }
}

// Title tiles: pattern 1's tile 0, pattern 2's scene cut into cells, pattern 3's emblems.
void titleScene(cairo_t* cr, int frame) {
    // Tile 12 repeats down both sides of the top half, so the sky there is one flat colour; the
    // rising bubbles keep to the middle block and the bottom half, which are cut once each.
    setColour(cr, 0x5890E0);
    cairo_paint(cr);
    // The gradient starts with the same colour as the flat sky, 0x5890E0, so no edge shows at row
    // 120.
    cairo_rectangle(cr, 0, 120, 320, 120);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 120, 0, 240);
    cairo_pattern_add_color_stop_rgb(g, 0, 0x58 / 255.0, 0x90 / 255.0, 0xE0 / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 1, 0xB0 / 255.0, 0xD8 / 255.0, 0xF8 / 255.0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // A cloud inside the top-left cell, which also stands beside the castle on both sides.
    {
        const double puffs[][3] = {{22, 30, 8}, {32, 24, 11}, {43, 30, 8}, {32, 33, 7}};
        cairo_new_path(cr);
        for (const auto& p : puffs) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, p[0], p[1], p[2], 0, 2 * M_PI);
        }
        // The puffs overlap within one path. The winding rule fills their union, while even-odd
        // would punch holes where they cross.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        fillShaded(cr, Shades{0xFFFFFF, 0xF0F6FF, 0xC8DCF4}, 13, 40, 0);
        sparkle(cr, 12, 12, 3, 0xFFFFFF, 0.8);
        sparkle(cr, 54, 48, 2.5, 0xFFFFFF, 0.7);
    }
    for (int i = 0; i < 24; ++i) {
        // Bubbles rise 6 pixels a frame and come in again at the bottom. fmod keeps the sign of
        // its argument, so the added 240 is what holds y at 0 or above, up to frame 40.
        const double y = std::fmod(unit(i, 42) * 240 - frame * 6 + 240, 240);
        // Above row 130, x stays within 76 to 244, so a bubble of the largest radius, 10, keeps
        // inside the middle block of 64 to 256. From row 130 down the full width is free, since
        // such a bubble reaches up no further than row 120, where the bottom half begins.
        const double x = y < 130 ? 76 + unit(i, 41) * 168 : unit(i, 41) * 320;
        ball(cr, x, y, 4 + unit(i, 43) * 6, bubbleShades(1 + i % 8), 1.0);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 240);
    // The two waves add up to at most 28, so the meadow's edge stays between rows 142 and 198,
    // just under the gradient's start at 140.
    for (int x = 0; x <= 320; x += 4) cairo_line_to(cr, x, 170 - 20 * std::sin(x * 0.02 + 1) - 8 * std::sin(x * 0.05));
    cairo_line_to(cr, 320, 240);
    cairo_close_path(cr);
    fillShaded(cr, kGrass, 140, 240, 1.5);
    // Tufts and flowers over the meadow, so the lower cells are not one flat green.
    for (int i = 0; i < 40; ++i) {
        const double x = unit(i, 51) * 320, y = 176 + unit(i, 52) * 60;
        cairo_move_to(cr, x - 3, y + 2);
        cairo_line_to(cr, x - 1, y - 3);
        cairo_line_to(cr, x, y + 1);
        cairo_line_to(cr, x + 2, y - 4);
        cairo_line_to(cr, x + 3, y + 2);
        setColour(cr, kGrass.dark, 0.8);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
        if (i % 3 == 0) {
            const std::uint32_t petals[] = {0xFFFFFF, 0xFFE060, 0xFFA0C0};
            for (int k = 0; k < 4; ++k) {
                cairo_new_path(cr);
                cairo_arc(cr, x + 6 + 1.6 * std::cos(k * M_PI / 2), y - 4 + 1.6 * std::sin(k * M_PI / 2), 1.3, 0,
                          2 * M_PI);
                // i is a multiple of 3 here, so i % 3 would always pick white; dividing first
                // steps through the three colours.
                setColour(cr, petals[(i / 3) % 3]);
                cairo_fill(cr);
            }
            cairo_new_path(cr);
            cairo_arc(cr, x + 6, y - 4, 0.9, 0, 2 * M_PI);
            setColour(cr, 0xF08020);
            cairo_fill(cr);
        }
    }
    // The bubble castle in the middle block: a keep between two towers whose roofs are bubbles.
    for (int side = 0; side < 2; ++side) {
        // The towers cover 94 to 118 and 202 to 226, so they meet the keep, which runs from 118 to
        // 202, without a gap.
        const double tx = side ? 202 : 94;
        cairo_rectangle(cr, tx, 52, 24, 98);
        fillShaded(cr, kStone, 52, 150, 1.5);
        roundedRect(cr, tx + 8, 70, 8, 14, 4);
        fillFlat(cr, kNight.dark, 1.0);
        // Offsets of 0 and 4 here and 2 on the keep give the three roofs different colours in each
        // frame, and the frame number moves them all on together.
        ball(cr, tx + 12, 42, 15, bubbleShades(1 + (side * 4 + frame) % 8), 1.5);
        cairo_move_to(cr, tx + 12, 27);
        cairo_line_to(cr, tx + 12, 12);
        setColour(cr, kInk);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, tx + 12, 12);
        cairo_line_to(cr, tx + 24 - (frame % 2) * 3, 16);
        cairo_line_to(cr, tx + 12, 20);
        cairo_close_path(cr);
        fillFlat(cr, 0xE83828, 1.0);
    }
    cairo_rectangle(cr, 118, 66, 84, 84);
    fillShaded(cr, kStone, 66, 150, 1.5);
    for (int k = 0; k < 5; ++k) {
        // Five merlons 12 wide and 18 apart: the last runs from 190 to 202 and ends flush with the
        // keep's wall.
        cairo_rectangle(cr, 118 + k * 18, 58, 12, 9);
        fillShaded(cr, kStone, 58, 67, 1.2);
    }
    ball(cr, 160, 44, 16, bubbleShades(1 + (2 + frame) % 8), 1.5);
    for (int k = 0; k < 2; ++k) {
        roundedRect(cr, 130 + k * 48, 80, 12, 16, 6);
        fillFlat(cr, kGold.light, 1.0);
    }
    roundedRect(cr, 146, 108, 28, 42, 13);
    fillFlat(cr, kWood.dark, 1.2);
}

// Frames 1 to 3 of a tile close it to black with a growing dark disc: the title passes through
// them on the way to the black pattern between two layouts.
void titleTileWipe(cairo_t* cr, int frame) {
    if (frame == 0) return;
    cairo_new_path(cr);
    // The disc is centred in the 64 by 60 tile. Its radius is 14.5, 29 and then 43.5; the last
    // just passes the centres of the corner pixels, about 43.2 away, so the tile is closed.
    cairo_arc(cr, 32, 30, frame * 14.5, 0, 2 * M_PI);
    setColour(cr, kBlack);
    cairo_fill(cr);
}

void titleTileArt(cairo_t* cr, int tile, int frame);

void titleTile(cairo_t* cr, int tile, int frame) {
    // The wipe has to follow the art, as it works by painting over it. titleTileArt returns early
    // for some tiles, so it is kept as a separate step that reaches them too.
    titleTileArt(cr, tile, frame);
    titleTileWipe(cr, frame);
}

void titleTileArt(cairo_t* cr, int tile, int frame) {
    frame = 0;  // the art is the same in every frame; only the wipe differs
    if (tile == 0) {
        wallpaperTile(cr, 64, 60, Wallpaper::TitleBlue);
        return;
    }
    if (tile >= 12) {
        // Column and row, in 64 by 60 cells, of the part of the scene each tile shows. Three of
        // the 20 cells are absent: (4, 0), (0, 1) and (4, 1), which lie at the sides of the top
        // half.
        static const int cells[17][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {1, 1}, {2, 1}, {3, 1}, {0, 2}, {1, 2},
                                         {2, 2}, {3, 2}, {4, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}};
        const int* cell = cells[tile - 12];
        cairo_save(cr);
        // Shifts the scene so that the wanted cell lands on the tile; the rest falls off the
        // surface. Tile 16 is entry 4, cell (1, 1), and moves the scene by (-64, -60). The whole
        // scene is drawn for each tile, which is what makes the cut edges match.
        cairo_translate(cr, -64.0 * cell[0], -60.0 * cell[1]);
        titleScene(cr, frame);
        cairo_restore(cr);
        return;
    }
    wallpaperTile(cr, 64, 60, Wallpaper::TitleGold);
    if (tile == 1) return;
    const int k = tile - 2;  // 0..9: eight colours, the star and the piercing bubble
    // With frame held at 0 the bob is 0, and so is the star's turn further down.
    const double bob = std::sin(frame * M_PI / 2) * 3;
    if (k < 8) {
        ball(cr, 32, 30 + bob, 20, bubbleShades(k + 1), 2.0);
        colourMark(cr, k + 1, 32, 31 + bob, 8);
        ball(cr, 25, 22 + bob, 5, {0xFFFFFF, 0xFFFFFF, 0xE0E0E0}, 0);
    } else {
        // k 8 is the pale ball with a gold five-pointed star; k 9 is the metal ball with a rose
        // three-pointed one.
        ball(cr, 32, 30 + bob, 20, k == 8 ? Shades{0xFFF8D0, 0xF8E8A0, 0xC0A040} : kMetal, 2.0);
        star(cr, 32, 31 + bob, 14, 6, k == 8 ? 5 : 3, frame * 0.3);
        fillShaded(cr, k == 8 ? kGold : kRose, 16 + bob, 46 + bob, 1.2);
    }
}

void titleCharacter(cairo_t* cr, int frame, bool right) {
    // frame 1..53; 46 and beyond: the two characters turned into one big bubble for the logo.
    if (frame >= 46) {
        // Both characters blow a cluster of bubbles that bounces under the logo.
        const int k = frame - 46;
        // The absolute sine peaks every four frames: 0, 7, 10, 7 and back to 0. Frames 46 to 53
        // thus make two bounces and end ready to repeat.
        const double lift = std::fabs(std::sin(k * M_PI / 4)) * 10;
        ball(cr, 30, 78 - lift, 20, bubbleShades(1 + k % 8), 2.0);
        ball(cr, 66, 80 - lift * 0.6, 18, bubbleShades(1 + (k + 3) % 8), 2.0);
        ball(cr, 48, 48 - lift, 22, bubbleShades(1 + (k + 5) % 8), 2.0);
        star(cr, 40, 38 - lift, 6, 2, 4, k * 0.4);
        setColour(cr, kWhite);
        cairo_fill(cr);
        return;
    }
    // The frame number is split into runs, each with its own motion: 1 to 8 a mood, 9 to 22
    // walking, 23 to 26 surprise, 27 to 41 a longer mood, and 42 to 45 a mood whose bob grows by 4
    // a frame, from 4 to 16 on top of the mood's own.
    Pose p;
    p.faceLeft = right;
    if (frame <= 8) {
        p = moodPose(0, frame % 4, 4, frame);
    } else if (frame <= 22) {
        p.walk = (frame % 4) / 4.0;
        p.bob = (frame % 2) * 3;
        p.eyes = kEyesHappy;
    } else if (frame <= 26) {
        p.eyes = kEyesWide;
        p.mouth = kMouthO;
        p.armL = p.armR = 0.8;
    } else if (frame <= 41) {
        p = moodPose(6, frame - 27, 15, frame);
    } else {
        p = moodPose(3, frame - 42, 4, frame);
        p.bob += (frame - 41) * 4;
    }
    // moodPose replaces the whole pose, facing included, so the direction has to be set again
    // before drawing.
    p.faceLeft = right;
    drawCreature(cr, right ? 1 : 0, p, 48, 110, 2.0);
}

// A round portrait in a 32-pixel picture. Character 14 is built from plain shapes here; the others
// go through drawCreature.
void portrait(cairo_t* cr, int character) {
    cairo_new_path(cr);
    cairo_arc(cr, 16, 16, 15, 0, 2 * M_PI);
    fillShaded(cr, kSky, 1, 31, 1.2);
    cairo_save(cr);
    cairo_new_path(cr);
    // The clip lies half a pixel inside the disc, so the figure cannot cover its outer edge. The
    // outer restore removes the clip again.
    cairo_arc(cr, 16, 16, 14.5, 0, 2 * M_PI);
    cairo_clip(cr);
    Pose p;
    p.eyes = kEyesHappy;
    if (character == 14) {
        cairo_save(cr);
        cairo_translate(cr, 16, 20);
        cairo_scale(cr, 0.55, 0.55);
        roundedRect(cr, -20, -14, 40, 28, 8);
        fillShaded(cr, kMetal, -14, 14, 1.5);
        for (int s = -1; s <= 1; s += 2) {
            cairo_new_path(cr);
            cairo_arc(cr, s * 7, -2, 3.5, 0, 2 * M_PI);
            setColour(cr, 0xF05030);
            cairo_fill(cr);
        }
        cairo_restore(cr);
    } else {
        // The anchor at y = 36 lies below the 32-pixel picture, so the lower part of the figure is
        // cut off and the head fills the disc.
        drawCreature(cr, character, p, 16, 36, 0.78);
    }
    cairo_restore(cr);
}

// f runs from 0 to 5. The burst grows from 0.6 to 1.2 of its size while its opacity falls from 1
// to 0.4.
void goBurst(cairo_t* cr, int f) {
    const double s = 0.6 + f * 0.12;
    cairo_save(cr);
    cairo_translate(cr, 64, 32);
    cairo_scale(cr, s, s);
    star(cr, 0, 0, 44, 26, 12, f * 0.1);
    setColour(cr, 0xF88820, 1.0 - f * 0.12);
    cairo_fill(cr);
    cairo_restore(cr);
    // The box loses one pixel at the top and one at the bottom each frame, so the lettering
    // shrinks around row 32 instead of drifting.
    textInBox(cr, "GO!", 24, 8 + f, 80, 48 - 2 * f, kWhite, 3.0);
}

void ending(cairo_t* cr, int n, int w, int h) {
    // Chooses the backdrop: 449 takes scene 0, 450 scene 3, 452 scene 8, 453 scene 9, and 454 and
    // 455 scene 1. What remains for 6 is 448, since drawScreenPicture handles 451 itself and does
    // not come here for it.
    drawScene(cr, n == 449 ? 0 : n == 452 ? 8 : n == 453 ? 9 : n == 450 ? 3 : n >= 454 ? 1 : 6);
    Pose p = moodPose(6, n % 3, 3, n);
    switch (n) {
        case 448:  // a treasure box
            roundedRect(cr, 96, 70, 48, 32, 4);
            fillShaded(cr, kWood, 70, 102, 1.5);
            cairo_rectangle(cr, 116, 80, 8, 10);
            fillFlat(cr, kGold.base, 1.0);
            for (int i = 0; i < 4; ++i) ball(cr, 104 + i * 10, 66, 4, kGold, 1.0);
            drawCreature(cr, 0, p, 56, 108, 1.3);
            break;
        case 449:  // a wedding
            drawCreature(cr, 0, p, 72, 114, 1.5);
            drawCreature(cr, 2, p, 120, 114, 1.5);
            heart(cr, 96, 40, 14);
            fillShaded(cr, kRose, 26, 54, 1.5);
            for (int i = 0; i < 6; ++i) {
                heart(cr, 24 + i * 29, 13 + (i % 2) * 8, 5);
                fillFlat(cr, i % 2 ? kRose.light : kRose.base, 1.0);
            }
            break;
        case 450:  // the medal ceremony stage
            cairo_rectangle(cr, 50, 88, 60, 32);
            fillShaded(cr, kStone, 88, 120, 1.5);
            textInBox(cr, "1", 70, 92, 20, 24, kGold.light, 2);
            drawCreature(cr, 0, p, 80, 90, 1.3);
            break;
        case 452:  // the king on his throne
            roundedRect(cr, 42, 22, 76, 92, 14);
            fillShaded(cr, Shades{0xF07060, 0xC02820, 0x801010}, 22, 114, 1.5);
            roundedRect(cr, 34, 84, 92, 30, 6);
            fillShaded(cr, kGold, 84, 114, 1.5);
            drawCreature(cr, 0, p, 80, 112, 1.8);
            cairo_new_path(cr);
            cairo_move_to(cr, 64, 44);
            cairo_line_to(cr, 64, 30);
            cairo_line_to(cr, 72, 38);
            cairo_line_to(cr, 80, 26);
            cairo_line_to(cr, 88, 38);
            cairo_line_to(cr, 96, 30);
            cairo_line_to(cr, 96, 44);
            cairo_close_path(cr);
            fillShaded(cr, kGold, 26, 44, 1.2);
            break;
        case 453:  // friends
            // The figures are 0, 2, 3, 4 and 5; number 1 is passed over. Odd places stand 6 pixels
            // higher, which staggers the row.
            for (int i = 0; i < 5; ++i) drawCreature(cr, i == 0 ? 0 : i + 1, p, 24 + i * 28, 108 - (i % 2) * 6, 0.95);
            break;
        default: {  // relaxing in a hammock, two frames
            // 454 and 455 swing 3 pixels to opposite sides. The sleeper moves by the same amount
            // as the hammock's curve, so the two stay together.
            const double sway = n == 454 ? -3 : 3;
            cairo_move_to(cr, 20, 40);
            cairo_curve_to(cr, 60, 90 + sway, 100, 90 + sway, 140, 40);
            setColour(cr, kWood.dark);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            Pose r;
            r.eyes = kEyesClosed;
            drawCreature(cr, 0, r, 80 + sway, 84 + sway, 1.0);
            break;
        }
    }
    // The gold frame goes on after the scene and the figures, so nothing overlaps it.
    cairo_rectangle(cr, 1, 1, w - 2, h - 2);
    setColour(cr, kGold.base);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// Turns picture numbers 849 to 869 into poses by runs: a four-step walk and a three-step mood
// facing left, one startled look, the same walk and mood without the turn, then a three-step walk
// for each direction.
void walkerFigure(cairo_t* cr, int n) {
    Pose p;
    if (n <= 852) p.faceLeft = true, p.walk = (n - 849) / 4.0;
    else if (n <= 855) p.faceLeft = true, p = moodPose(0, n - 853, 3, n), p.faceLeft = true;
    else if (n == 856) p.eyes = kEyesWide;
    else if (n <= 860) p.walk = (n - 857) / 4.0;
    else if (n <= 863) p = moodPose(0, n - 861, 3, n);
    else if (n <= 866) p.walk = (n - 864) / 3.0;
    else p.faceLeft = true, p.walk = (n - 867) / 3.0;
    drawCreature(cr, 0, p, 12, 31, 0.6);
}

// Indexed by picture number minus 2406, so the order is fixed by the pictures. caption copies at
// most 63 characters, and the longest line here has 36.
const char* kCaptions[7] = {"LEFT AND RIGHT TURN THE LAUNCHER", "PRESS THE BUTTON TO SHOOT",
                            "SHOTS BOUNCE OFF THE WALLS", "THREE OF A COLOUR POP TOGETHER",
                            "BUBBLES LEFT HANGING FALL OFF", "CLEAR THEM ALL TO WIN THE STAGE",
                            "KEEP THE BUBBLES OFF THE BOTTOM LINE"};

void caption(cairo_t* cr, int w, int h, const char* s) {
    roundedRect(cr, 1, 1, w - 2, h - 2, 8);
    setColour(cr, kNight.base, 0.92);
    cairo_fill_preserve(cr);
    setColour(cr, kGold.base);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Two lines, split at the middle space.
    char buf[64];
    // A copy is needed because the split writes a terminator into the text, and the captions are
    // string literals that must not be changed.
    std::snprintf(buf, sizeof buf, "%s", s);
    const int len = static_cast<int>(std::strlen(buf));
    int cut = -1;
    // Finds the space nearest the middle; on a tie the earlier one stays. "PRESS THE BUTTON TO
    // SHOOT" has 25 characters and a middle of 12. Its spaces at 5, 9, 16 and 19 make 9 the
    // closest, which gives "PRESS THE" over "BUTTON TO SHOOT".
    for (int i = 0; i < len; ++i)
        if (buf[i] == ' ' && (cut < 0 || std::abs(i - len / 2) < std::abs(cut - len / 2))) cut = i;
    // Without a usable space the text stays on one line and gets the full height of the box.
    if (cut > 0) {
        buf[cut] = 0;
        textInBox(cr, buf, 6, 5, w - 12, (h - 10) / 2.0, kWhite, 1.5);
        textInBox(cr, buf + cut + 1, 6, h / 2.0, w - 12, (h - 10) / 2.0, kWhite, 1.5);
    } else {
        textInBox(cr, buf, 6, 5, w - 12, h - 10, kWhite, 1.5);
    }
}

void stick(cairo_t* cr, int tilt) {
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, 16, 26);
    cairo_scale(cr, 14, 5);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The scale turns the unit circle into an ellipse. It is undone before filling, while the path
    // survives the restore, so the outline is not stretched with the shape.
    cairo_restore(cr);
    fillShaded(cr, kStone, 21, 31, 1.2);
    // Tilts of -1, 0 and 1 put the knob at x = 8, 16 and 24, while the foot of the rod stays at
    // 16.
    const double tx = 16 + tilt * 8;
    cairo_move_to(cr, 16, 25);
    cairo_line_to(cr, tx, 10);
    setColour(cr, kInk);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    ball(cr, tx, 9, 6, bubbleShades(1), 1.2);
}

}  // namespace

// Single numbers are handled as cases and runs of numbers in the default branch, each drawing on
// one canvas of the entry's size. What breaks out of the switch is converted at the end; an
// unknown number takes a separate way out through drawBlank.
void drawScreenPicture(int n, const ManifestEntry& entry, Picture& out) {
    Canvas c(entry.width, entry.height);
    cairo_t* cr = c.cr();
    // f is the position within the entry's run and drives most of the animations below, so they
    // depend on entry.first being the run's first number.
    const int w = entry.width, h = entry.height, f = n - entry.first;
    char buf[32];
    switch (n) {
        case 0: {
            titleScene(cr, 0);
            logoLetters(cr, 40, 40, 240, 70, -1);
            textInBox(cr, editionName().c_str(), 130, 104, 60, 30, kRose.base, 3);
            Pose p = moodPose(6, 1, 3, 0);
            drawCreature(cr, 0, p, 80, 220, 1.6);
            p.faceLeft = true;
            drawCreature(cr, 1, p, 240, 220, 1.6);
            break;
        }
        case 1: logoStrip(cr); break;
        case 4:
            ball(cr, 24, 24, 22, kRose, 2);
            textInBox(cr, editionName().c_str(), 8, 12, 32, 24, kWhite, 2.5);
            break;
        case 5:
            roundedRect(cr, 2, 2, w - 4, h - 4, 16);
            fillShaded(cr, kNight, 2, h - 2, 2);
            // The box covers both lines of lettering, rows 20 to 64 and 70 to 104. Writing 32.0
            // makes the width a double, which the braces require: a variable int would be a
            // narrowing conversion there.
            bubblesClearOf(cr, w, h, 14, 5, 4, 9, {{16, 16, w - 32.0, 92}});
            textInBox(cr, "THANK YOU", 20, 20, w - 40, 44, kGold.light, 3);
            textInBox(cr, "FOR PLAYING", 30, 70, w - 60, 34, kWhite, 2.5);
            break;
        case 7:
            roundedRect(cr, 2, 6, w - 4, h - 12, 14);
            fillShaded(cr, kNight, 6, h - 6, 2);
            roundedRect(cr, 6, 10, w - 12, h - 20, 10);
            setColour(cr, kGold.base);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            textInBox(cr, "GAME OVER", 14, 12, w - 28, h - 24, 0xF05030, 3.5);
            break;
        case 8: wallpaperTile(cr, 32, 32, Wallpaper::Ranking); break;
        case 9: wallpaperTile(cr, 32, 32, Wallpaper::GameOver); break;
        case 10: triangleArrow(cr, w, h, 1); break;
        case 13: plate(cr, w, h, kRose, editionName().c_str()); break;
        case 30: wallpaperTile(cr, 32, 32, Wallpaper::SelectMode1); break;
        case 2355: wallpaperTile(cr, 32, 32, Wallpaper::SelectMode2); break;
        case 758: wallpaperTile(cr, 32, 32, Wallpaper::Score); break;
        case 49: {
            roundedRect(cr, 4, 10, 24, 30, 6);
            fillShaded(cr, kMetal, 10, 40, 1.2);
            for (int s = -1; s <= 1; s += 2) {
                cairo_new_path(cr);
                cairo_arc(cr, 16 + s * 5, 20, 3, 0, 2 * M_PI);
                fillFlat(cr, 0xF05030, 0.8);
            }
            cairo_rectangle(cr, 10, 40, 4, 7);
            cairo_rectangle(cr, 18, 40, 4, 7);
            fillFlat(cr, kStone.dark, 0.8);
            cairo_move_to(cr, 16, 10);
            cairo_line_to(cr, 16, 4);
            setColour(cr, kInk);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
            cairo_new_path(cr);
            cairo_arc(cr, 16, 3.5, 2, 0, 2 * M_PI);
            fillFlat(cr, kGold.base, 0.8);
            break;
        }
        case 50: frameBorder(cr, w, h, kGold, 6); break;
        case 51: frameBorder(cr, w, h, kGold, 6); break;
        case 52:
            roundedRect(cr, 1, 1, w - 2, h - 2, 8);
            fillShaded(cr, kSky, 1, h - 1, 1.5);
            roundedRect(cr, 6, 6, w - 12, h - 12, 5);
            setColour(cr, kWhite, 0.35);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            break;
        case 53:
            roundedRect(cr, 1, 1, w - 2, h - 2, 8);
            fillShaded(cr, kSky, 1, h - 1, 1.5);
            break;
        case 74: triangleArrow(cr, w, h, 0); break;
        case 75: triangleArrow(cr, w, h, 1); break;
        case 76: triangleArrow(cr, w, h, 2); break;
        case 77: triangleArrow(cr, w, h, 3); break;
        case 451:
            cairo_new_path(cr);
            cairo_move_to(cr, 22, 0);
            cairo_line_to(cr, 32, 22);
            cairo_line_to(cr, 42, 0);
            cairo_close_path(cr);
            fillFlat(cr, 0xE83828, 1.2);
            ball(cr, 32, 40, 20, kGold, 2);
            star(cr, 32, 41, 12, 5, 5);
            fillFlat(cr, kGold.light, 1.0);
            break;
        case 713: bigText(cr, w, h, "PLAYER", kGold.light); break;
        case 714: bigText(cr, w, h, "WINS THE MATCH!", kWhite); break;
        case 715: bigText(cr, w, h, "1", kGold.light); break;
        case 716: bigText(cr, w, h, "2", kGold.light); break;
        case 717:
            cairo_new_path(cr);
            cairo_move_to(cr, 4, 2);
            cairo_line_to(cr, 28, 2);
            cairo_line_to(cr, 31, 23);
            cairo_line_to(cr, 1, 23);
            cairo_close_path(cr);
            fillShaded(cr, kGold, 2, 23, 1.2);
            break;
        case 718:
            roundedRect(cr, 1, 2, 62, 13, 4);
            fillShaded(cr, kStone, 2, 15, 1.2);
            break;
        case 738:
            drawScene(cr, 9);
            textInBox(cr, "THE END", 60, 30, 200, 50, kGold.light, 3);
            {
                Pose p = moodPose(6, 0, 2, 738);
                drawCreature(cr, 0, p, 160, 200, 2.2);
            }
            break;
        case 745:
            roundedRect(cr, 8, 8, w - 16, h - 16, 12);
            setColour(cr, kNight.dark, 0.85);
            cairo_fill(cr);
            textInBox(cr, "CONGRATULATIONS!", 16, 14, w - 32, 34, kGold.light, 3);
            textInBox(cr, "YOU BEAT THEM ALL", 40, 46, w - 80, 22, kWhite, 2);
            break;
        case 754:
        case 755: {
            Pose p = moodPose(6, f, 2, n);
            drawCreature(cr, 0, p, 32, 63, 1.25);
            break;
        }
        case 756: {
            paintGradient(cr, h, kNight.dark, 0x70B0F0);
            for (int i = 0; i < 60; ++i) {
                cairo_new_path(cr);
                // The stars are limited to the top 260 rows, which leaves the area behind the
                // credits plain.
                cairo_arc(cr, unit(i, 56) * w, unit(i, 57) * 260, 0.8 + unit(i, 58), 0, 2 * M_PI);
                setColour(cr, kWhite, 0.8);
                cairo_fill(cr);
            }
            // The staff pages stand on rows 320..559: keep their sky quiet behind the credit lines.
            for (int i = 0; i < 2; ++i) {
                const double y = 250 + i * 40, x = 40 + i * 170;
                cairo_new_path(cr);
                for (int k = 0; k < 3; ++k) {
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, x + k * 16, y - (k == 1 ? 6 : 0), 12, 0, 2 * M_PI);
                }
                setColour(cr, kWhite, 0.6);
                cairo_fill(cr);
            }
            cairo_new_path(cr);
            cairo_move_to(cr, 0, 560);
            // The two waves keep the hill's edge between rows 524 and 548, and the gradient starts
            // at the highest of these.
            for (int x = 0; x <= w; x += 4) cairo_line_to(cr, x, 536 - 8 * std::sin(x * 0.03) - 4 * std::sin(x * 0.07));
            cairo_line_to(cr, w, 560);
            cairo_close_path(cr);
            fillShaded(cr, kGrass, 524, 560, 1.2);
            break;
        }
        case 757:
            drawScene(cr, 5);
            break;
        case 759:
            drawScene(cr, 0);
            // Bubbles float around the two lines of the screen's text (rows 40 and 160), not behind them.
            bubblesClearOf(cr, w, h, 20, 759, 5, 10, {{0, 34, 320, 40}, {0, 154, 320, 40}});
            break;
        case 921:
            cairo_new_path(cr);
            cairo_arc(cr, 20, 20, 16, 0, 2 * M_PI);
            setColour(cr, kInk);
            cairo_set_line_width(cr, 5);
            // The wide ink ring is stroked first and the path kept; the 3-pixel red ring over it
            // leaves one pixel of ink on each side.
            cairo_stroke_preserve(cr);
            setColour(cr, 0xF05030);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            break;
        // This and its mirror image in the next case span 56 by 56 pixels, the size of one step
        // between nodes in routeMap, so their six dots fall with the same spacing as the map's
        // own.
        case 922: pathDots(cr, 40, 24, 96, 80, 0xF05030); break;
        case 923: pathDots(cr, 88, 24, 32, 80, 0xF05030); break;
        case 924: routeMap(cr, w, h); break;
        case 925: worldMap(cr, w, h); break;
        case 870: plate(cr, w, h, kGrass, "START"); break;
        case 2339: stick(cr, 0); break;
        case 2340: stick(cr, -1); break;
        case 2341: stick(cr, 1); break;
        case 2344: {
            // The how-to-play cabinet panel: a bevelled blue frame held by four screws, and a dark
            // glass window (from y 68) where the stick, the button and the captions stand.
            roundedRect(cr, 2, 2, w - 4, h - 4, 10);
            fillShaded(cr, Shades{0x7888C8, 0x485898, 0x283868}, 2, h - 2, 2);
            roundedRect(cr, 5, 5, w - 10, h - 10, 8);
            setColour(cr, 0x98A8E0, 0.8);
            cairo_set_line_width(cr, 1.0);
            cairo_stroke(cr);
            for (int sx = 0; sx < 2; ++sx)
                for (int sy = 0; sy < 2; ++sy) {
                    const double cx = sx ? w - 10 : 10, cy = sy ? h - 10 : 10;
                    ball(cr, cx, cy, 3, kMetal, 0.8);
                    cairo_move_to(cr, cx - 1.8, cy - 1.8);
                    cairo_line_to(cr, cx + 1.8, cy + 1.8);
                    setColour(cr, kMetal.dark);
                    cairo_set_line_width(cr, 0.8);
                    cairo_stroke(cr);
                }
            // The window runs from row 68 to 12 pixels above the bottom, as the glass gradient
            // does.
            roundedRect(cr, 12, 68, w - 24, h - 80, 6);
            cairo_pattern_t* glass = cairo_pattern_create_linear(0, 68, 0, h - 12);
            cairo_pattern_add_color_stop_rgb(glass, 0, 0x18 / 255.0, 0x24 / 255.0, 0x48 / 255.0);
            cairo_pattern_add_color_stop_rgb(glass, 1, 0x08 / 255.0, 0x0C / 255.0, 0x20 / 255.0);
            cairo_set_source(cr, glass);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(glass);
            setColour(cr, kInk);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            // A faint grid on the glass and a reflection across its upper corner.
            cairo_save(cr);
            // The clip lies one pixel inside the window, which keeps the grid, the reflection and
            // the specks off most of its ink edge.
            roundedRect(cr, 13, 69, w - 26, h - 82, 5);
            cairo_clip(cr);
            for (double gx = 20; gx < w - 12; gx += 12) {
                // Lines are added to one path and stroked together below, so the crossings of the
                // translucent grid come out no stronger than the lines.
                cairo_move_to(cr, gx + 0.5, 69);
                cairo_line_to(cr, gx + 0.5, h - 12);
            }
            for (double gy = 76; gy < h - 12; gy += 12) {
                cairo_move_to(cr, 13, gy + 0.5);
                cairo_line_to(cr, w - 13, gy + 0.5);
            }
            setColour(cr, 0x283C70, 0.8);
            cairo_set_line_width(cr, 1.0);
            cairo_stroke(cr);
            cairo_move_to(cr, 13, 100);
            cairo_line_to(cr, 60, 69);
            cairo_line_to(cr, 84, 69);
            cairo_line_to(cr, 13, 116);
            cairo_close_path(cr);
            setColour(cr, 0xFFFFFF, 0.08);
            cairo_fill(cr);
            for (int i = 0; i < 14; ++i) {
                cairo_new_path(cr);
                cairo_arc(cr, 16 + unit(i, 2344) * (w - 32), 72 + unit(i, 2345) * (h - 88), 0.9, 0, 2 * M_PI);
                setColour(cr, kNight.light, 0.9);
                cairo_fill(cr);
            }
            // The clip has to go before the lamps are drawn: they sit 6.5 pixels above the bottom,
            // outside the window, and would vanish.
            cairo_restore(cr);
            // A row of lamps along the frame under the window.
            for (int i = 0; i < 5; ++i) {
                // The lamps are 16 apart, from 32 left to 32 right of the middle, so the row is
                // centred at any width.
                ball(cr, w / 2.0 - 32 + 16 * i, h - 6.5, 2.2, i % 2 ? kGold : kRose, 0.6);
            }
            break;
        }
        case 2345:
        case 2346: {
            // In the pressed picture, 2346, the cap and its shading move down 3 pixels over a base
            // that stays put.
            const double d = n == 2346 ? 3 : 0;
            cairo_new_path(cr);
            cairo_arc(cr, 16, 20, 13, 0, 2 * M_PI);
            fillShaded(cr, kStone, 7, 33, 1.2);
            cairo_new_path(cr);
            cairo_arc(cr, 16, 15 + d, 11, 0, 2 * M_PI);
            fillShaded(cr, n == 2346 ? Shades{0xF07060, 0xC02820, 0x801010} : bubbleShades(1), 4 + d, 26 + d, 1.2);
            break;
        }
        case 2363: bigText(cr, w, h, "!", kGold.light, 2.5); break;
        case 2388: {
            // Ink first, thick, then the white on top: one outline round the union of the puffs.
            for (int pass = 0; pass < 2; ++pass) {
                cairo_new_path(cr);
                cairo_arc(cr, 24, 26, 13, 0, 2 * M_PI);
                cairo_new_sub_path(cr);
                cairo_arc(cr, 48, 18, 16, 0, 2 * M_PI);
                cairo_new_sub_path(cr);
                cairo_arc(cr, 72, 26, 13, 0, 2 * M_PI);
                roundedRect(cr, 12, 24, 72, 13, 6);
                if (pass == 0) {
                    setColour(cr, kInk);
                    // Half of the 2.4-pixel line lies outside the shapes. The second pass covers
                    // the inner half and the lines where the puffs overlap, which leaves a single
                    // outer contour 1.2 pixels wide.
                    cairo_set_line_width(cr, 2.4);
                    cairo_stroke(cr);
                } else {
                    cairo_pattern_t* g = cairo_pattern_create_linear(0, 2, 0, 38);
                    cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
                    cairo_pattern_add_color_stop_rgb(g, 1, 0.82, 0.86, 0.94);
                    cairo_set_source(cr, g);
                    cairo_fill(cr);
                    cairo_pattern_destroy(g);
                }
            }
            break;
        }
        case 2404:
            // The right part stays clear for the bouncing badge (picture 4), which lands at (128, 22).
            logoLetters(cr, 2, 2, 124, 50, -1);
            textInBox(cr, "BUBBLE PUZZLE", 4, 54, 120, 20, kWhite, 2);
            for (int i = 0; i < 3; ++i) ball(cr, 190 + i * 12, 10 + (i % 2) * 8, 5, bubbleShades(1 + i * 3), 1.0);
            break;
        // The joined string is a temporary that lives to the end of the statement, so its
        // characters stay valid throughout the call.
        case 2405: plate(cr, w, h, kRose, ("ZINDLE " + editionName()).c_str()); break;
        case 2413: stripPlate(cr, w, h, kGrass, "PRACTICE"); break;
        case 2414: stripPlate(cr, w, h, kGrass, "SHORT COURSE"); break;
        case 2415: stripPlate(cr, w, h, kSky, "NORMAL COURSE"); break;
        case 2416: stripPlate(cr, w, h, kRose, "LONG COURSE"); break;
        case 2428: stripPlate(cr, w, h, kRose, "MIXED STAGES"); break;
        case 2417: bigText(cr, w, h, "VS", 0xF05030); break;
        case 2418: bigText(cr, w, h, "SELECT GAME", kGold.light); break;
        case 2421: stripPlate(cr, w, h, kGrass, "3 STAGES"); break;
        case 2423: bigText(cr, w, h, "SELECT COURSE", kGold.light); break;
        case 2424: textInBox(cr, "PUZZLE", 16, 2, 72, h - 4, kWhite, 2.5); break;  // inside the 72-pixel panel
        case 2425: textInBox(cr, "1 PLAYER", 16, 2, 72, h - 4, kGold.light, 2.5); break;  // inside the 72-pixel panel
        case 2426: textInBox(cr, "PLAYER", 16, 2, 72, h - 4, kWhite, 2.5); break;  // inside the 72-pixel panel
        case 2427: textInBox(cr, "COMPUTER", 16, 2, 72, h - 4, kWhite, 2.5); break;  // inside the 72-pixel panel
        default:
            if (n >= 14 && n <= 29) {
                // The 16 pictures carry the shine from 0 to exactly 1, so the first and the last
                // show the letters without it.
                logoLetters(cr, 4, 4, w - 8, 56, f / 15.0);
                for (int i = 0; i < 5; ++i) {
                    // The absolute sine repeats every 8 frames, so the 16 pictures hold two
                    // bounces. Each ball runs 3 frames ahead of the one to its left, which sends a
                    // wave along the row.
                    const double bob = std::fabs(std::sin((f + i * 3) * M_PI / 8)) * 10;
                    ball(cr, 24 + i * 40, 70 - bob, 6, bubbleShades(1 + i), 1.2);
                }
            } else if (n >= 45 && n <= 48) {
                Pose p = moodPose(0, f % 2 ? 2 : 0, 4, n);
                drawCreature(cr, n <= 46 ? 0 : 1, p, 16, 47, 0.95);
            } else if (n >= 54 && n <= 73) {
                // One bob cycle takes the 20 pictures of the run. The colour changes every fifth
                // picture and so passes through 1 to 4.
                const double bob = std::sin(f * 2 * M_PI / 20) * 3;
                ball(cr, 16, 12 + bob, 9, bubbleShades(1 + (f / 5) % 8), 1.2);
                star(cr, 16, 12 + bob, 5, 2, 4, f * 0.3);
                setColour(cr, kWhite);
                cairo_fill(cr);
            } else if (n >= 448 && n <= 455) {
                ending(cr, n, w, h);
            } else if (n >= 724 && n <= 731) {
                static const char* letters = "WIN!LOSE";
                // One letter a picture: 724 to 727 spell WIN! on gold balls, and 728 to 731 spell
                // LOSE on stone ones.
                const char s[2] = {letters[n - 724], 0};
                ball(cr, 16, 16, 15, n <= 727 ? kGold : kStone, 1.5);
                textInBox(cr, s, 6, 5, 20, 22, kWhite, 2.5);
            } else if (n >= 746 && n <= 753) {
                // One swing takes the eight pictures. The balloon moves half as far as the end of
                // its string, so the string appears to trail behind.
                const double sway = std::sin(f * 2 * M_PI / 8) * 2;
                cairo_move_to(cr, 12, 18);
                cairo_line_to(cr, 12 + sway, 24);
                setColour(cr, kInk);
                cairo_set_line_width(cr, 1);
                cairo_stroke(cr);
                cairo_new_path(cr);
                cairo_save(cr);
                cairo_translate(cr, 12 + sway * 0.5, 10);
                cairo_scale(cr, 7, 8.5);
                cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
                cairo_restore(cr);
                fillShaded(cr, bubbleShades(1 + f), 2, 18, 1.2);
            } else if (n >= 792 && n <= 797) {
                goBurst(cr, f);
            } else if (n >= 849 && n <= 869) {
                walkerFigure(cr, n);
            } else if (n >= 871 && n <= 897) {
                // 871 to 897 show the numbers 1 to 27; from 21, picture 891, the plate turns rose.
                std::snprintf(buf, sizeof buf, "%d", n - 870);
                plate(cr, w, h, n - 870 >= 21 ? kRose : kStone, buf);
            } else if (n >= 899 && n <= 920) {
                // Two runs of 11 pictures, 899 to 909 for the left and 910 to 920 for the right,
                // each restarting the frame at 0.
                diagonalArrow(cr, n <= 909, n <= 909 ? n - 899 : n - 910);
            } else if (n >= 2125 && n <= 2240) {
                // Four frames of 29 tiles, stored frame by frame: 2125 is tile 0 of frame 0, 2154
                // is tile 0 of frame 1 and 2240 is tile 28 of frame 3.
                const int k = n - 2125;
                titleTile(cr, k % 29, k / 29);
            } else if (n >= 2241 && n <= 2338) {
                // Frames are counted from 1. The left character has 53 of them, up to 2293, and
                // the right one 45, up to 2338. The shared bubble cluster, frames 46 to 53, is
                // therefore drawn in the first run alone.
                if (n <= 2293)
                    titleCharacter(cr, n - 2240, false);
                else
                    titleCharacter(cr, n - 2293, true);
            } else if (n >= 2356 && n <= 2362) {
                Pose p;
                p.faceLeft = n != 2362;
                p.eyes = kEyesHappy;
                // The lines below change single fields of the happy pose. 2356 and 2362 keep it as
                // it is and differ in their facing alone.
                if (n == 2357) p.armL = p.armR = 1, p.squashY = 1.1;
                if (n == 2358) p.armL = p.armR = 0.6;
                if (n == 2359) p.squashY = 0.75;
                if (n == 2360) p.squashY = 0.8, p.eyes = kEyesClosed;
                if (n == 2361) p.squashY = 1.15, p.armL = p.armR = 1, p.mouth = kMouthOpen;
                drawCreature(cr, 1, p, 24, 47, 0.95);
            } else if (n >= 2364 && n <= 2387) {
                Pose p;
                // Eight pictures make one whole walk cycle, in eighths from 0 to 0.875.
                if (n <= 2371) p.walk = (n - 2364) / 8.0;
                else if (n <= 2374) p.eyes = n == 2374 ? kEyesWide : kEyesOpen, p.lean = -(n - 2372) * 0.12;
                else if (n <= 2381) p = moodPose(n == 2377 ? 1 : 2, n - 2377, 5, n), p.mouth = kMouthO;
                else p.walk = (n - 2382) / 6.0, p.lean = 0.15, p.eyes = kEyesWorried;
                drawCreature(cr, 0, p, 24, 63, 1.25);
            } else if (n >= 2389 && n <= 2403) {
                // Picture order is not creature order: 12 stands in place of 7 and 7 after 11, and
                // 1 is left out. Picture 2395 shows creature 12, and 2402 shows 14, which portrait
                // builds itself.
                static const int who[15] = {0, 2, 3, 4, 5, 6, 12, 8, 9, 10, 11, 7, 13, 14, 15};
                portrait(cr, who[n - 2389]);
            } else if (n >= 2406 && n <= 2412) {
                caption(cr, w, h, kCaptions[n - 2406]);
            } else {
                // drawBlank has filled the result already, so the function returns here; going on
                // to toPicture would replace it with the unused canvas.
                drawBlank(entry, out);
                return;
            }
            break;
    }
    c.toPicture(entry.keyed, out);
}

}  // namespace art
