// The characters' field pictures by mood, character 14's machine pieces, and the VS centre
// character.
#include <cmath>

#include "art_common.h"
#include "art_parts.h"
#include "characters_layout.h"
#include "creature.h"

namespace art {

namespace {

// Everything is drawn round a local origin: the translate comes before the rotate, so tilt turns
// the machine about its own centre and not about the canvas corner. The save and restore pair
// hands the caller back an unturned context.
void machineBody(cairo_t* cr, double cx, double cy, double tilt, bool broken) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, tilt);
    roundedRect(cr, -20, -14, 40, 28, 8);
    fillShaded(cr, kMetal, -14, 14, 1.2);
    roundedRect(cr, -13, -9, 26, 11, 4);
    fillFlat(cr, broken ? kStone.dark : 0x203850, 1.0);
    // s takes -1 and 1, which mirrors the two eyes about the middle of the face plate.
    for (int s = -1; s <= 1; s += 2) {
        cairo_new_path(cr);
        cairo_arc(cr, s * 6, -3.5, 2.6, 0, 2 * M_PI);
        setColour(cr, broken ? 0x806040 : 0xF05030);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, -8, 6, 16, 3);
    setColour(cr, kMetal.dark);
    cairo_fill(cr);
    cairo_move_to(cr, 0, -14);
    cairo_line_to(cr, 0, -19);
    setColour(cr, kInk);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 0, -19.5, 2, 0, 2 * M_PI);
    fillFlat(cr, broken ? kGrey.base : kGold.base, 0.8);
    if (broken) {
        setColour(cr, kInk);
        cairo_set_line_width(cr, 1.2);
        // The second move_to starts a separate line, so both cracks sit in one path and a single
        // stroke draws them without joining them.
        cairo_move_to(cr, -16, -8);
        cairo_line_to(cr, -6, 2);
        cairo_line_to(cr, -10, 10);
        cairo_move_to(cr, 12, -12);
        cairo_line_to(cr, 8, 0);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// t runs from 0 to 1 and grows the radius from 8 to 30 while the opacity drops from 1 to 0.5. The
// layers go from large to small so that each later one stays visible on top; at t = 1 their outer
// radii are 30, 21.6 and 13.2.
void explosion(cairo_t* cr, double cx, double cy, double t) {
    const double r = 8 + 22 * t;
    for (int i = 0; i < 3; ++i) {
        star(cr, cx, cy, r * (1 - i * 0.28), r * (0.55 - i * 0.15), 9, t * 2 + i);
        setColour(cr, i == 0 ? 0xE83828 : i == 1 ? 0xF88820 : 0xFFF4A0, 1.0 - t * 0.5);
        cairo_fill(cr);
    }
    // Six fragments 60 degrees apart ride at nine tenths of the radius and turn with t. At t = 1
    // their outer edge is 27 + 2.5 = 29.5 from the centre, just inside the star tips.
    for (int i = 0; i < 6; ++i) {
        const double a = i * M_PI / 3 + t;
        cairo_new_path(cr);
        cairo_arc(cr, cx + std::cos(a) * r * 0.9, cy + std::sin(a) * r * 0.9, 2.5, 0, 2 * M_PI);
        setColour(cr, kStone.dark);
        cairo_fill(cr);
    }
}

}  // namespace

// The picture number is resolved to a character, a part and a frame index within that part; the
// part's kind then picks the drawing. Nearly all shapes use fixed coordinates, so they rely on the
// entry having the size they were laid out for.
void drawCharacterPicture(int n, const ManifestEntry& entry, Picture& out) {
    Canvas c(entry.width, entry.height);
    cairo_t* cr = c.cr();
    const CharacterFrame f = characterFrameOf(n);
    const CharacterPart& part = characterPart(f.character, f.part);
    const int count = part.last - part.first + 1;
    // Position within the part, 0 for the first frame and 1 for the last: index 2 of 5 gives 0.5.
    // A part with a single frame stays at 0, which avoids dividing by zero.
    const double t = count > 1 ? double(f.index) / (count - 1) : 0.0;
    switch (part.kind) {
        case PartKind::Mood: {
            // The seed comes from the picture number alone, so each run of the tool gives the same
            // pose for the same picture.
            Pose p = moodPose(part.mood, f.index, count, mix(n));
            drawCreature(cr, f.character, p, entry.width / 2.0, entry.height - 1, 1.0);
            break;
        }
        case PartKind::Halo: {
            cairo_new_path(cr);
            cairo_save(cr);
            cairo_translate(cr, 12, 8);
            // The squash applies only while the unit circle is being added to the path. It is
            // undone before the stroke, because a stroke under this scale would come out thicker
            // at the sides than at the top.
            cairo_scale(cr, 9, 3.2);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
            setColour(cr, kGold.dark);
            cairo_set_line_width(cr, 3.2);
            // Preserving the path lets the same ellipse be stroked twice: 3.2 wide in dark, then
            // 1.8 wide in a lighter gold, which leaves a dark rim of 0.7 on either side.
            cairo_stroke_preserve(cr);
            setColour(cr, f.index % 2 ? kGold.light : kGold.base);
            cairo_set_line_width(cr, 1.8);
            cairo_stroke(cr);
            // The glint follows the same 9 by 3.2 ellipse, 60 degrees further each frame, and is
            // back at its start after six frames.
            const double a = f.index * M_PI / 3;
            star(cr, 12 + std::cos(a) * 9, 8 + std::sin(a) * 3.2, 2.5, 0.8, 4);
            setColour(cr, kWhite);
            cairo_fill(cr);
            break;
        }
        case PartKind::Pebble: {
            cairo_new_path(cr);
            const double r = 4 + (f.index % 3);
            cairo_save(cr);
            cairo_translate(cr, 8, 8);
            cairo_rotate(cr, f.index * 0.7);
            roundedRect(cr, -r, -r * 0.8, 2 * r, 1.6 * r, r * 0.5);
            // Restoring before the fill keeps the turned outline but puts the gradient in canvas
            // coordinates, so the light stays at the top while the pebble rolls.
            cairo_restore(cr);
            fillShaded(cr, creature(12).body, 8 - r, 8 + r, 1.0);
            break;
        }
        case PartKind::Body:
            machineBody(cr, 24, 21, 0, false);
            break;
        case PartKind::Fall:
            // Frame 0 is the upright, whole machine; from frame 1 on it is drawn broken and leans
            // 0.25 radians more each time.
            machineBody(cr, 24, 21, f.index * 0.25, f.index > 0);
            break;
        case PartKind::Side: {
            // Arm panels: a jointed arm whose angle depends on the frame, with a pincer.
            const double a = -0.8 + (f.index % 5) * 0.35;
            cairo_save(cr);
            cairo_translate(cr, 12, 12);
            // The angle repeats every five frames, from -0.8 to 0.6 radians in steps of 0.35; the
            // tip is drawn in the same turned space and so stays attached to the arm.
            cairo_rotate(cr, a);
            roundedRect(cr, -9, -3.5, 18, 7, 3);
            fillShaded(cr, kMetal, -3.5, 3.5, 1.0);
            cairo_new_path(cr);
            cairo_arc(cr, 9, 0, 3.6, 0, 2 * M_PI);
            // With outline 0 the fill uses up the path, so the same circle has to be built again
            // below for its ink line.
            fillFlat(cr, f.index >= 11 ? kRose.base : kGold.base, 0);
            cairo_new_path(cr);
            cairo_arc(cr, 9, 0, 3.6, 0, 2 * M_PI);
            setColour(cr, kInk);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            cairo_restore(cr);
            break;
        }
        case PartKind::Flame: {
            // The length cycles through 8, 11 and 14, which puts the tip at y = 9, 12 or 15 while
            // the root stays at y = 1.
            const double len = 8 + (f.index % 3) * 3;
            cairo_new_path(cr);
            cairo_move_to(cr, 3, 1);
            cairo_curve_to(cr, 3, len * 0.6, 8 - 2, len, 8, len + 1);
            cairo_curve_to(cr, 8 + 2, len, 13, len * 0.6, 13, 1);
            cairo_close_path(cr);
            fillShaded(cr, {0xFFF4A0, 0xF88820, 0xE83828}, 1, len, 0.8);
            break;
        }
        case PartKind::Spark: {
            for (int i = 0; i < 5; ++i) {
                // The multiplication binds before the remainder, so the sideways shift runs 0, 3,
                // 6, 2, 5, 1, 4 and repeats after seven frames.
                const double x = 4 + i * 10 + (f.index * 3 % 7);
                cairo_move_to(cr, x, 2);
                cairo_line_to(cr, x + 3, 8);
                cairo_line_to(cr, x - 1, 9);
                cairo_line_to(cr, x + 2, 14);
                setColour(cr, i % 2 ? 0xFFF4A0 : 0xA8D8F8);
                cairo_set_line_width(cr, 1.6);
                cairo_stroke(cr);
            }
            break;
        }
        case PartKind::Wreck: {
            // The top rises by 2 a frame and the height grows by the same amount, so the lower
            // edge stays at y = 30: frame 3 spans 8 to 30.
            roundedRect(cr, 4, 14 - f.index * 2, 40, 16 + f.index * 2, 4);
            fillShaded(cr, kStone, 12, 32, 1.0);
            for (int i = 0; i < 4; ++i) {
                cairo_new_path(cr);
                cairo_arc(cr, 10 + i * 9, 12 - f.index * 2 + (i % 2) * 3, 3.5, 0, 2 * M_PI);
                fillFlat(cr, kMetal.base, 0.8);
            }
            cairo_new_path(cr);
            // The centre rises as fast as the radius grows, so the puff swells upwards from a
            // fixed lowest point at y = 9.
            cairo_arc(cr, 30, 6 - f.index, 3 + f.index, 0, 2 * M_PI);
            setColour(cr, kGrey.light, 0.8);
            cairo_fill(cr);
            break;
        }
        case PartKind::Explosion:
            explosion(cr, 32, 32, t);
            break;
    }
    c.toPicture(entry.keyed, out);
}

// The order of the range tests matters: 1015 and up is taken before the test for 1012, which
// leaves 1012 to 1014 for the happy pose. Below 1010, numbers up to 998 look about and 999 to 1009
// dance.
void drawCentrePicture(int n, const ManifestEntry& entry, Picture& out) {
    Canvas c(entry.width, entry.height);
    cairo_t* cr = c.cr();
    Pose p;
    const int k = n - 989;
    if (n >= 1010 && n <= 1011) {
        p = moodPose(kMoodWon, n - 1010, 2, n);
        p.armR = 0.2;  // points to the left field
        p.faceLeft = false;
    } else if (n >= 1015) {
        p = moodPose(kMoodWon, n - 1015, 2, n);
        p.armL = 0.2;
    } else if (n >= 1012) {
        p.eyes = kEyesHappy;
        p.armL = p.armR = 0.8;
        p.bob = (n - 1012) * 1.5;
    } else if (k <= 9) {
        // Looking about, a nod, a stretch.
        p.eyes = k <= 3 ? kEyesLeft : k <= 6 ? kEyesRight : kEyesClosed;
        // The lean passes evenly from -0.135 at k = 0 to 0.135 at k = 9.
        p.lean = (k - 4.5) * 0.03;
        p.armL = k >= 7 ? 0.6 : 0;
        p.bob = (k % 3) * 0.6;
    } else {
        // A little dance.
        const int d = n - 999;
        p.eyes = kEyesHappy;
        p.mouth = kMouthOpen;
        // The absolute sine touches the ground at d = 0, 5 and 10, giving two bounces, while the
        // signed sine below leans one way during the first bounce and the other way during the
        // second.
        p.bob = std::fabs(std::sin(d * M_PI / 5)) * 3;
        p.lean = std::sin(d * M_PI / 5) * 0.15;
        p.armL = d % 2 ? 1 : 0.4;
        p.armR = d % 2 ? 0.4 : 1;
    }
    drawCreature(cr, kCentreCreature, p, 16, entry.height - 2, 0.8);
    if (n >= 1012 && n <= 1014) {
        for (int i = 0; i < 3; ++i) {
            // An offset of 2.1 radians is close to a third of a circle, so the three balls are
            // spread evenly; each picture moves them on by 0.9. They are drawn after the creature
            // and so lie in front of it.
            const double a = (n - 1012) * 0.9 + i * 2.1;
            // The remainder applies to i * 3 only, so the colours are 1, 4 and 7.
            ball(cr, 16 + std::cos(a) * 9, 9 + std::sin(a) * 4, 3, bubbleShades(1 + i * 3 % 8), 0.8);
        }
    }
    c.toPicture(entry.keyed, out);
}

}  // namespace art
