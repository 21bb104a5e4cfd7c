// The field pieces: launchers and their arrows, aim-guide dots, field bottom, lowered ceiling and
// the hurry-up count-down.
#include <cmath>
#include <cstdio>

#include "art_common.h"
#include "art_parts.h"

namespace art {

namespace {

// Direction of a launcher angle: 31 straight up, lower values to the right.
void angleVector(int angle, double& dx, double& dy) {
    // One step is pi/64, about 2.8 degrees. 31 gives d = 0 and the vector (0, -1), which is up
    // because cairo's y grows downward. 0 gives about 87 degrees, almost flat to the right, and 62
    // is its mirror image on the left.
    const double d = (31 - angle) * M_PI / 64;
    dx = std::sin(d);
    dy = -std::cos(d);
}

// The shape is laid out along the positive x axis from the pivot (32, 32) and then rotated, so one
// set of coordinates serves all angles. The cannon branch takes fixed metal and stone colours;
// body matters to the arrow branch alone.
void arrow(cairo_t* cr, int angle, const Shades& body, bool cannon) {
    double dx, dy;
    angleVector(angle, dx, dy);
    cairo_save(cr);
    cairo_translate(cr, 32, 32);
    // atan2 of the direction turns the x axis onto it: for angle 31, atan2(-1, 0) is a quarter
    // turn anticlockwise on the screen.
    cairo_rotate(cr, std::atan2(dy, dx));
    cairo_new_path(cr);
    if (cannon) {
        roundedRect(cr, 4, -4.5, 22, 9, 2);
        fillShaded(cr, kMetal, -4.5, 4.5, 1.0);
        cairo_rectangle(cr, 24, -6, 5, 12);
        fillFlat(cr, kStone.dark, 1.0);
    } else {
        cairo_move_to(cr, 9, -2.5);
        cairo_line_to(cr, 21, -2.5);
        cairo_line_to(cr, 21, -6);
        cairo_line_to(cr, 30, 0);
        cairo_line_to(cr, 21, 6);
        cairo_line_to(cr, 21, 2.5);
        cairo_line_to(cr, 9, 2.5);
        cairo_close_path(cr);
        // The gradient runs across the arrow in its rotated space, so the light edge turns with
        // it; on an upright arrow it lies on the left.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, -6, 0, 6);
        cairo_pattern_add_color_stop_rgb(p, 0, ((body.light >> 16) & 255) / 255.0, ((body.light >> 8) & 255) / 255.0,
                                         (body.light & 255) / 255.0);
        cairo_pattern_add_color_stop_rgb(p, 1, ((body.dark >> 16) & 255) / 255.0, ((body.dark >> 8) & 255) / 255.0,
                                         (body.dark & 255) / 255.0);
        cairo_set_source(cr, p);
        // The path is kept for the ink outline, which must come after the fill or half its width
        // would be painted over.
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        setColour(cr, kInk);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// Spokes stand 30 degrees apart and one step turns them a ninth of that, so step 9 would look like
// step 0. Steps 0 to 8 therefore loop without a jump.
void wheel(cairo_t* cr, int step, const Shades& trim) {
    // A half-sunk gear wheel whose spokes turn with the angle.
    cairo_new_path(cr);
    cairo_move_to(cr, 2, 31);
    cairo_arc(cr, 24, 22, 22, M_PI, 2 * M_PI);
    cairo_line_to(cr, 46, 31);
    cairo_close_path(cr);
    fillShaded(cr, kWood, 0, 31, 1.2);
    for (int i = 0; i < 12; ++i) {
        const double a = M_PI + (i + step / 9.0) * M_PI / 6;
        // A positive sine points below the hub, where the wheel is sunk. The 0.05 margin keeps
        // level spokes in spite of rounding: step 0 draws seven spokes, both level ones included,
        // while step 1 draws six.
        if (std::sin(a) > 0.05) continue;
        cairo_new_path(cr);
        cairo_move_to(cr, 24 + std::cos(a) * 9, 22 + std::sin(a) * 9);
        cairo_line_to(cr, 24 + std::cos(a) * 19, 22 + std::sin(a) * 19);
        setColour(cr, kWood.dark);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    cairo_arc(cr, 24, 22, 9, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    fillShaded(cr, trim, 13, 22, 1.0);
    // The stone band comes last so that it covers the straight foot of the wheel.
    cairo_rectangle(cr, 0, 26, 48, 6);
    fillShaded(cr, kStone, 26, 32, 1.0);
}

// A negative digit asks for the empty ring. Otherwise digit must be 0 to 9, since it is added to
// the character '0' to make a one-letter string.
void hurry(cairo_t* cr, int digit, const Shades& s) {
    if (digit < 0) {
        cairo_arc(cr, 12, 12, 9, 0, 2 * M_PI);
        setColour(cr, s.dark, 0.9);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        return;
    }
    cairo_new_path(cr);
    cairo_arc(cr, 12, 12, 10.5, 0, 2 * M_PI);
    fillShaded(cr, s, 1, 23, 1.2);
    char t[2] = {static_cast<char>('0' + digit), 0};
    textInBox(cr, t, 4, 3, 16, 18, kWhite, 2.0, 15);
}

void ceiling(cairo_t* cr, int w, int h, bool lip) {
    // With a lip, the last two rows are left free for the points of the teeth.
    const int plate = lip ? h - 2 : h;
    cairo_rectangle(cr, 0, 0, w, plate);
    fillShaded(cr, kMetal, 0, plate, 1.0);
    // Rivets sit at 7, 21, 35 and so on, midway between the seams at 14, 28 and 42, which makes
    // courses of 14 rows.
    for (int y = 7; y < plate; y += 14)
        for (int x = 8; x < w; x += 16) {
            cairo_new_path(cr);
            cairo_arc(cr, x, y, 1.4, 0, 2 * M_PI);
            setColour(cr, kMetal.dark);
            cairo_fill(cr);
        }
    for (int y = 14; y < plate; y += 14) {
        // The half-pixel offset centres the one-pixel line on a pixel row; on a whole coordinate
        // it would smear over two.
        cairo_move_to(cr, 0, y + 0.5);
        cairo_line_to(cr, w, y + 0.5);
        setColour(cr, kMetal.dark);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    if (lip) {
        for (int x = 0; x < w; x += 8) {
            cairo_new_path(cr);
            // The teeth start one row inside the plate so that no gap shows between them and its
            // edge.
            cairo_move_to(cr, x, plate - 1);
            cairo_line_to(cr, x + 4, h);
            cairo_line_to(cr, x + 8, plate - 1);
            cairo_close_path(cr);
            setColour(cr, kStone.dark);
            cairo_fill(cr);
        }
    }
}

}  // namespace

// The number alone selects the drawing; the entry supplies the canvas size and the keyed flag. A
// number outside the ranges draws nothing, and the untouched canvas is still converted.
void drawFieldPicture(int n, const ManifestEntry& entry, Picture& out) {
    Canvas c(entry.width, entry.height);
    cairo_t* cr = c.cr();
    const Shades p1Trim = kGrass, p2Trim = kSky;
    if (n >= 926 && n <= 988) {
        // 926 to 988 map to angles 0 to 62, with 957 upright at 31.
        arrow(cr, n - 926, kGold, false);
    } else if (n >= 761 && n <= 791) {
        // One cannon picture serves two angle steps: 761 is angle 0, 762 is angle 2 and 791 is
        // angle 60.
        arrow(cr, 2 * (n - 761), kMetal, true);
    } else if (n == 760) {
        roundedRect(cr, 4, 6, 40, 24, 5);
        fillShaded(cr, kMetal, 6, 30, 1.2);
        for (int i = 0; i < 3; ++i) {
            cairo_new_path(cr);
            cairo_arc(cr, 12 + i * 12, 24, 3, 0, 2 * M_PI);
            fillFlat(cr, kStone.dark, 0.8);
        }
        cairo_rectangle(cr, 14, 8, 20, 6);
        fillFlat(cr, 0xF05030, 0.8);
    } else if ((n >= 821 && n <= 829) || (n >= 832 && n <= 840)) {
        // Nine pictures a side give steps 0 to 8, one full spoke spacing.
        wheel(cr, (n - (n >= 832 ? 832 : 821)), n >= 832 ? p2Trim : p1Trim);
    } else if (n == 830 || n == 841) {
        // The two levers mirror each other about x = 8: the post at 2 to 8 becomes 8 to 14, and
        // the x values 5 and 11 change places.
        const bool right = n == 830;
        cairo_rectangle(cr, right ? 2 : 8, 10, 6, 14);
        fillShaded(cr, kWood, 10, 24, 1.0);
        cairo_move_to(cr, right ? 5 : 11, 12);
        cairo_line_to(cr, right ? 11 : 5, 3);
        setColour(cr, kInk);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
        cairo_new_path(cr);
        cairo_arc(cr, right ? 11 : 5, 3.5, 3, 0, 2 * M_PI);
        fillFlat(cr, 0xE83828, 1.0);
    } else if (n == 831 || n == 842) {
        cairo_new_path(cr);
        cairo_move_to(cr, 1, 1);
        cairo_line_to(cr, 23, 1);
        cairo_line_to(cr, 19, 15);
        cairo_line_to(cr, 5, 15);
        cairo_close_path(cr);
        fillShaded(cr, n == 831 ? p1Trim : p2Trim, 1, 15, 1.0);
        cairo_rectangle(cr, 0, 0, 24, 3);
        fillFlat(cr, kWood.dark, 0.8);
    } else if (n == 798) {
        cairo_rectangle(cr, 0, 0, 128, 56);
        fillShaded(cr, kStone, 0, 56, 0);
        for (int x = 0; x < 128; x += 8) {
            cairo_new_path(cr);
            cairo_move_to(cr, x, 0);
            cairo_line_to(cr, x + 4, 0);
            cairo_line_to(cr, x + 8, 4);
            cairo_line_to(cr, x + 4, 4);
            cairo_close_path(cr);
            setColour(cr, (x / 8) % 2 ? kGold.base : kInk);
            cairo_fill(cr);
        }
        cairo_rectangle(cr, 0, 0, 128, 4);
        setColour(cr, kGold.base, 0.5);
        cairo_fill(cr);
        for (int y = 12; y < 56; y += 12)
            for (int x = ((y / 12) % 2) * 12; x < 128; x += 24) {
                // Odd courses start half a brick in: y = 12 begins at x = 12, y = 24 at x = 0,
                // with bricks 24 apart.
                roundedRect(cr, x + 1, y - 6, 22, 10, 2);
                setColour(cr, kStone.dark, 0.6);
                cairo_set_line_width(cr, 1);
                cairo_stroke(cr);
            }
        cairo_move_to(cr, 0, 4.5);
        cairo_line_to(cr, 128, 4.5);
        setColour(cr, kInk);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    } else if (n >= 799 && n <= 812) {
        const bool second = n >= 806;
        // Each colour set holds seven pictures: k 0 to 5 are digits and k 6 is the ring, so 805 is
        // the first set's ring and 806 the second set's 0.
        const int k = n - (second ? 806 : 799);
        hurry(cr, k == 6 ? -1 : k, second ? Shades{0x90B8FF, 0x2C64E8, 0x143488} : Shades{0xFF9C8C, 0xE83828, 0x901810});
    } else if (n >= 813 && n <= 820) {
        ball(cr, 3, 3, 2.5, bubbleShades(n - 812), 0.8);
    } else if (n >= 843 && n <= 848) {
        const bool wide = n >= 846;
        const int k = n - (wide ? 846 : 843);  // 0 end, 1 middle, 2 one row
        // A middle piece has no lip, so its plate runs the full height and another piece can
        // follow below it.
        ceiling(cr, entry.width, entry.height, k != 1);
        (void)wide;
    }
    c.toPicture(entry.keyed, out);
}

}  // namespace art
