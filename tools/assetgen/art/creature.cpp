// The creatures: one body plan with a shape, a colour and a feature of each character's own.
#include "creature.h"

#include <cmath>

namespace art {

namespace {

// A row gives the body shades, belly colour, shape number for bodyPath, feature and accent shades,
// and its position is the character number, so reordering rows would swap the characters' looks.
// Some features are drawn in two places: FoxTail has a tail in featureBack and ears in featureTop,
// Halo has wings and a ring, and Claws has eye stalks in featureTop and accent-coloured arms in
// drawCreature.
const Creature kCreatures[17] = {
    {{0xA8F090, 0x48B840, 0x1E6E20}, 0xF0F8C8, 0, Feature::Sprout, {0xC8F8A0, 0x60C848, 0x287828}},
    {{0x98C8FF, 0x3C7CE8, 0x183C90}, 0xE8F0FF, 0, Feature::Sprout, {0xFFE0A0, 0xF0A040, 0x985818}},
    {{0xFFC8DC, 0xF088B0, 0xA84870}, 0xFFF0F4, 0, Feature::CatEars, {0xFFF0F4, 0xF8C0D0, 0xB86080}},
    {{0xFFC890, 0xF08830, 0xA04C10}, 0xFFF4E0, 2, Feature::FoxTail, {0xFFFFFF, 0xF8E8D8, 0xB09880}},
    {{0xD0A8F8, 0x8848C8, 0x482070}, 0xE8D8F8, 0, Feature::BatWings, {0xB888E0, 0x6030A0, 0x301858}},
    {{0xFFFFFF, 0xE0E4F0, 0x9098B0}, 0xFFFFFF, 2, Feature::Scarf, {0xFF9C8C, 0xE83828, 0x901810}},
    {{0xFFF4A0, 0xF8D020, 0xA88800}, 0xFFFCE0, 0, Feature::Beak, {0xFFC890, 0xF08830, 0xA04C10}},
    {{0xD8B080, 0xA06C3C, 0x603818}, 0xF0D8B0, 3, Feature::BearEars, {0xF0D8B0, 0xC09868, 0x785030}},
    {{0xFF9C8C, 0xE04030, 0x901810}, 0xFFD8C8, 3, Feature::Claws, {0xFF9C8C, 0xE04030, 0x901810}},
    {{0x98F0E8, 0x30B8B0, 0x186C68}, 0xE0FFF8, 1, Feature::Fins, {0xFFE890, 0xF0C030, 0xA07810}},
    {{0xC8C8D8, 0x8888A8, 0x484868}, 0xE8E8F0, 1, Feature::WizardHat, {0x8898F0, 0x3848B8, 0x182468}},
    {{0xFFF0B0, 0xF0D060, 0xA88820}, 0xFFFCE8, 0, Feature::Halo, {0xFFFFFF, 0xE8F0FF, 0x98A8C8}},
    {{0xC8C0B0, 0x8C8474, 0x504838}, 0xB0A898, 3, Feature::Cracks, {0x98F0E8, 0x30B8B0, 0x186C68}},
    {{0xF8B0F0, 0xD050C0, 0x802070}, 0xFCE0F8, 1, Feature::WitchHat, {0x585068, 0x302838, 0x141018}},
    {{0xD8E0E8, 0x98A4B4, 0x5C6878}, 0xC8D0D8, 3, Feature::Antenna, {0xFF9C8C, 0xE83828, 0x901810}},
    {{0x9878C8, 0x583890, 0x281850}, 0xC8B8E0, 2, Feature::Crown, {0xFFE890, 0xF0C030, 0xA07810}},
    // 16: the VS centre character, a referee owl.
    {{0xD09058, 0x986030, 0x603818}, 0xF8E8C8, 0, Feature::Beak, {0xFFE890, 0xF0C030, 0xA07810}},
};

// Weights red, green and blue 3, 6 and 1 for brightness, then moves the result a quarter of the
// way to 0x90, so the greys stay between 36 and 227. The green 0x48B840 has brightness 138 and
// ends as 139, or 0x8B.
Shades greyed(const Shades& s) {
    auto g = [](std::uint32_t c) {
        const unsigned v = (((c >> 16) & 255) * 3 + ((c >> 8) & 255) * 6 + (c & 255)) / 10;
        const unsigned w = (v * 3 + 0x90) / 4;
        return (w << 16) | (w << 8) | w;
    };
    return {g(s.light), g(s.base), g(s.dark)};
}

// Closed, happy and cross eyes are plain strokes and return early; the other kinds get a white, a
// pupil and a glint. The pupil moves by look * 1.1 and by a further 1 for the left and right
// kinds, so with the look of -1 that drawCreature passes for left it sits 2.1 from the centre.
void eye(cairo_t* cr, double x, double y, int eyes, double look) {
    cairo_set_line_width(cr, 1.3);
    setColour(cr, kInk);
    switch (eyes) {
        case kEyesClosed:
            cairo_move_to(cr, x - 2.4, y);
            cairo_line_to(cr, x + 2.4, y);
            cairo_stroke(cr);
            return;
        case kEyesHappy:
            cairo_new_path(cr);
            cairo_arc(cr, x, y + 1, 2.4, M_PI * 1.1, M_PI * 1.9);
            cairo_stroke(cr);
            return;
        case kEyesCross:
            cairo_move_to(cr, x - 2, y - 2);
            cairo_line_to(cr, x + 2, y + 2);
            cairo_move_to(cr, x + 2, y - 2);
            cairo_line_to(cr, x - 2, y + 2);
            cairo_stroke(cr);
            return;
        default: break;
    }
    const double r = eyes == kEyesWide ? 3.3 : 2.8;
    cairo_new_path(cr);
    // The ellipse is built under a scaled matrix that is restored before painting. The path keeps
    // its shape, while line widths are not stretched. The same pattern recurs for the other
    // ellipses here.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 0.85, 1.1);
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    cairo_restore(cr);
    fillFlat(cr, kWhite, 0.9);
    const double px = x + look * 1.1 + (eyes == kEyesLeft ? -1 : eyes == kEyesRight ? 1 : 0);
    cairo_new_path(cr);
    cairo_arc(cr, px, y + (eyes == kEyesWorried ? 0.8 : 0.3), eyes == kEyesWide ? 1.2 : 1.6, 0, 2 * M_PI);
    setColour(cr, kInk);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, px - 0.6, y - 0.6, 0.55, 0, 2 * M_PI);
    setColour(cr, kWhite);
    cairo_fill(cr);
    if (eyes == kEyesWorried) {
        cairo_move_to(cr, x - 2.8, y - 4.6);
        cairo_line_to(cr, x + 2.4, y - 3.4);
        setColour(cr, kInk);
        cairo_set_line_width(cr, 1.1);
        cairo_stroke(cr);
    }
}

void mouth(cairo_t* cr, double x, double y, int m) {
    setColour(cr, kInk);
    cairo_set_line_width(cr, 1.2);
    cairo_new_path(cr);
    switch (m) {
        case kMouthSmile:
            // Y grows downward, so these angles lie in the lower half of the circle and the curve
            // sags into a smile. The frown uses the upper half of a circle centred below y.
            cairo_arc(cr, x, y - 1.5, 2.8, M_PI * 0.2, M_PI * 0.8);
            cairo_stroke(cr);
            break;
        case kMouthOpen:
        case kMouthGrin:
            cairo_arc(cr, x, y - 1, 3.2, 0, M_PI);
            cairo_close_path(cr);
            fillFlat(cr, 0xC03040, 1.0);
            if (m == kMouthGrin) {
                cairo_rectangle(cr, x - 2.4, y - 1, 4.8, 1.2);
                setColour(cr, kWhite);
                cairo_fill(cr);
            }
            break;
        case kMouthFrown:
            cairo_arc(cr, x, y + 2, 2.6, M_PI * 1.2, M_PI * 1.8);
            cairo_stroke(cr);
            break;
        case kMouthO:
            cairo_arc(cr, x, y, 1.7, 0, 2 * M_PI);
            fillFlat(cr, 0xC03040, 1.0);
            break;
        default:
            cairo_move_to(cr, x - 2.5, y);
            cairo_line_to(cr, x + 2.5, y);
            cairo_stroke(cr);
            break;
    }
}

// Leaves a path around the origin, sized by the half-width w and half-height h, and paints
// nothing; drawCreature fills it. Unknown shape numbers give the plain ellipse. The tall shape
// takes 0.85 of the width and 1.05 of the height, so about 11.5 by 14.7 for the usual 13.5 by 14.
void bodyPath(cairo_t* cr, int shape, double w, double h) {
    cairo_new_path(cr);
    switch (shape) {
        case 1:  // tall
            cairo_save(cr);
            cairo_scale(cr, w * 0.85, h * 1.05);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
            break;
        case 2:  // pear: narrow top, wide bottom
            cairo_move_to(cr, 0, -h);
            cairo_curve_to(cr, w * 0.75, -h, w * 1.1, h * 0.2, w * 1.05, h * 0.55);
            cairo_curve_to(cr, w, h * 1.05, -w, h * 1.05, -w * 1.05, h * 0.55);
            cairo_curve_to(cr, -w * 1.1, h * 0.2, -w * 0.75, -h, 0, -h);
            cairo_close_path(cr);
            break;
        case 3:  // boxy
            roundedRect(cr, -w, -h, 2 * w, 2 * h, w * 0.45);
            break;
        default:
            cairo_save(cr);
            cairo_scale(cr, w, h);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
            break;
    }
}

// Called before the body is filled, so the body hides the roots of the tail, wings and fins.
// Coordinates are multiples of w and h around the body centre, which lets the parts follow a
// squashed body.
void featureBack(cairo_t* cr, const Creature& c, const Shades& acc, const Pose& p, double w, double h) {
    switch (c.feature) {
        case Feature::FoxTail: {
            cairo_new_path(cr);
            cairo_move_to(cr, w * 0.6, h * 0.6);
            cairo_curve_to(cr, w * 1.8, h * 0.6, w * 1.9, -h * 0.6, w * 1.3, -h * 0.9);
            cairo_curve_to(cr, w * 1.4, -h * 0.2, w * 1.1, h * 0.1, w * 0.5, h * 0.1);
            cairo_close_path(cr);
            fillShaded(cr, c.body, -h, h, 1.0);
            cairo_new_path(cr);
            cairo_arc(cr, w * 1.35, -h * 0.75, w * 0.22, 0, 2 * M_PI);
            setColour(cr, acc.base);
            cairo_fill(cr);
            break;
        }
        case Feature::BatWings:
        case Feature::Halo: {
            // The wings have no pose value of their own and follow the mean of the arms: with both
            // arms at 1.0 the tips rise from 0.9 to 1.4 half-heights above the centre.
            const double flap = (p.armL + p.armR) * 0.5;
            for (int s = -1; s <= 1; s += 2) {
                cairo_new_path(cr);
                cairo_move_to(cr, s * w * 0.6, -h * 0.2);
                cairo_line_to(cr, s * w * 1.7, -h * (0.9 + flap * 0.5));
                if (c.feature == Feature::BatWings) {
                    cairo_line_to(cr, s * w * 1.5, -h * 0.1);
                    cairo_line_to(cr, s * w * 1.8, h * 0.2);
                    cairo_line_to(cr, s * w * 1.2, h * 0.15);
                } else {
                    cairo_curve_to(cr, s * w * 1.9, -h * 0.2, s * w * 1.4, h * 0.3, s * w * 0.8, h * 0.3);
                }
                cairo_close_path(cr);
                fillShaded(cr, acc, -h, h * 0.3, 1.0);
            }
            break;
        }
        case Feature::Fins:
            for (int s = -1; s <= 1; s += 2) {
                cairo_new_path(cr);
                cairo_move_to(cr, s * w * 0.8, -h * 0.1);
                cairo_line_to(cr, s * w * 1.45, -h * 0.5);
                cairo_line_to(cr, s * w * 1.3, h * 0.35);
                cairo_close_path(cr);
                fillShaded(cr, acc, -h * 0.5, h * 0.35, 1.0);
            }
            break;
        default: break;
    }
}

// Called after the body and belly but before the face, so ears and hats cover the body and the
// eyes can cover them in turn. The top of the head is at -h, and parts fixed there come down with
// it when the body is squashed.
void featureTop(cairo_t* cr, const Creature& c, const Shades& acc, const Shades& body, double w, double h,
                double t) {
    switch (c.feature) {
        case Feature::Sprout: {
            cairo_new_path(cr);
            cairo_move_to(cr, 0, -h);
            cairo_line_to(cr, 0.5, -h - 4);
            setColour(cr, kInk);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
            for (int s = -1; s <= 1; s += 2) {
                cairo_new_path(cr);
                cairo_move_to(cr, 0.5, -h - 4);
                cairo_curve_to(cr, s * 3, -h - 9, s * 7, -h - 6, s * 7, -h - 3.5);
                cairo_curve_to(cr, s * 4, -h - 2, s * 2, -h - 2.5, 0.5, -h - 4);
                fillShaded(cr, acc, -h - 9, -h - 2, 0.9);
            }
            break;
        }
        case Feature::CatEars:
        case Feature::FoxTail:
            for (int s = -1; s <= 1; s += 2) {
                cairo_new_path(cr);
                cairo_move_to(cr, s * w * 0.25, -h * 0.85);
                cairo_line_to(cr, s * w * 0.75, -h * 1.45);
                cairo_line_to(cr, s * w * 0.9, -h * 0.5);
                cairo_close_path(cr);
                fillShaded(cr, body, -h * 1.45, -h * 0.5, 1.0);
                cairo_new_path(cr);
                cairo_move_to(cr, s * w * 0.45, -h * 0.85);
                cairo_line_to(cr, s * w * 0.72, -h * 1.25);
                cairo_line_to(cr, s * w * 0.78, -h * 0.75);
                cairo_close_path(cr);
                setColour(cr, acc.base);
                cairo_fill(cr);
            }
            break;
        case Feature::BearEars:
            for (int s = -1; s <= 1; s += 2) {
                cairo_new_path(cr);
                cairo_arc(cr, s * w * 0.72, -h * 0.9, w * 0.32, 0, 2 * M_PI);
                fillShaded(cr, body, -h * 1.2, -h * 0.6, 1.0);
                cairo_new_path(cr);
                cairo_arc(cr, s * w * 0.72, -h * 0.9, w * 0.16, 0, 2 * M_PI);
                setColour(cr, acc.base);
                cairo_fill(cr);
            }
            break;
        case Feature::Beak:
            for (int i = 0; i < 3; ++i) {
                cairo_new_path(cr);
                cairo_move_to(cr, -2 + i * 2, -h + 1);
                cairo_line_to(cr, -3 + i * 3, -h - 5 + (i == 1 ? -2 : 0));
                setColour(cr, acc.dark);
                cairo_set_line_width(cr, 1.4);
                cairo_stroke(cr);
            }
            break;
        case Feature::Claws:
            for (int s = -1; s <= 1; s += 2) {
                cairo_move_to(cr, s * w * 0.35, -h * 0.8);
                cairo_line_to(cr, s * w * 0.45, -h * 1.25);
                setColour(cr, kInk);
                cairo_set_line_width(cr, 1.4);
                cairo_stroke(cr);
                cairo_new_path(cr);
                cairo_arc(cr, s * w * 0.45, -h * 1.3, 2.3, 0, 2 * M_PI);
                fillFlat(cr, kWhite, 0.9);
                cairo_new_path(cr);
                cairo_arc(cr, s * w * 0.45, -h * 1.3, 1.0, 0, 2 * M_PI);
                setColour(cr, kInk);
                cairo_fill(cr);
            }
            break;
        case Feature::WizardHat:
        case Feature::WitchHat: {
            // The tip's offset from the middle separates the two hats: 8 leans the witch hat over,
            // while 2 leaves the wizard hat nearly upright.
            const double tip = c.feature == Feature::WitchHat ? 8 : 2;
            cairo_new_path(cr);
            cairo_move_to(cr, -w * 0.75, -h * 0.8);
            cairo_line_to(cr, tip, -h - 13);
            cairo_line_to(cr, w * 0.75, -h * 0.8);
            cairo_close_path(cr);
            fillShaded(cr, acc, -h - 13, -h * 0.8, 1.0);
            cairo_new_path(cr);
            cairo_save(cr);
            cairo_translate(cr, 0, -h * 0.8);
            cairo_scale(cr, w * 1.15, 2.2);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
            fillFlat(cr, acc.dark, 1.0);
            if (c.feature == Feature::WizardHat) {
                star(cr, 0, -h - 4, 2.6, 1.1, 5);
                setColour(cr, kGold.light);
                cairo_fill(cr);
            }
            break;
        }
        case Feature::Halo:
            cairo_new_path(cr);
            cairo_save(cr);
            cairo_translate(cr, 0, -h - 4);
            cairo_scale(cr, w * 0.7, 2.2);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
            setColour(cr, kGold.base);
            cairo_set_line_width(cr, 1.8);
            cairo_stroke(cr);
            break;
        case Feature::Cracks:
            setColour(cr, body.dark);
            cairo_set_line_width(cr, 1.0);
            cairo_move_to(cr, -w * 0.6, -h * 0.6);
            cairo_line_to(cr, -w * 0.3, -h * 0.3);
            cairo_line_to(cr, -w * 0.45, 0);
            cairo_move_to(cr, w * 0.5, h * 0.2);
            cairo_line_to(cr, w * 0.7, h * 0.5);
            cairo_stroke(cr);
            cairo_new_path(cr);
            cairo_arc(cr, 0, -h * 0.95, 2.2, 0, 2 * M_PI);
            fillFlat(cr, acc.light, 0.8);
            break;
        case Feature::Antenna:
            cairo_move_to(cr, 0, -h);
            cairo_line_to(cr, 0, -h - 6);
            setColour(cr, kInk);
            cairo_set_line_width(cr, 1.3);
            cairo_stroke(cr);
            cairo_new_path(cr);
            cairo_arc(cr, 0, -h - 7, 2.2, 0, 2 * M_PI);
            // Here t is pose.walk, so the lamp changes colour halfway through each walk cycle. For
            // a negative t fmod gives no positive value, so a creature that isn't walking shows
            // the base colour.
            fillFlat(cr, std::fmod(t, 1.0) < 0.5 ? acc.base : acc.light, 0.8);
            break;
        case Feature::Crown:
            for (int s = -1; s <= 1; s += 2) {
                cairo_new_path(cr);
                cairo_move_to(cr, s * w * 0.55, -h * 0.75);
                cairo_curve_to(cr, s * w * 1.1, -h * 0.9, s * w * 1.2, -h * 1.3, s * w * 0.95, -h * 1.5);
                cairo_curve_to(cr, s * w * 0.95, -h * 1.2, s * w * 0.7, -h, s * w * 0.35, -h * 0.9);
                cairo_close_path(cr);
                fillShaded(cr, kStone, -h * 1.5, -h * 0.75, 0.9);
            }
            cairo_new_path(cr);
            cairo_move_to(cr, -w * 0.45, -h * 0.85);
            cairo_line_to(cr, -w * 0.5, -h * 1.35);
            cairo_line_to(cr, -w * 0.2, -h * 1.1);
            cairo_line_to(cr, 0, -h * 1.45);
            cairo_line_to(cr, w * 0.2, -h * 1.1);
            cairo_line_to(cr, w * 0.5, -h * 1.35);
            cairo_line_to(cr, w * 0.45, -h * 0.85);
            cairo_close_path(cr);
            fillShaded(cr, acc, -h * 1.45, -h * 0.85, 0.9);
            break;
        default: break;
    }
}

}  // namespace

// Numbers outside 0 to 16 fall back to character 0, so the returned reference is valid for any
// input.
const Creature& creature(int character) { return kCreatures[character >= 0 && character <= 16 ? character : 0]; }

// The case numbers match CharacterMood. Fields that a case doesn't set keep the defaults of Pose,
// and an unknown mood returns the default pose. Nothing is remembered between calls, so a frame
// can be drawn alone or in any order.
Pose moodPose(int mood, int frame, int count, std::uint32_t seed) {
    Pose p;
    // Dividing by count, not count - 1, stops the last frame one step short of 1, so a looped wave
    // doesn't show its first position twice. A count of 1 or less gives 0 and avoids a division by
    // zero.
    const double t = count > 1 ? double(frame) / count : 0.0;
    const double wave = std::sin(t * 2 * M_PI);
    switch (mood) {
        case 0:  // normal: breathe, blink on the second frame, look about on the others
            p.bob = std::max(0.0, wave) * 1.5;
            if (frame == 1) p.eyes = kEyesClosed;
            if (frame == 2) p.eyes = kEyesLeft;
            if (frame == 3) p.eyes = kEyesRight;
            // The comma ties the arm to the same if, so both change from frame 4 on. The side
            // depends on whether seed + frame is odd, so seeds of different parity look opposite
            // ways on the same frame.
            if (frame >= 4) p.eyes = (seed + frame) % 2 ? kEyesLeft : kEyesRight, p.armL = 0.3;
            break;
        case 1:  // danger: sweat, shiver, wide eyes
            p.eyes = frame % 3 == 2 ? kEyesWorried : kEyesWide;
            p.mouth = frame % 2 ? kMouthO : kMouthFrown;
            p.sweat = true;
            p.lean = (frame % 2 ? 0.06 : -0.06);
            // The value alternates between 0.5 and 0.8. As drawCreature puts an arm in front when
            // it is above 0.5, the arms also switch between behind the body and before it.
            p.armL = p.armR = 0.5 + 0.3 * (frame % 2);
            break;
        case 2:  // few colours: cheerful hops
            p.eyes = kEyesHappy;
            p.mouth = kMouthOpen;
            // The absolute sine peaks twice in a cycle, which gives two hops per pass; mood 3 uses
            // half a sine for a single jump.
            p.bob = std::fabs(wave) * 4;
            p.armL = p.armR = 0.4 + 0.4 * std::fabs(wave);
            break;
        case 3:  // after a drop: a joyful jump
            p.eyes = kEyesHappy;
            p.mouth = kMouthGrin;
            // With four frames the heights are 2, about 5.5, 7 and about 5.5; the constant 2 keeps
            // the creature off the ground on the first frame as well.
            p.bob = 2 + 5 * std::sin(t * M_PI);
            p.armL = p.armR = 1.0;
            p.sparkles = frame % 2 == 0;
            break;
        case 4:  // after garbage: knocked dizzy
            p.eyes = kEyesCross;
            p.mouth = kMouthFlat;
            p.dizzy = true;
            p.squashY = 0.85 + 0.1 * (frame % 2);
            p.lean = (frame % 2 ? 0.15 : -0.15);
            break;
        case 5:  // lost: slump and cry, then lie grey
            p.eyes = frame % 2 ? kEyesClosed : kEyesCross;
            p.mouth = kMouthFrown;
            p.tears = true;
            // The slump is complete once t passes 1 / 1.3, about 0.77, while grey begins after
            // 0.6. In a run of ten, frame 7 is the first grey one and frame 8 the first fully
            // sunk.
            p.sink = std::min(1.0, t * 1.3);
            p.grey = t > 0.6;
            break;
        case 6:  // won: cheer and bounce
            p.eyes = kEyesHappy;
            p.mouth = kMouthGrin;
            p.bob = std::fabs(wave) * 6;
            p.armL = frame % 2 ? 1.0 : 0.7;
            p.armR = frame % 2 ? 0.7 : 1.0;
            p.sparkles = true;
            break;
        default: break;
    }
    return p;
}

// The point cx, footY is the ground between the feet, and later coordinates are measured from
// there in units of scale. Drawing runs from back to front: shadow, feet, back features, lowered
// arms, body, belly, top features, face, raised arms and effects. Changing that order changes what
// covers what.
void drawCreature(cairo_t* cr, int character, const Pose& pose, double cx, double footY, double scale) {
    const Creature& c = creature(character);
    const Shades body = pose.grey ? greyed(c.body) : c.body;
    const Shades acc = pose.grey ? greyed(c.accent) : c.accent;
    // A full sink takes a quarter off the half-height, from 14 to 10.5, and squash multiplies with
    // it; the width stays the same.
    const double w = 13.5, h = 14.0 * pose.squashY * (1 - 0.25 * pose.sink);
    cairo_save(cr);
    cairo_translate(cr, cx, footY);
    // Facing left mirrors the x axis, so everything flips together: armL appears on the right, and
    // eyes set to look left look right.
    cairo_scale(cr, scale * (pose.faceLeft ? -1 : 1), scale);
    // Shadow on the ground.
    cairo_new_path(cr);
    // The shadow is drawn before any lift is applied, so it stays on the ground while the body
    // hops.
    cairo_save(cr);
    cairo_scale(cr, 12, 2.2);
    cairo_arc(cr, 0, -0.6, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    setColour(cr, kInk, 0.35);
    cairo_fill(cr);
    const double lift = pose.bob;
    // Feet.
    for (int s = -1; s <= 1; s += 2) {
        // Feet follow a hop by 60 percent of its height once it passes 1: a bob of 4 lifts them by
        // 2.4 while the body rises the full 4.
        double fx = s * 6.0, fy = -2.2 - (lift > 1 ? lift * 0.6 : 0);
        // The walk value counts in cycles, and a negative one means standing. The feet are half a
        // cycle apart: at 0.25 the left foot is 3 forward and 2.5 up, while the right one is 3
        // back and on the ground.
        if (pose.walk >= 0) {
            const double ph = std::sin((pose.walk + (s > 0 ? 0.5 : 0)) * 2 * M_PI);
            fx += ph * 3;
            fy -= std::max(0.0, ph) * 2.5;
        }
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, fx, fy);
        cairo_scale(cr, 4.6, 2.6);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        fillShaded(cr, body, fy - 3, fy + 3, 1.0);
    }
    // Moves the origin to the body centre, with the bottom of the body 3 above the ground, so a
    // smaller h lowers the head and not the base. The feet are already drawn and don't tilt with
    // the lean.
    cairo_translate(cr, 0, -3 - h - lift);
    cairo_rotate(cr, pose.lean);
    featureBack(cr, c, acc, pose, w, h);
    // Arms behind the body when down, in front when raised.
    auto arms = [&](bool front) {
        for (int s = -1; s <= 1; s += 2) {
            const double raise = s < 0 ? pose.armL : pose.armR;
            // Each arm passes this test in exactly one of the two calls, so it is drawn once.
            if ((raise > 0.5) != front) continue;
            // At raise 0 the arm points 0.9 radians below the horizontal, at 0.45 it is level and
            // at 1 it points 1.1 above. The left arm adds pi and flips the sign to mirror the
            // right one.
            const double a = (s < 0 ? M_PI : 0) + (s < 0 ? 1 : -1) * (-0.9 + raise * 2.0);
            const double ax = s * w * 0.85, ay = h * 0.15;
            cairo_new_path(cr);
            cairo_save(cr);
            cairo_translate(cr, ax + std::cos(a) * 4, ay - std::sin(a) * 4 * -1);
            cairo_rotate(cr, -a);
            cairo_scale(cr, 4.5, 2.6);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
            if (c.feature == Feature::Claws) {
                fillShaded(cr, acc, -4, 4, 1.0);
            } else {
                fillShaded(cr, body, ay - 4, ay + 4, 1.0);
            }
        }
    };
    arms(false);
    bodyPath(cr, c.shape, w, h);
    fillShaded(cr, body, -h, h, 1.2);
    // Belly.
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, 0, h * 0.35);
    cairo_scale(cr, w * 0.6, h * 0.5);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    setColour(cr, pose.grey ? greyed({c.belly, c.belly, c.belly}).base : c.belly, 0.85);
    cairo_fill(cr);
    if (c.feature == Feature::Scarf) {
        cairo_new_path(cr);
        roundedRect(cr, -w * 0.85, h * 0.05 - 2, w * 1.7, 4.5, 2);
        fillShaded(cr, acc, -2, 3, 0.9);
        cairo_rectangle(cr, w * 0.3, h * 0.05, 3.5, 8);
        fillShaded(cr, acc, 0, 8, 0.9);
    }
    featureTop(cr, c, acc, body, w, h, pose.walk);
    // Face.
    const double look = pose.eyes == kEyesLeft ? -1 : pose.eyes == kEyesRight ? 1 : 0.4;
    eye(cr, -4.8, -h * 0.28, pose.eyes, look);
    eye(cr, 4.8, -h * 0.28, pose.eyes, look);
    if (c.feature == Feature::Beak) {
        cairo_new_path(cr);
        cairo_move_to(cr, -3.5, h * 0.05);
        cairo_line_to(cr, 3.5, h * 0.05);
        // The beak stands in for the mouth: open and grin lengthen it from 4 to 6, and the other
        // mouths look the same.
        cairo_line_to(cr, 0, h * 0.05 + (pose.mouth == kMouthOpen || pose.mouth == kMouthGrin ? 6 : 4));
        cairo_close_path(cr);
        fillShaded(cr, acc, 0, 6, 0.9);
    } else {
        mouth(cr, 0, h * 0.18, pose.mouth);
    }
    // Cheeks.
    for (int s = -1; s <= 1; s += 2) {
        cairo_new_path(cr);
        cairo_arc(cr, s * 8.5, h * 0.05, 1.8, 0, 2 * M_PI);
        setColour(cr, 0xF07898, pose.grey ? 0.2 : 0.55);
        cairo_fill(cr);
    }
    arms(true);
    if (pose.sweat) {
        cairo_new_path(cr);
        cairo_move_to(cr, w * 0.9, -h * 0.9);
        cairo_curve_to(cr, w * 1.25, -h * 0.5, w * 1.2, -h * 0.3, w * 0.95, -h * 0.3);
        cairo_curve_to(cr, w * 0.7, -h * 0.3, w * 0.7, -h * 0.6, w * 0.9, -h * 0.9);
        fillFlat(cr, 0xA8D8F8, 0.8);
    }
    if (pose.tears) {
        for (int s = -1; s <= 1; s += 2) {
            cairo_new_path(cr);
            cairo_move_to(cr, s * 4.8, -h * 0.1);
            cairo_line_to(cr, s * 5.2, h * 0.4);
            setColour(cr, 0x68A8E0);
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
        }
    }
    if (pose.dizzy) {
        for (int i = 0; i < 3; ++i) {
            // The squash value also turns the ring of stars: the dizzy pose alternates 0.85 and
            // 0.95, which moves the ring between 5.1 and 5.7 radians. Radii of 9 across and 2.5 up
            // flatten the ring, so it seems to circle the head.
            const double a = i * 2 * M_PI / 3 + pose.squashY * 6;
            star(cr, std::cos(a) * 9, -h - 3 + std::sin(a) * 2.5, 2.6, 1.1, 5);
            fillFlat(cr, kGold.light, 0.6);
        }
    }
    if (pose.sparkles) {
        star(cr, -w * 1.3, -h * 0.9, 3, 0.9, 4);
        setColour(cr, kGold.light);
        cairo_fill(cr);
        star(cr, w * 1.35, -h * 0.4, 2.2, 0.7, 4);
        setColour(cr, kWhite);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

}  // namespace art
