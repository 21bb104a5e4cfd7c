// Stage backgrounds (one scene a puzzle round and more for VS) and the frames around the fields.
#include <cmath>

#include "art_common.h"
#include "art_parts.h"

namespace art {

namespace {

// Both colours are packed as 0xRRGGBB; each channel is shifted out, masked to 8 bits and divided
// by 255 because cairo takes channels from 0 to 1. The paint covers the whole clip area, so a
// scene has to start with its sky, which would hide anything drawn earlier.
void skyGradient(cairo_t* cr, std::uint32_t top, std::uint32_t bottom, int h = 240) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(p, 0, ((top >> 16) & 255) / 255.0, ((top >> 8) & 255) / 255.0, (top & 255) / 255.0);
    cairo_pattern_add_color_stop_rgb(p, 1, ((bottom >> 16) & 255) / 255.0, ((bottom >> 8) & 255) / 255.0,
                                     (bottom & 255) / 255.0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

// Fills everything from a wavy crest down to the bottom edge at y 240. The weights 0.6 and 0.4 add
// up to 1, so the crest stays within amp of base: base 170 and amp 14 keep it between y 156 and
// 184. Nearer hills must be drawn after farther ones, since each range covers all that lies below
// its crest.
void hills(cairo_t* cr, double base, double amp, double freq, double phase, std::uint32_t colour) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 240);
    for (int x = 0; x <= 320; x += 4)
        cairo_line_to(cr, x, base - amp * (0.6 * std::sin(x * freq + phase) + 0.4 * std::sin(x * freq * 2.3 + phase * 1.7)));
    cairo_line_to(cr, 320, 240);
    cairo_close_path(cr);
    setColour(cr, colour);
    cairo_fill(cr);
}

// Three circles and a rectangle form one path with a single fill, so a translucent cloud keeps the
// same density where they overlap; separate fills would show the seams. The point x, y is the
// centre of the left circle, and the shape runs from x - 8s to x + 30s.
void cloud(cairo_t* cr, double x, double y, double s, std::uint32_t c = 0xFFFFFF, double alpha = 0.85) {
    cairo_new_path(cr);
    cairo_arc(cr, x, y, 8 * s, 0, 2 * M_PI);
    // A new sub-path stops cairo_arc from joining the previous circle to this one with a straight
    // line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + 10 * s, y - 4 * s, 10 * s, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + 22 * s, y, 8 * s, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_rectangle(cr, x, y, 22 * s, 8 * s);
    setColour(cr, c, alpha);
    cairo_fill(cr);
}

}  // namespace

// A scene by number, shared with the screens that show stage backgrounds and cut-scene backgrounds.
void drawScene(cairo_t* cr, int scene) {
    // The remainder lets scene numbers above 11 start over, so 13 shows the beach. Remainder 11
    // has no case of its own and goes to default, as does a negative remainder.
    switch (scene % 12) {
        case 0:  // meadow
            skyGradient(cr, 0x70B8F0, 0xD8F0FF);
            cloud(cr, 30, 40, 1.2);
            cloud(cr, 200, 60, 0.9);
            hills(cr, 170, 14, 0.02, 0.5, kGrass.light);
            hills(cr, 200, 10, 0.035, 2.0, kGrass.base);
            break;
        case 1:  // beach
            skyGradient(cr, 0x58A8F0, 0xF8F0D0);
            cairo_rectangle(cr, 0, 150, 320, 40);
            setColour(cr, kSea.base);
            cairo_fill(cr);
            for (int i = 0; i < 10; ++i) {
                cairo_move_to(cr, i * 34 + 5, 160 + (i % 3) * 8);
                cairo_line_to(cr, i * 34 + 20, 160 + (i % 3) * 8);
                setColour(cr, kSea.light);
                cairo_set_line_width(cr, 2);
                cairo_stroke(cr);
            }
            hills(cr, 195, 5, 0.02, 1, 0xF0D8A0);
            cairo_new_path(cr);
            cairo_arc(cr, 260, 50, 20, 0, 2 * M_PI);
            setColour(cr, 0xFFF0A0);
            cairo_fill(cr);
            break;
        case 2:  // forest
            skyGradient(cr, 0x88C8A0, 0xE0F0C8);
            for (int i = 0; i < 14; ++i) {
                // Multiplying by 37 and taking the remainder by 50 scatters the treetops without
                // random numbers: trees 0, 1 and 2 start at y 60, 97 and 84. Trees are 36 wide and
                // at most 29 apart, so neighbours overlap.
                const double x = i * 24 + (i % 3) * 5, top = 60 + (i * 37 % 50);
                cairo_new_path(cr);
                cairo_move_to(cr, x, top);
                cairo_line_to(cr, x + 18, 210);
                cairo_line_to(cr, x - 18, 210);
                cairo_close_path(cr);
                setColour(cr, i % 2 ? kGrass.dark : 0x3C8838);
                cairo_fill(cr);
            }
            hills(cr, 215, 4, 0.05, 0, kEarth.base);
            break;
        case 3:  // sunset desert
            skyGradient(cr, 0xF08858, 0xFFE0A0);
            cairo_new_path(cr);
            cairo_arc(cr, 160, 140, 40, 0, 2 * M_PI);
            setColour(cr, 0xFFF0C0);
            cairo_fill(cr);
            hills(cr, 175, 20, 0.015, 1.5, 0xE0A060);
            hills(cr, 205, 12, 0.03, 0.2, 0xC07840);
            break;
        case 4:  // snow field
            skyGradient(cr, 0x98B8E0, 0xF0F8FF);
            hills(cr, 140, 40, 0.012, 0.3, 0xC8D8F0);
            hills(cr, 190, 12, 0.03, 1.0, kWhite);
            for (int i = 0; i < 40; ++i) {
                cairo_new_path(cr);
                // Each scattered quantity in these scenes passes its own second argument to unit,
                // from 1 here up to 18 in the last scene. No two share a number; keep that when
                // adding another scatter.
                cairo_arc(cr, unit(i, 1) * 320, unit(i, 2) * 180, 1.2 + unit(i, 3), 0, 2 * M_PI);
                setColour(cr, kWhite, 0.9);
                cairo_fill(cr);
            }
            break;
        case 5:  // night town
            skyGradient(cr, kNight.dark, kNight.light);
            for (int i = 0; i < 50; ++i) {
                cairo_new_path(cr);
                cairo_arc(cr, unit(i, 4) * 320, unit(i, 5) * 120, 0.8 + unit(i, 6) * 0.8, 0, 2 * M_PI);
                setColour(cr, kWhite, 0.8);
                cairo_fill(cr);
            }
            for (int i = 0; i < 12; ++i) {
                const double x = i * 28, h = 40 + unit(i, 7) * 60;
                cairo_rectangle(cr, x, 220 - h, 26, h + 20);
                setColour(cr, 0x182040);
                cairo_fill(cr);
                // The window rows follow the height: a block 40 tall gets wy 0, 10 and 20, while
                // 30 fails the test. The columns start at 4, 12 and 20. The value wy * 7 + wx
                // differs for every window of a block, 82 for the middle one in the second row, so
                // each window is decided on its own.
                for (int wy = 0; wy < h - 10; wy += 10)
                    for (int wx = 4; wx < 22; wx += 8)
                        if (mix(i, wy * 7 + wx) % 3 == 0) {
                            cairo_rectangle(cr, x + wx, 226 - h + wy, 4, 5);
                            setColour(cr, kGold.light);
                            cairo_fill(cr);
                        }
            }
            break;
        case 6:  // cave
            skyGradient(cr, 0x403028, 0x806048);
            for (int i = 0; i < 12; ++i) {
                cairo_new_path(cr);
                cairo_move_to(cr, i * 28, 0);
                cairo_line_to(cr, i * 28 + 14, 30 + unit(i, 8) * 40);
                cairo_line_to(cr, i * 28 + 28, 0);
                setColour(cr, 0x302018);
                cairo_fill(cr);
                cairo_new_path(cr);
                cairo_arc(cr, unit(i, 9) * 320, 80 + unit(i, 10) * 120, 3, 0, 2 * M_PI);
                setColour(cr, 0x70E0D0, 0.7);
                cairo_fill(cr);
            }
            break;
        case 7:  // under the sea
            skyGradient(cr, 0x2880B0, 0x104060);
            for (int i = 0; i < 30; ++i) {
                cairo_new_path(cr);
                cairo_arc(cr, unit(i, 11) * 320, unit(i, 12) * 240, 1 + unit(i, 13) * 3, 0, 2 * M_PI);
                setColour(cr, kSea.light, 0.6);
                cairo_set_line_width(cr, 1);
                cairo_stroke(cr);
            }
            for (int i = 0; i < 8; ++i) {
                cairo_move_to(cr, 20 + i * 40, 240);
                cairo_curve_to(cr, 10 + i * 40, 200, 30 + i * 40, 180, 20 + i * 40, 150 + (i % 3) * 10);
                setColour(cr, 0x38A060);
                cairo_set_line_width(cr, 4);
                cairo_stroke(cr);
            }
            break;
        case 8:  // castle hall
            skyGradient(cr, 0x584868, 0x887898);
            for (int y = 0; y < 240; y += 16)
                for (int x = (y / 16) % 2 * 16; x < 320; x += 32) {
                    // Each brick is 2 pixels smaller than its 32 by 16 cell both ways, so the
                    // gradient shows through as mortar. Odd rows start half a brick further right.
                    cairo_rectangle(cr, x + 1, y + 1, 30, 14);
                    setColour(cr, 0x6C5C7C);
                    cairo_fill(cr);
                }
            for (int i = 0; i < 3; ++i) {
                roundedRect(cr, 40 + i * 110, 40, 40, 80, 20);
                setColour(cr, 0x283050);
                cairo_fill(cr);
            }
            break;
        case 9:  // sky high
            skyGradient(cr, 0x4898F0, 0xB8E0FF);
            for (int i = 0; i < 8; ++i) cloud(cr, unit(i, 14) * 300, 30 + i * 28, 0.8 + unit(i, 15));
            break;
        case 10:  // volcano
            skyGradient(cr, 0x582020, 0xC05830);
            cairo_new_path(cr);
            cairo_move_to(cr, 60, 240);
            cairo_line_to(cr, 140, 90);
            cairo_line_to(cr, 180, 90);
            cairo_line_to(cr, 260, 240);
            setColour(cr, 0x402018);
            cairo_fill(cr);
            cairo_new_path(cr);
            cairo_move_to(cr, 140, 90);
            cairo_line_to(cr, 180, 90);
            cairo_line_to(cr, 170, 130);
            cairo_line_to(cr, 150, 130);
            setColour(cr, 0xF88820);
            cairo_fill(cr);
            break;
        default:  // space
            skyGradient(cr, 0x080818, 0x281848);
            for (int i = 0; i < 70; ++i) {
                cairo_new_path(cr);
                cairo_arc(cr, unit(i, 16) * 320, unit(i, 17) * 240, 0.7 + unit(i, 18), 0, 2 * M_PI);
                setColour(cr, kWhite, 0.9);
                cairo_fill(cr);
            }
            cairo_new_path(cr);
            cairo_arc(cr, 250, 70, 26, 0, 2 * M_PI);
            // The shading limits 44 and 96 are the top and bottom of the planet, 70 minus and plus
            // its radius of 26.
            fillShaded(cr, kRose, 44, 96, 0);
            break;
    }
}

namespace {

// The wall of a frame: a stone border with the field windows cut out (transparent).
void frameWalls(cairo_t* cr, const double (*windows)[2], int count) {
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, 320, 240);
    // Under the even-odd rule a point inside both the outer rectangle and one window counts as
    // outside, which makes the hole. This holds as long as the windows don't overlap each other.
    // An entry is a left and a right x; the height is fixed, from y 22 to 184.
    for (int i = 0; i < count; ++i) cairo_rectangle(cr, windows[i][0], 22, windows[i][1] - windows[i][0], 162);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 320, 240);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.40, 0.36, 0.50);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.22, 0.20, 0.32);
    cairo_set_source(cr, p);
    // The path is kept for the clip below, which also follows the even-odd rule, so the brick
    // lines stay out of the windows.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    cairo_clip(cr);
    for (int y = 0; y < 240; y += 12)
        for (int x = (y / 12) % 2 * 12; x < 320; x += 24) {
            cairo_rectangle(cr, x + 0.5, y + 0.5, 23, 11);
            setColour(cr, 0x201830, 0.5);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
    cairo_restore(cr);
    // The restore ends the clip, but the state was saved after the even-odd rule had been set, so
    // the rule has to be put back by hand.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    for (int i = 0; i < count; ++i) {
        // The trim stays outside the opening. For a left edge at 24 the gold line, 2 wide and
        // centred on 22.5, covers 21.5 to 23.5, and the ink line around it covers 20.5 to 21.5, so
        // the two meet without a gap.
        cairo_rectangle(cr, windows[i][0] - 1.5, 20.5, windows[i][1] - windows[i][0] + 3, 165);
        setColour(cr, kGold.base);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_rectangle(cr, windows[i][0] - 3, 19, windows[i][1] - windows[i][0] + 6, 168);
        setColour(cr, kInk);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
}

}  // namespace

// The entry sets the canvas size, but the drawing uses fixed 320 by 240 coordinates with no
// scaling. Any n below kStageFrameWide is taken as a background; from there on, a number that
// matches none of the four frames draws nothing.
void drawStagePicture(int n, const ManifestEntry& entry, Picture& out) {
    Canvas c(entry.width, entry.height);
    cairo_t* cr = c.cr();
    if (n < kStageFrameWide) {
        drawScene(cr, n - kFirstStageBackground);
    } else {
        // The windows run from the walls to the field bottom; the score line stays above.
        static const double wide[1][2] = {{24, 296}};
        static const double narrow[1][2] = {{96, 224}};
        // Both fields are 128 wide, with walls of 24 outside and 16 between. The left one has the
        // same span as the window of the puzzle-side frame, and the narrow frame centres the same
        // width on x 160.
        static const double two[2][2] = {{24, 152}, {168, 296}};
        static const double side[1][2] = {{24, 152}};
        if (n == kStageFrameWide) frameWalls(cr, wide, 1);
        if (n == kStageFrameNarrow) frameWalls(cr, narrow, 1);
        if (n == kStageFrameTwoFields) frameWalls(cr, two, 2);
        if (n == kStageFramePuzzleSide) frameWalls(cr, side, 1);
    }
    c.toPicture(entry.keyed, out);
}

}  // namespace art
