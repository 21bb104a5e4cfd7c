// Cut-scenes: the backgrounds, the player's character and each opponent in their scenes, and the
// battleship.
#include <cmath>

#include "art_common.h"
#include "art_parts.h"
#include "creature.h"

namespace art {

// Declared outside the unnamed namespace on purpose of linkage: inside it, the name would mean a
// separate function private to this file.
void drawScene(cairo_t* cr, int scene);

namespace {

struct OpponentRange {
    int first, last, character;
};
// Picture numbers with both ends included, and no two ranges overlap. The gaps at 1969 and 2032 to
// 2054 are numbers that drawCutscenePicture handles before it looks here.
constexpr OpponentRange kOpponents[] = {
    {1924, 1933, 2}, {1934, 1944, 3}, {1945, 1960, 4}, {1961, 1968, 5}, {1970, 1981, 6}, {1982, 1986, 12},
    {1987, 1997, 8}, {1998, 2024, 9}, {2025, 2031, 10}, {2055, 2065, 7}, {2066, 2073, 13},
};

// A cut-scene pose: the frames of a range run through walking, reacting and cheering.
Pose scenePose(int index, int count, std::uint32_t seed) {
    // The first entry is an eye constant standing for the neutral start; the moodPose call below
    // turns it into mood 0. The other entries are passed on as moods.
    static const int moods[] = {kEyesOpen, 2, 3, 6, 1, 4, 0};
    // Splits the range into seven nearly equal phases: with 10 frames they run 0, 0, 1, 2, 2, 3,
    // 4, 4, 5, 6. The lower limit of 1 protects the division if count is 0.
    const int phase = (index * 7) / std::max(1, count);
    const int mood = moods[phase % 7];
    Pose p = moodPose(mood == kEyesOpen ? 0 : mood, index % 6, 6, seed);
    // Only the first phase walks, stepping through 0, 0.25, 0.5 and 0.75.
    if (phase == 0) p.walk = (index % 4) / 4.0;
    p.faceLeft = (seed % 5) == 0;
    return p;
}

// What the player's character does in each run of its cut-scene pictures, as the scenes use them.
enum class Act { Walk, WalkLeft, BackAway, LookUp, Idle, Surprise, Happy, Cheer, Worried, Dizzy, Hop, Effect, Tumble };
// Both ends belong to the run; drawPlayerAct counts its animation frames from first.
struct ActRange {
    int first, last;
    Act act;
};
// The runs follow each other without gap or overlap from 1741 to 1923, so each number in that span
// has exactly one act. Moving one boundary means moving its neighbour too, and it shifts the frame
// count of both runs.
constexpr ActRange kPlayerActs[] = {
    {1741, 1741, Act::Walk},     {1742, 1746, Act::LookUp},   {1747, 1748, Act::Idle},     {1749, 1749, Act::Surprise},
    {1750, 1751, Act::Hop},      {1752, 1753, Act::Happy},    {1754, 1755, Act::Cheer},    {1756, 1759, Act::Surprise},
    {1760, 1764, Act::Dizzy},    {1765, 1770, Act::Happy},    {1771, 1776, Act::Surprise}, {1777, 1779, Act::Happy},
    {1780, 1791, Act::Cheer},    {1792, 1793, Act::Surprise}, {1794, 1802, Act::WalkLeft}, {1803, 1808, Act::Idle},
    {1809, 1811, Act::LookUp},   {1812, 1814, Act::Surprise}, {1815, 1817, Act::BackAway}, {1818, 1821, Act::Worried},
    {1822, 1828, Act::Cheer},    {1829, 1829, Act::Idle},     {1830, 1831, Act::Surprise}, {1832, 1837, Act::Happy},
    {1838, 1838, Act::Surprise}, {1839, 1842, Act::Cheer},    {1843, 1843, Act::Surprise}, {1844, 1847, Act::Worried},
    {1848, 1849, Act::Cheer},    {1850, 1852, Act::Idle},     {1853, 1858, Act::Worried},  {1859, 1861, Act::Surprise},
    {1862, 1863, Act::Cheer},    {1864, 1866, Act::Idle},     {1867, 1868, Act::Surprise}, {1869, 1872, Act::Hop},
    {1873, 1874, Act::Cheer},    {1875, 1889, Act::Idle},     {1890, 1891, Act::Hop},      {1892, 1892, Act::Dizzy},
    {1893, 1902, Act::Effect},   {1903, 1923, Act::Tumble},
};

// Finds the run that holds n, turns the position in it into a pose, and draws character 0 at the
// bottom of the picture. Effect and Tumble do their own drawing and return early.
void drawPlayerAct(cairo_t* cr, int n, double w, double h) {
    // A number outside the table would be treated as an idle run of one frame, so count is at
    // least 1 and the divisions below hold.
    Act act = Act::Idle;
    int first = n, last = n;
    for (const auto& a : kPlayerActs)
        if (n >= a.first && n <= a.last) act = a.act, first = a.first, last = a.last;
    const int i = n - first, count = last - first + 1;
    Pose p;
    switch (act) {
        case Act::Walk: p.walk = 0.25; break;
        // The walk value stays below 1: the nine frames of 1794 to 1802 go from 0 to 8/9.
        case Act::WalkLeft: p.walk = double(i) / count; p.faceLeft = true; break;
        case Act::BackAway: p.walk = double(i) / count; p.eyes = kEyesWorried; p.mouth = kMouthFrown; p.sweat = true; break;
        // Leans back 0.03 further each frame, so a run of five goes from -0.08 to -0.20.
        case Act::LookUp: p.eyes = kEyesWide; p.mouth = kMouthO; p.lean = -0.08 - 0.03 * i; break;
        // Idle loops over four frames however long its run is, whereas the moods below are
        // stretched over the whole run.
        case Act::Idle: p = moodPose(0, i % 4, 4, n); break;
        // Odd frames lift the arms from 0.7 to 0.8 and the body by 2, which gives a two-frame
        // tremble.
        case Act::Surprise: p.eyes = kEyesWide; p.mouth = kMouthO; p.armL = p.armR = 0.7 + 0.1 * (i % 2); p.bob = i % 2 * 2; break;
        case Act::Happy: p = moodPose(2, i, count, n); break;
        case Act::Cheer: p = moodPose(6, i, count, n); break;
        case Act::Worried: p = moodPose(1, i, count, n); break;
        case Act::Dizzy: p = moodPose(4, i, count, n); break;
        // moodPose replaces the whole pose, so the jump height and stretch have to be set after
        // it.
        case Act::Hop: p = moodPose(3, i, count, n); p.bob = 6; p.squashY = 1.1; break;
        case Act::Effect: {
            // Stars and puffs drawn over the scene: a clash or a daze.
            for (int k = 0; k < 5; ++k) {
                // Five stars 72 degrees apart turn by half a radian a frame, while their distance
                // cycles through 10, 16 and 22; the factor 0.7 flattens the ring.
                const double a = k * 2 * M_PI / 5 + i * 0.5;
                const double r = 10 + (i % 3) * 6;
                star(cr, w / 2 + std::cos(a) * r, h / 2 + std::sin(a) * r * 0.7, 5, 2, 5, a);
                setColour(cr, k % 2 ? kGold.light : kWhite);
                cairo_fill(cr);
            }
            return;
        }
        case Act::Tumble: {
            cairo_save(cr);
            // Moving the centre to the origin, turning, and moving back spins the figure about the
            // middle of the picture. Each frame adds 45 degrees, so the 21 frames of this run make
            // two and a half turns.
            cairo_translate(cr, w / 2, h / 2);
            cairo_rotate(cr, i * 2 * M_PI / 8);
            cairo_translate(cr, -w / 2, -h / 2);
            p.eyes = i % 2 ? kEyesCross : kEyesWide;
            p.mouth = kMouthO;
            p.armL = p.armR = 1;
            drawCreature(cr, 0, p, w / 2, h / 2 + 22, 1.1);
            cairo_restore(cr);
            return;
        }
    }
    drawCreature(cr, 0, p, w / 2, h - 1, 1.25);
}

void sceneBackground(cairo_t* cr, int n) {
    // Maps pictures 236 to 246 to scene numbers: 236 shows scene 0, 237 scene 2 and 246 scene 5.
    // The table has exactly eleven slots, and the range check in drawCutscenePicture keeps k
    // inside it.
    static const int scenes[11] = {0, 2, 1, 3, 4, 8, 6, 9, 7, 10, 5};
    const int k = n - 236;
    drawScene(cr, scenes[k]);
    // This picture gets a flat band of water over the lowest 40 rows and returns before the earth
    // strip is drawn.
    if (n == 246) {
        cairo_rectangle(cr, 0, 200, 320, 40);
        setColour(cr, kSea.dark);
        cairo_fill(cr);
        return;
    }
    cairo_rectangle(cr, 0, 224, 320, 16);
    // No outline here, as it would also run along the sides and bottom; the ink line below marks
    // the upper edge only. Its y of 224.5 is the centre of a pixel row, so a line of width 1 fills
    // that row without blurring.
    fillShaded(cr, kEarth, 224, 240, 0);
    cairo_move_to(cr, 0, 224.5);
    cairo_line_to(cr, 320, 224.5);
    setColour(cr, kInk);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// f counts from the start of the manifest entry, not from the number ranges tested below, so the
// motion formulas rely on the entry beginning where their range begins.
void battleship(cairo_t* cr, int n, const ManifestEntry& entry) {
    const int f = n - entry.first;
    switch (n) {
        case 2084: {
            cairo_new_path(cr);
            cairo_move_to(cr, 4, 40);
            cairo_line_to(cr, 156, 40);
            cairo_line_to(cr, 150, 120);
            cairo_line_to(cr, 24, 132);
            cairo_close_path(cr);
            fillShaded(cr, kMetal, 40, 132, 1.5);
            // The upper works reach down to y = 44, over the hull's edge at 40, so drawing them
            // second hides the seam.
            roundedRect(cr, 40, 8, 80, 36, 6);
            fillShaded(cr, kStone, 8, 44, 1.2);
            for (int i = 0; i < 6; ++i) {
                cairo_new_path(cr);
                cairo_arc(cr, 20 + i * 22, 80, 5, 0, 2 * M_PI);
                fillFlat(cr, 0x203850, 1.0);
            }
            for (int i = 0; i < 4; ++i) {
                cairo_rectangle(cr, 50 + i * 16, 16, 10, 8);
                setColour(cr, kGold.light);
                cairo_fill(cr);
            }
            textInBox(cr, "CA20", 30, 96, 60, 18, 0xF05030, 1.5);
            break;
        }
        case 2115:
            cairo_new_path(cr);
            cairo_move_to(cr, 0, 4);
            cairo_line_to(cr, 28, 20);
            cairo_line_to(cr, 20, 60);
            cairo_line_to(cr, 0, 60);
            cairo_close_path(cr);
            fillShaded(cr, kMetal, 4, 60, 1.2);
            break;
        default:
            if (n == 2085 || (n >= 2086 && n <= 2092)) {
                // The door stays shut for 2085; after that each frame opens it by a seventh, so f
                // = 6 gives fully open.
                const double open = n == 2085 ? 0 : (f + 1) / 7.0;
                roundedRect(cr, 2, 2, 44, 44, 6);
                fillFlat(cr, kInk, 1.0);
                // The left edge moves right while the width shrinks by the same amount, so the
                // right edge stays at 46. Fully open leaves a strip 4 wide, whose corners
                // roundedRect limits to a radius of 2. The ink panel drawn before shows in the
                // gap.
                roundedRect(cr, 2 + 40 * open, 2, 44 - 40 * open, 44, 6);
                fillShaded(cr, kStone, 2, 46, 1.2);
            } else if (n >= 2093 && n <= 2097) {
                const double a = -0.4 + f * 0.2;
                roundedRect(cr, 6, 12, 36, 20, 6);
                fillShaded(cr, kStone, 12, 32, 1.2);
                cairo_save(cr);
                cairo_translate(cr, 20, 16);
                // Half a turn points the barrel left; a then raises it from below level at f = 0,
                // through level at f = 2, to above level at f = 4.
                cairo_rotate(cr, M_PI + a);
                cairo_rectangle(cr, 0, -3, 20, 6);
                fillShaded(cr, kMetal, -3, 3, 1.0);
                cairo_restore(cr);
                // The flash has a fixed place near the muzzle, which is at about (0.4, 12) for f =
                // 3 and (1.6, 8.2) for f = 4. A longer barrel or another angle step would need it
                // moved.
                if (f >= 3)
                {
                    star(cr, 4, 10, 5, 2, 6);
                    setColour(cr, 0xFFF4A0);
                    cairo_fill(cr);
                }
            } else if (n >= 2098 && n <= 2103) {
                roundedRect(cr, 8, 0, 16, 10, 3);
                fillShaded(cr, kStone, 0, 10, 1.0);
                // The remainder is taken before the multiplication, so the flame is 10, 13 or 16
                // long, and one longer from 2101 on. It hangs from the nozzle's lower edge at y =
                // 10.
                const double len = 10 + f % 3 * 3 + (n >= 2101 ? 1 : 0);
                cairo_new_path(cr);
                cairo_move_to(cr, 9, 10);
                cairo_curve_to(cr, 9, 10 + len * 0.6, 14, 10 + len, 16, 10 + len);
                cairo_curve_to(cr, 18, 10 + len, 23, 10 + len * 0.6, 23, 10);
                cairo_close_path(cr);
                fillShaded(cr, {0xFFF4A0, 0xF88820, 0xE83828}, 10, 24, 0.8);
            } else if (n >= 2104 && n <= 2108) {
                const double a = -0.5 + f * 0.25;
                cairo_save(cr);
                cairo_translate(cr, 40, 8);
                // A quarter turn makes the arm hang straight down when a is 0, at f = 2; it swings
                // half a radian to either side of that.
                cairo_rotate(cr, M_PI / 2 + a);
                cairo_rectangle(cr, 0, -4, 40, 8);
                fillShaded(cr, kMetal, -4, 4, 1.0);
                // Moves the origin 2 beyond the arm's end while still in its turned space, so both
                // claws swing with it.
                cairo_translate(cr, 42, 0);
                for (int s = -1; s <= 1; s += 2) {
                    cairo_new_path(cr);
                    cairo_move_to(cr, 0, 0);
                    cairo_line_to(cr, 10, s * 8);
                    cairo_line_to(cr, 14, s * 3);
                    setColour(cr, kInk);
                    cairo_set_line_width(cr, 3);
                    cairo_stroke(cr);
                }
                cairo_restore(cr);
            } else if (n >= 2109 && n <= 2113) {
                cairo_rectangle(cr, 0, 6, 32, 10);
                setColour(cr, kSea.base);
                cairo_fill(cr);
                cairo_new_path(cr);
                // Starting one wave length left of the picture keeps the left edge covered as the
                // waves shift right, by up to 12.8 at f = 4. A fifth step would make 16, one full
                // wave, so the five frames loop without a jump.
                for (int x = -16; x <= 48; x += 16) {
                    const double off = f * 3.2;
                    cairo_move_to(cr, x + off, 8);
                    cairo_curve_to(cr, x + off + 4, 1, x + off + 10, 1, x + off + 16, 8);
                }
                setColour(cr, kSea.light);
                cairo_set_line_width(cr, 2);
                cairo_stroke(cr);
            } else if (n == 2114) {
                roundedRect(cr, 1, 1, 158, 22, 4);
                fillFlat(cr, 0xE83828, 1.5);
                for (int x = 4; x < 160; x += 16) {
                    cairo_new_path(cr);
                    cairo_move_to(cr, x, 3);
                    cairo_line_to(cr, x + 6, 3);
                    cairo_line_to(cr, x, 9);
                    setColour(cr, kGold.base);
                    cairo_fill(cr);
                }
                // Drawn after the triangles so that the lettering lies over them.
                textInBox(cr, "WARNING", 10, 3, 140, 18, kWhite, 2.0);
            }
            break;
    }
}

}  // namespace

// Chooses the drawing by picture number. The single numbers and special ranges come first and the
// opponent table last; a number that matches nothing leaves the canvas transparent. Whatever was
// drawn, the last step converts it into out.
void drawCutscenePicture(int n, const ManifestEntry& entry, Picture& out) {
    Canvas c(entry.width, entry.height);
    cairo_t* cr = c.cr();
    const int f = n - entry.first;
    const double w = entry.width, h = entry.height;
    if (n >= 236 && n <= 246) {
        sceneBackground(cr, n);
    } else if (n >= 1741 && n <= 1923) {
        drawPlayerAct(cr, n, w, h);
    } else if (n >= 2084 && n <= 2115) {
        battleship(cr, n, entry);
    } else if (n == 1969) {
        // Opponent 5's sled: a wooden deck of slats on two struts, and a runner whose front curls up.
        cairo_move_to(cr, 3, 14);
        cairo_line_to(cr, 54, 14);
        cairo_curve_to(cr, 62, 14, 63, 7, 58, 4);
        cairo_curve_to(cr, 55, 2.5, 53, 5, 55, 7);
        setColour(cr, kMetal.dark);
        cairo_set_line_width(cr, 3);
        // The runner is stroked twice along one path, 3 wide in dark and 1.2 in light, so a dark
        // edge of 0.9 remains on both sides.
        cairo_stroke_preserve(cr);
        setColour(cr, kMetal.light);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        // The struts come after the runner and before the deck, which covers their tops from y = 8
        // to 9.
        for (double x : {12.0, 40.0}) {
            cairo_rectangle(cr, x, 8, 3, 6);
            fillFlat(cr, kWood.dark, 0.6);
        }
        roundedRect(cr, 4, 3, 50, 6, 2);
        fillShaded(cr, kWood, 3, 9, 1.0);
        // Four joints, at 14, 24, 34 and 44; the half pixel centres each line on a pixel column.
        // They are gathered in one path and stroked together below.
        for (double x = 14; x < 54; x += 10) {
            cairo_move_to(cr, x + 0.5, 3.5);
            cairo_line_to(cr, x + 0.5, 8.5);
        }
        setColour(cr, kWood.dark);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
        cairo_move_to(cr, 6, 4.5);
        cairo_line_to(cr, 52, 4.5);
        setColour(cr, kWood.light, 0.9);
        // Uses the line width of 1 still set from the joints.
        cairo_stroke(cr);
        // The pull rope, looped at the front.
        cairo_move_to(cr, 55, 6);
        cairo_curve_to(cr, 60, 9, 62, 2, 63, 1);
        setColour(cr, 0xE83828);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    } else if (n >= 2032 && n <= 2035) {
        // The first three pictures share mood 0 and the fourth switches to mood 3.
        Pose p = moodPose(n == 2035 ? 3 : 0, f, 4, n);
        drawCreature(cr, 11, p, 32, 46, 0.95);
    } else if (n == 2036) {
        // Opponent 11's shadow, dithered: dense under the body and thinning out to the rim, so the
        // ground shows through as it would under a soft shadow.
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 48; ++x) {
                // Pixel centres are scaled so that the ellipse of radii 22 by 5 becomes d = 1.
                // Below 0.45 every pixel is set, up to 0.8 every second one in a checkerboard, and
                // beyond that only those with even x and y, one in four. Half-transparent ink
                // would not do in a keyed picture, where each pixel is either kept or cut.
                const double dx = (x + 0.5 - 24) / 22.0, dy = (y + 0.5 - 6) / 5.0;
                const double d = dx * dx + dy * dy;
                if (d > 1) continue;
                const bool dense = d < 0.45;
                if (!dense && (x + y) % 2 != 0) continue;
                if (d > 0.8 && (x % 2 != 0 || y % 2 != 0)) continue;
                cairo_rectangle(cr, x, y, 1, 1);
            }
        // All the squares are in one path and lie on whole pixels, so this single fill gives them
        // full opacity with no soft edges.
        setColour(cr, kInk);
        cairo_fill(cr);
    } else if (n == 2037) {
        // Mirrors the wing about x = 48. The pair spans 2 to 94 and leaves a gap from 40 to 56 in
        // the middle.
        for (int s = -1; s <= 1; s += 2) {
            cairo_new_path(cr);
            cairo_move_to(cr, 48 + s * 8, 20);
            cairo_curve_to(cr, 48 + s * 30, 0, 48 + s * 46, 8, 48 + s * 46, 20);
            cairo_curve_to(cr, 48 + s * 40, 34, 48 + s * 28, 46, 48 + s * 8, 36);
            cairo_close_path(cr);
            fillShaded(cr, creature(11).accent, 0, 46, 1.2);
        }
    } else if (n >= 2038 && n <= 2054) {
        cairo_save(cr);
        cairo_translate(cr, 8, 8);
        cairo_rotate(cr, f * 0.6);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, -7);
        cairo_curve_to(cr, 5, -3, 4, 4, 0, 7);
        cairo_curve_to(cr, -4, 4, -5, -3, 0, -7);
        // Filled before the restore, so the shading turns with the shape, 0.6 radians a frame.
        fillShaded(cr, creature(11).accent, -7, 7, 0.9);
        cairo_restore(cr);
    } else if (n >= 2074 && n <= 2083) {
        // Starts at 0.1 so that the ring is already open in the first frame, and reaches 1 at f =
        // 9. The stars shrink from 4.8 to 3 on the way, which stays above their inner radius of 2.
        const double t = (f + 1) / 10.0;
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4 + t;
            star(cr, 32 + std::cos(a) * 26 * t, 24 + std::sin(a) * 20 * t, 5 - 2 * t, 2, 5);
            setColour(cr, i % 2 ? kRose.light : kGold.light);
            cairo_fill(cr);
        }
    } else {
        for (const auto& o : kOpponents) {
            if (n < o.first || n > o.last) continue;
            const int count = o.last - o.first + 1;
            Pose p = scenePose(n - o.first, count, mix(n, 7));
            // The integer division rounds down: a range of 10 pictures faces left for the first 3.
            p.faceLeft = (n - o.first) < count / 3;  // entering from the right, facing the player
            // Takes the smaller ratio so that the figure keeps its proportions: a picture of 80 by
            // 46 gives min(2, 1) = 1.
            const double scale = std::min(w / 40.0, h / 46.0);
            drawCreature(cr, o.character, p, w / 2, h - 1, scale);
        }
    }
    c.toPicture(entry.keyed, out);
}

}  // namespace art
