// Bubbles of both picture sets, the special kinds, and the effects that bubble objects show.
#include <cmath>

#include "art_common.h"
#include "art_parts.h"

namespace art {

// The inner mark of each colour, so that colours read apart without hue: triangle, diamond, dot,
// plus, ring, two bars, saltire, square.
void colourMark(cairo_t* cr, int colour, double cx, double cy, double s) {
    // Colours 3, 4, 6, 7 and 8 take the dark shade of their own palette as ink and the others the
    // light one, so the mark contrasts with the body it lies on.
    const Shades& sh = bubbleShades(colour);
    const bool lightBody = colour == 3 || colour == 4 || colour == 6 || colour == 7 || colour == 8;
    const std::uint32_t ink = lightBody ? sh.dark : sh.light;
    setColour(cr, ink);
    // The pen width counts only for the two stroked marks, 5 and 7; the others are filled. The
    // ring of 5 has radius 0.8 s, so its stroke covers 0.525 s to 1.075 s.
    cairo_set_line_width(cr, s * 0.55);
    cairo_new_path(cr);
    switch (colour) {
        case 1:
            cairo_move_to(cr, cx, cy - s * 1.1);
            cairo_line_to(cr, cx + s, cy + s * 0.7);
            cairo_line_to(cr, cx - s, cy + s * 0.7);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        case 2:
            cairo_move_to(cr, cx, cy - s * 1.1);
            cairo_line_to(cr, cx + s * 0.9, cy);
            cairo_line_to(cr, cx, cy + s * 1.1);
            cairo_line_to(cr, cx - s * 0.9, cy);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        case 3:
            cairo_arc(cr, cx, cy, s * 0.75, 0, 2 * M_PI);
            cairo_fill(cr);
            break;
        case 4:
            // Both bars go into one path and are filled together. They run the same way round, so
            // cairo's default winding rule fills the crossing as well.
            cairo_rectangle(cr, cx - s * 0.3, cy - s, s * 0.6, s * 2);
            cairo_rectangle(cr, cx - s, cy - s * 0.3, s * 2, s * 0.6);
            cairo_fill(cr);
            break;
        case 5:
            cairo_arc(cr, cx, cy, s * 0.8, 0, 2 * M_PI);
            cairo_stroke(cr);
            break;
        case 6:
            cairo_rectangle(cr, cx - s, cy - s * 0.75, s * 2, s * 0.55);
            cairo_rectangle(cr, cx - s, cy + s * 0.2, s * 2, s * 0.55);
            cairo_fill(cr);
            break;
        case 7:
            cairo_move_to(cr, cx - s * 0.8, cy - s * 0.8);
            cairo_line_to(cr, cx + s * 0.8, cy + s * 0.8);
            cairo_move_to(cr, cx + s * 0.8, cy - s * 0.8);
            cairo_line_to(cr, cx - s * 0.8, cy + s * 0.8);
            cairo_stroke(cr);
            break;
        // Colour 8 lands here, and so does a value outside 1 to 8.
        default:
            cairo_rectangle(cr, cx - s * 0.7, cy - s * 0.7, s * 1.4, s * 1.4);
            cairo_fill(cr);
            break;
    }
}

namespace {

// The angle is in radians with y pointing down, so the usual -2.3 lies up and to the left. With r
// 7.5 and size 1 the dot sits about 2.5 left of and 2.8 above the centre, with radius 1.65.
void shine(cairo_t* cr, double cx, double cy, double r, double angle, double size) {
    const double sx = cx + std::cos(angle) * r * 0.5, sy = cy + std::sin(angle) * r * 0.5;
    setColour(cr, kWhite, 0.95);
    cairo_new_path(cr);
    cairo_arc(cr, sx, sy, r * 0.22 * size, 0, 2 * M_PI);
    cairo_fill(cr);
}

void sparkle(cairo_t* cr, double cx, double cy, double s, std::uint32_t colour = kWhite) {
    star(cr, cx, cy, s, s * 0.3, 4);
    setColour(cr, colour);
    cairo_fill(cr);
}

// A coloured bubble with its mark; sx, sy squash it (landing), shineAt moves the highlight.
void colourBubble(cairo_t* cr, int colour, double cx, double cy, double r, double sx = 1, double sy = 1,
                  double shineAngle = -2.3, double shineSize = 1.0) {
    // The origin moves to the centre before the scale, so a squash keeps the bubble in place, and
    // body, mark and highlight deform together. The restore keeps the transform from leaking into
    // later drawing.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, sx, sy);
    ball(cr, 0, 0, r, bubbleShades(colour), 1.0);
    colourMark(cr, colour, 0, r * 0.08, r * 0.42);
    shine(cr, 0, 0, r, shineAngle, shineSize);
    cairo_restore(cr);
}

// `colour` picks the mark while `sh` colours the shards; a colour of 0 means no mark, and the
// first frame is then a plain ball in `sh`.
void popFrame(cairo_t* cr, const Shades& sh, int colour, int f, double cx, double cy) {
    // f 0..6: the bubble swells, bursts into a ring of shards that spread and fade.
    if (f == 0) {
        if (colour) colourBubble(cr, colour, cx, cy, 8.5);
        else ball(cr, cx, cy, 8.5, sh);
        return;
    }
    // From f 1 to 6 the ring widens from about 6.9 to 11.5 while the shard radius falls from about
    // 3.7 to 1. The extra 0.2 radians a frame makes the shards swirl as they fly out.
    const double t = f / 6.0;
    const double ring = 6 + 5.5 * t;
    const int shards = 8;
    for (int i = 0; i < shards; ++i) {
        const double a = i * 2 * M_PI / shards + f * 0.2;
        const double px = cx + std::cos(a) * ring, py = cy + std::sin(a) * ring;
        const double s = 3.2 * (1 - t) + 1.0;
        cairo_new_path(cr);
        cairo_arc(cr, px, py, s, 0, 2 * M_PI);
        setColour(cr, i % 2 ? sh.light : sh.base);
        cairo_fill_preserve(cr);
        setColour(cr, kInk);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    // The white flash and the mark last only through the early frames, both shrinking: the line
    // goes 1.6, 1.2, 0.8 and the mark 2.7, 1.9, 1.1. The bound matters, as the mark's size would
    // be negative from f 5 on.
    if (f <= 3) {
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, ring - 1, 0, 2 * M_PI);
        setColour(cr, kWhite, 0.9);
        cairo_set_line_width(cr, 2.0 - f * 0.4);
        cairo_stroke(cr);
        if (colour) colourMark(cr, colour, cx, cy, 3.5 - f * 0.8);
    }
}

// A drop shape tumbling about (4, 4). Frame f is turned by f/frames of a full circle, so four
// frames step by 90 degrees and eight by 45, and the frame after the last would equal the first.
void particle(cairo_t* cr, const Shades& sh, int f, int frames) {
    const double a = f * 2 * M_PI / frames;
    cairo_save(cr);
    cairo_translate(cr, 4, 4);
    cairo_rotate(cr, a);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -3.5);
    cairo_curve_to(cr, 3, -1, 2.5, 3.2, 0, 3.2);
    cairo_curve_to(cr, -2.5, 3.2, -3, -1, 0, -3.5);
    setColour(cr, sh.base);
    cairo_fill_preserve(cr);
    setColour(cr, kInk);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, -0.6, -0.4, 0.9, 0, 2 * M_PI);
    setColour(cr, sh.light);
    cairo_fill(cr);
    cairo_restore(cr);
}

void starBubble(cairo_t* cr, int f) {
    ball(cr, 8, 8, 7.5, {0xFFF8D0, 0xF8E8A0, 0xC0A040});
    // Each frame turns the star by 1/25 of a circle, 14.4 degrees. Five frames make 72 degrees,
    // the spacing of its points, so the loop closes without a jump.
    star(cr, 8, 8.4, 6.2, 2.6, 5, f * 2 * M_PI / 25);
    fillShaded(cr, kGold, 2, 14, 0.9);
    if (f == 1 || f == 3) sparkle(cr, 4, 4, 2.5);
    if (f == 2) sparkle(cr, 12, 4, 3);
}

void piercing(cairo_t* cr, int f) {
    ball(cr, 8, 8, 7.5, kMetal);
    cairo_save(cr);
    cairo_translate(cr, 8, 8);
    // One blade is red, so the figure repeats only after a whole turn, not after a third of one.
    // That is why the seven frames share the full circle.
    cairo_rotate(cr, f * 2 * M_PI / 7);
    for (int i = 0; i < 3; ++i) {
        // The rotation adds up from pass to pass, so each blade is drawn with the same
        // coordinates, 120 degrees on from the last.
        cairo_rotate(cr, 2 * M_PI / 3);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, -6.5);
        cairo_line_to(cr, 2.2, -1);
        cairo_line_to(cr, -2.2, -1);
        cairo_close_path(cr);
        setColour(cr, i == 0 ? 0xF05030 : kStone.dark);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 8, 8, 2, 0, 2 * M_PI);
    fillFlat(cr, kWhite, 0.8);
}

// Draws frame f of a special kind on a ball centred at (8, 8). `frames` must not be zero; t runs
// from 0 up to, but not including, 1, so the last frame does not repeat the first.
void animatedKind(cairo_t* cr, int kind, int f, int frames) {
    const double t = double(f) / frames;
    switch (kind) {
        case 15: {  // clock
            ball(cr, 8, 8, 7.5, {0xFFFFFF, 0xE8E0C8, 0x988860});
            setColour(cr, kInk);
            cairo_set_line_width(cr, 1.3);
            // Sine for x and minus cosine for y start the long hand at twelve o'clock and move it
            // clockwise: at t 0.25 it ends at (13, 8). The short hand stays at three.
            const double a = t * 2 * M_PI;
            cairo_move_to(cr, 8, 8);
            cairo_line_to(cr, 8 + 5 * std::sin(a), 8 - 5 * std::cos(a));
            cairo_move_to(cr, 8, 8);
            cairo_line_to(cr, 11, 8);
            cairo_stroke(cr);
            break;
        }
        case 16: {  // spinner
            ball(cr, 8, 8, 7.5, kRose);
            cairo_save(cr);
            cairo_translate(cr, 8, 8);
            cairo_rotate(cr, t * 2 * M_PI / 4 * 4 / 3);
            for (int i = 0; i < 4; ++i) {
                cairo_rotate(cr, M_PI / 2);
                cairo_new_path(cr);
                cairo_move_to(cr, 0, 0);
                cairo_curve_to(cr, 2, -2, 5, -2, 5, 0);
                cairo_close_path(cr);
                setColour(cr, i % 2 ? kWhite : kGold.base);
                cairo_fill(cr);
            }
            cairo_restore(cr);
            break;
        }
        case 17: {  // heart
            ball(cr, 8, 8, 7.5, {0xFFE0E8, 0xF8B0C8, 0xB86080});
            const double s = f ? 1.15 : 0.9;
            cairo_save(cr);
            cairo_translate(cr, 8, 8.5);
            cairo_scale(cr, s, s);
            cairo_new_path(cr);
            cairo_move_to(cr, 0, 4);
            cairo_curve_to(cr, -6, -1, -3, -6, 0, -2.5);
            cairo_curve_to(cr, 3, -6, 6, -1, 0, 4);
            setColour(cr, 0xE02850);
            cairo_fill(cr);
            cairo_restore(cr);
            break;
        }
        case 18: {  // rainbow: cycles through the bubble colours
            // The body steps through colours 1 to 6, and the three arches take the next three
            // colours, wrapping past 6. With f 5 the body is 6 and the arches are 1, 2 and 3, so
            // no arch shares the body's colour.
            const int c = 1 + (f % 6);
            ball(cr, 8, 8, 7.5, bubbleShades(c));
            for (int i = 0; i < 3; ++i) {
                cairo_new_path(cr);
                cairo_arc(cr, 8, 11, 6 - i * 1.6, M_PI, 2 * M_PI);
                setColour(cr, bubbleShades(1 + (c + i) % 6).light);
                cairo_set_line_width(cr, 1.4);
                cairo_stroke(cr);
            }
            break;
        }
        case 19: {  // flower
            ball(cr, 8, 8, 7.5, kGrass);
            cairo_save(cr);
            cairo_translate(cr, 8, 8);
            // Over the loop the flower turns by 72 degrees, exactly one petal's spacing, so the
            // last frame leads smoothly back to the first.
            cairo_rotate(cr, t * M_PI / 2.5);
            for (int i = 0; i < 5; ++i) {
                cairo_rotate(cr, 2 * M_PI / 5);
                cairo_new_path(cr);
                cairo_arc(cr, 0, -3.2, 2.0, 0, 2 * M_PI);
                setColour(cr, kWhite);
                cairo_fill(cr);
            }
            cairo_restore(cr);
            cairo_new_path(cr);
            cairo_arc(cr, 8, 8, 1.8, 0, 2 * M_PI);
            setColour(cr, kGold.base);
            cairo_fill(cr);
            break;
        }
        case 20: {  // lamp
            ball(cr, 8, 8, 7.5, f ? Shades{0xFFFFE0, 0xFFF080, 0xC0A020} : kNight);
            cairo_new_path(cr);
            cairo_arc(cr, 8, 7, 3, 0, 2 * M_PI);
            setColour(cr, f ? kWhite : kGrey.base);
            cairo_fill(cr);
            cairo_rectangle(cr, 6.5, 10, 3, 2.5);
            setColour(cr, kStone.dark);
            cairo_fill(cr);
            break;
        }
        default: {  // 21 moon, waxing and waning
            ball(cr, 8, 8, 7.5, kNight);
            // The crescent is a gold disc partly covered by a disc in the night colour. The
            // cover's offset goes from 5.5 at t 0 down to 2 at t 0.5 and back, so the gold part
            // narrows and then widens again.
            const double off = 2 + 3.5 * std::fabs(std::cos(t * M_PI));
            cairo_new_path(cr);
            cairo_arc(cr, 8, 8, 5, 0, 2 * M_PI);
            setColour(cr, kGold.light);
            cairo_fill(cr);
            cairo_new_path(cr);
            cairo_arc(cr, 8 + off, 7, 4.5, 0, 2 * M_PI);
            setColour(cr, kNight.base);
            cairo_fill(cr);
            break;
        }
    }
    // The highlight comes last so that it lies over whatever the kind has drawn.
    shine(cr, 8, 8, 7.5, -2.3, 0.8);
}

}  // namespace

void drawBubblePicture(int n, const ManifestEntry& entry, Picture& out) {
    // The canvas takes its size from the manifest, but the coordinates below are fixed numbers
    // around centres such as (8, 8) and (12, 12). Changing a manifest size does not move or scale
    // the drawing.
    Canvas c(entry.width, entry.height);
    cairo_t* cr = c.cr();
    // f counts from the first number of the manifest entry, so the animations that use it depend
    // on how the manifest groups numbers. The two large colour sets work out their frame from n
    // itself.
    const int f = n - entry.first;
    if (n >= 280 && n <= 447) {
        // Eight colours with 21 pictures each fill 280 to 447. Picture 300 is colour 1 with k 20,
        // its last particle, and 301 is colour 2 with k 0.
        const int colour = 1 + (n - 280) / 21, k = (n - 280) % 21;
        const Shades& sh = bubbleShades(colour);
        if (k <= 3) {
            colourBubble(cr, colour, 8, 8, 7.5);
            if (k == 1 || k == 3) sparkle(cr, 4.5, 4.5, 2.5);
            if (k == 2) sparkle(cr, 4.5, 4.5, 4.0);
        } else if (k <= 10) {
            // The burst is centred on (12, 12) rather than (8, 8), because its shards travel up to
            // 11.5 from the centre.
            popFrame(cr, sh, colour, k - 4, 12, 12);
        } else if (k <= 16) {
            // Width and height scales of a landing wobble: wide and flat, then tall, with smaller
            // swings until the last row is at rest. The six rows must match k 11 to 16.
            static const double sq[6][2] = {{1.15, 0.8}, {0.9, 1.1}, {1.08, 0.92}, {0.96, 1.04}, {1.02, 0.98},
                                            {1, 1}};
            colourBubble(cr, colour, 8, 8.5, 7.2, sq[k - 11][0], sq[k - 11][1]);
        } else {
            particle(cr, sh, k - 17, 4);
        }
    } else if (n >= 479 && n <= 694) {
        // The second set has 27 pictures for each colour. Picture 500 is 21 after the start, so it
        // is colour 1 with k 21, the third of the eight particle frames.
        const int colour = 1 + (n - 479) / 27, k = (n - 479) % 27;
        const Shades& sh = bubbleShades(colour);
        if (k <= 7) {
            // The highlight circles once in eight frames: its angle swings by up to 0.5 radians
            // either way, and its size goes from 1.3 at k 0 to 0.7 at k 4.
            colourBubble(cr, colour, 8, 8, 7.5, 1, 1, -2.3 + 0.5 * std::sin(k * M_PI / 4),
                         1.0 + 0.3 * std::cos(k * M_PI / 4));
        } else if (k <= 14) {
            popFrame(cr, sh, colour, k - 8, 12, 12);
        } else if (k == 15) {
            colourBubble(cr, colour, 8, 8, 7.5);
            // A translucent ink disc dims the whole bubble. The mark is then drawn again at almost
            // the same place and size, so the colour can still be told apart.
            cairo_new_path(cr);
            cairo_arc(cr, 8, 8, 7.5, 0, 2 * M_PI);
            setColour(cr, kInk, 0.35);
            cairo_fill(cr);
            colourMark(cr, colour, 8, 8.6, 3.1);
        } else if (k <= 18) {
            colourBubble(cr, colour, 8, 8, 7.5);
        } else {
            particle(cr, sh, k - 19, 8);
        }
    } else if (n >= 263 && n <= 269) {
        piercing(cr, f);
    } else if (n == 270) {
        ball(cr, 8, 8, 7.5, kStone);
        cairo_new_path(cr);
        cairo_arc(cr, 8, 8, 3.5, 0, 2 * M_PI);
        setColour(cr, kStone.dark);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        cairo_move_to(cr, 8, 2.5);
        cairo_line_to(cr, 8, 13.5);
        cairo_stroke(cr);
    } else if (n >= 271 && n <= 275) {
        starBubble(cr, f);
    } else if (n == 276 || n == 277) {
        for (int i = 0; i < 5; ++i) {
            const double a = i * 2 * M_PI / 5 - M_PI / 2;
            // The first frame holds five larger sparkles close around a star; the other has no
            // star, and its sparkles are smaller and further out.
            const double r = f == 0 ? 4 : 6.5;
            sparkle(cr, 8 + std::cos(a) * r, 8 + std::sin(a) * r, f == 0 ? 2.6 : 1.8, kGold.light);
        }
        if (f == 0) {
            star(cr, 8, 8, 4, 1.6, 5);
            fillShaded(cr, kGold, 4, 12, 0.6);
        }
    } else if (n == 278) {
        ball(cr, 8, 8, 7.5, {0xE8F8FF, 0xB8E0F0, 0x6898B0});
        setColour(cr, kWhite);
        cairo_set_line_width(cr, 1.2);
        cairo_move_to(cr, 5, 11);
        cairo_line_to(cr, 8, 4);
        cairo_line_to(cr, 11, 11);
        cairo_stroke(cr);
        shine(cr, 8, 8, 7.5, -2.3, 0.8);
    } else if (n == 279) {
        ball(cr, 8, 8, 7.5, kGrey);
        setColour(cr, kGrey.dark);
        cairo_set_line_width(cr, 1.0);
        cairo_move_to(cr, 4.5, 6);
        cairo_line_to(cr, 8, 9);
        cairo_line_to(cr, 7, 12);
        cairo_stroke(cr);
    } else if (n >= 456 && n <= 478) {
        // First picture of each kind from 15 to 21. The search runs from the last entry down and
        // stops at the first start not above n, so 470 matches 469 and gives kind 19. The starts
        // must stay in ascending order.
        static const int firsts[7] = {456, 458, 461, 463, 469, 473, 475};
        int kind = 15;
        for (int i = 6; i >= 0; --i)
            if (n >= firsts[i]) {
                kind = 15 + i;
                break;
            }
        animatedKind(cr, kind, f, entry.frames);
    } else if (n == 695) {
        cairo_arc(cr, 8, 8, 6, 0, 2 * M_PI);
        fillFlat(cr, kNight.dark, 1.2);
        cairo_arc(cr, 8, 8, 3.5, 0, 2 * M_PI);
        setColour(cr, kNight.base);
        cairo_fill(cr);
    } else if (n == 696) {
        ball(cr, 8, 8, 7, kGold);
        star(cr, 8, 8.5, 5, 2.2, 5);
        fillFlat(cr, kWhite, 0.7);
    } else if (n >= 707 && n <= 710) {
        // The tail runs towards the lower right, drawn from its far end so that nearer, larger
        // discs cover the smaller ones: radius 3 at 12.8 first, radius 5 at 9.6 last. The ball
        // then covers the near end.
        for (int i = 3; i >= 1; --i) {
            cairo_new_path(cr);
            cairo_arc(cr, 8 + i * 1.6, 8 + i * 1.6, 6.0 - i, 0, 2 * M_PI);
            setColour(cr, i == 3 ? 0xF8C040 : 0xF87830, 0.9);
            cairo_fill(cr);
        }
        ball(cr, 7, 7, 5.5, {0xFFE8D0, 0xF06848, 0x902818});
        sparkle(cr, 5, 5, 1.5 + (f % 2), kWhite);
    } else if (n == 711) {
        ball(cr, 4, 4, 3.5, kGrey, 0.8);
    } else if (n == 712) {
        ball(cr, 6, 6, 5.5, kStone, 0.9);
        setColour(cr, kWhite);
        cairo_rectangle(cr, 3, 5, 6, 2);
        cairo_fill(cr);
    } else if (n >= 719 && n <= 723) {
        // The ball grows by 1.4 a frame from radius 2 while the sparkle over it shrinks from 7, so
        // a flash turns into a bubble.
        const double r = 2 + f * 1.4;
        ball(cr, 8, 8, r, {0xFFFFFF, 0xD0E8FF, 0x7890C0}, 0.8);
        sparkle(cr, 8, 8, 7 - f, kWhite);
    } else if (n >= 732 && n <= 737) {
        // Six frames take t from 0 to 1: the sparks move from 3 to 11 away from the centre and
        // shrink from 3.5 to 1.5. The ball shrinks through 6, 4.5 and 3, then is gone.
        const double t = f / 5.0;
        for (int i = 0; i < 6; ++i) {
            const double a = i * M_PI / 3 + t;
            sparkle(cr, 12 + std::cos(a) * (3 + 8 * t), 12 + std::sin(a) * (3 + 8 * t), 3.5 - 2 * t,
                    i % 2 ? 0xF8C040 : 0xF87830);
        }
        if (f < 3) ball(cr, 12, 12, 6 - f * 1.5, {0xFFE8D0, 0xF06848, 0x902818});
    } else {
        // A number outside the ranges above, such as 450, is not refused; it gets a plain bubble
        // of colour 8.
        colourBubble(cr, 8, 8, 8, 7.5);
    }
    c.toPicture(entry.keyed, out);
}

}  // namespace art
