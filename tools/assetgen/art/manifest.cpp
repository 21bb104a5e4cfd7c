// The picture manifest, number by number, from the screens that draw the pictures and where.
#include "manifest.h"

#include <algorithm>
#include <deque>
#include <string>

#include "../picture.h"
#include "characters_layout.h"

namespace {

using K = ArtKind;

// Collects the rows of one table that maps picture numbers to size, frame count, label and kind.
// build() fills it through add and one, partly by way of addBubbleSet and addCharacters, which
// work out their ranges instead of listing them. The rows are then sorted by first number, and
// pictureManifest keeps the result for the rest of the run so that findManifestEntry can search
// it. The search relies on that sort and on ranges that do not overlap.
struct Builder {
    std::vector<ManifestEntry> list;
    // Both ends of the range are inclusive, so add(14, 29, ...) covers 16 pictures. A range with
    // frames set to 1 holds separate pictures that share a size, not an animation. The label is
    // taken as a bare pointer, so it must be a string literal or come from keep. The values in the
    // braces follow the field order of ManifestEntry, so a change there must be matched here.
    void add(int first, int last, int w, int h, bool keyed, int frames, const char* what, ArtKind kind) {
        list.push_back({first, last, w, h, keyed, frames, what, kind});
    }
    void one(int n, int w, int h, bool keyed, const char* what, ArtKind kind) { add(n, n, w, h, keyed, 1, what, kind); }
};

// Names must outlive the table: built once into stable storage.
std::deque<std::string>& names() {
    // A static inside the function is created on first use, which happens while pictureManifest is
    // still building its table. It is therefore finished before that table and destroyed after it,
    // so the label pointers stay valid even during program exit.
    static std::deque<std::string> all;
    return all;
}
// Returns a pointer into the stored copy, not into the argument. Adding to the end of a deque
// leaves its existing elements where they are, so earlier pointers survive later calls. A vector
// would move its strings when it grew, and a short string may hold its characters inside the
// object itself. Nothing may erase or edit the stored strings.
const char* keep(std::string s) {
    names().push_back(std::move(s));
    return names().back().c_str();
}

// Adds the pictures of eight colours as equal blocks, in the order of colourNames. The first set
// starts at 280 and ends at 280 + 8 * 21 - 1 = 447; the two-field set starts at 479 and ends at
// 479 + 8 * 27 - 1 = 694. The entries build() adds next start at 448 and 695, so a change of block
// size would run into them or leave a gap.
void addBubbleSet(Builder& b, int base, bool twoFields) {
    static const char* colourNames[8] = {"red", "blue", "yellow", "green", "purple", "orange", "cyan", "white"};
    for (int c = 0; c < 8; ++c) {
        // The stride must equal the pictures listed in the matching branch below: 4 + 7 + 6 + 4 =
        // 21 for one field, 8 + 7 + 1 + 3 + 8 = 27 for two. For example, yellow is c = 2, so its
        // one-field block starts at 280 + 42 = 322 and its pop runs from 326 to 332.
        const int s = base + c * (twoFields ? 27 : 21);
        const std::string name = std::string(twoFields ? "two-field " : "") + colourNames[c] + " bubble";
        if (!twoFields) {
            b.add(s, s + 3, 16, 16, true, 4, keep(name + ": idle and blink"), K::Bubble);
            b.add(s + 4, s + 10, 24, 24, true, 7, keep(name + ": pop"), K::Bubble);
            b.add(s + 11, s + 16, 16, 16, true, 6, keep(name + ": landing"), K::Bubble);
            b.add(s + 17, s + 20, 8, 8, true, 4, keep(name + ": particle"), K::Bubble);
        } else {
            // The two-field block has its own layout, so an offset from the one-field block cannot
            // be reused: the pop starts at 8 here, not 4, and the particles at 19, not 17. Green,
            // c = 3, starts at 479 + 81 = 560, which puts its rising garbage at 575.
            b.add(s, s + 7, 16, 16, true, 8, keep(name + ": idle shine"), K::Bubble);
            b.add(s + 8, s + 14, 24, 24, true, 7, keep(name + ": pop"), K::Bubble);
            b.one(s + 15, 16, 16, true, keep(name + ": rising garbage"), K::Bubble);
            b.add(s + 16, s + 18, 16, 16, true, 3, keep(name + ": spare still"), K::Bubble);
            b.add(s + 19, s + 26, 8, 8, true, 8, keep(name + ": particle"), K::Bubble);
        }
    }
}

// Walks the inclusive range in runs, adding one entry for each stretch of neighbouring numbers
// with the same character and part. The layout functions decide where the runs fall, so a layout
// change alters the manifest without an edit here. Nothing is added when from is greater than to.
void addCharacters(Builder& b, int from, int to) {
    // Every character picture between `from` and `to`, split by the character's layout; numbers
    // that belong to no character are blanks.
    int n = from;
    while (n <= to) {
        const CharacterFrame f = characterFrameOf(n);
        int last = n;
        // Looks one number ahead and stops at the first that differs. The bound keeps a run from
        // passing `to`, where entries written by hand take over; a part reaching beyond it would
        // be cut there.
        while (last + 1 <= to) {
            const CharacterFrame g = characterFrameOf(last + 1);
            if (g.character != f.character || g.part != f.part) break;
            ++last;
        }
        // A negative character marks a number without an owner. This test has to come before
        // characterPart, which needs a real character and part. Neighbouring blanks join into one
        // entry while their part value also agrees.
        if (f.character < 0) {
            b.add(n, last, 8, 8, true, 1, "unused", K::Blank);
        } else {
            const CharacterPart& part = characterPart(f.character, f.part);
            // The whole run counts as one animation, so its frame count is its length: a run from
            // 1100 to 1105 would get 1105 - 1100 + 1 = 6 frames. The label is put together at run
            // time and so must go through keep, unlike the literal used for blanks.
            b.add(n, last, part.width, part.height, true, last - n + 1,
                  keep("character " + std::to_string(f.character) + ": " + part.what), K::Character);
        }
        // Since last is at least n, this moves on by one or more each time, so the loop ends and
        // no number is visited by two runs.
        n = last + 1;
    }
}

// Lists the ranges by rising number, with the computed blocks called at the place their numbers
// fall. When inserting or resizing a range, adjust its neighbours too, because nothing here
// detects an overlap or a gap.
std::vector<ManifestEntry> build() {
    Builder b;
    b.one(0, 320, 240, false, "opening picture", K::Screen);
    b.one(1, 320, 240, false, "logo scroll and opening scene background", K::Screen);
    // Unused numbers get real entries of kind Blank, so looking one up finds a small picture
    // description instead of a null pointer.
    b.add(2, 3, 8, 8, true, 1, "unused", K::Blank);
    b.one(4, 48, 48, true, "title: bouncing bubble badge", K::Screen);
    b.one(5, 256, 128, true, "closing picture", K::Screen);
    b.one(6, 128, 48, true, "8x8 font sheet", K::Fonts);
    b.one(7, 224, 64, true, "game over picture", K::Screen);
    b.one(8, 32, 32, false, "ranking background tile", K::Screen);
    b.one(9, 32, 32, false, "game over background tile", K::Screen);
    b.one(10, 16, 8, true, "name entry letter cursor", K::Screen);
    b.one(11, 8, 8, true, "unused", K::Blank);
    b.one(12, 320, 240, false, "loading picture", K::Fonts);
    b.one(13, 64, 32, true, "title: edition badge", K::Screen);
    b.add(14, 29, 208, 80, true, 16, "logo animation", K::Screen);
    b.one(30, 32, 32, false, "select background tile (Game Mode 1)", K::Screen);
    b.add(31, 44, 8, 8, true, 1, "unused", K::Blank);
    b.add(45, 46, 32, 48, true, 2, "select: player character idle", K::Screen);
    b.add(47, 48, 32, 48, true, 2, "select: second player character idle", K::Screen);
    b.one(49, 32, 48, true, "select: computer machine", K::Screen);
    b.one(50, 104, 160, true, "select: play selection frame", K::Screen);
    b.one(51, 192, 48, true, "select: course selection frame", K::Screen);
    b.one(52, 72, 144, true, "select: play panel", K::Screen);
    b.one(53, 160, 32, true, "select: course option frame", K::Screen);
    b.add(54, 73, 32, 24, true, 20, "select: pointing marker", K::Screen);
    b.one(74, 16, 24, true, "select: arrow left", K::Screen);
    b.one(75, 24, 16, true, "select: arrow up", K::Screen);
    b.one(76, 16, 24, true, "select: arrow right", K::Screen);
    b.one(77, 24, 16, true, "select: arrow down", K::Screen);
    b.add(78, 80, 8, 8, true, 1, "unused", K::Blank);
    // The range follows character codes from '0' (48) to 'Z' (90), including the punctuation
    // between '9' and 'A', which makes 43 glyphs. 'A' is 65, so it sits at 81 + 17 = 98.
    b.add(81, 123, 16, 28, true, 43, "16-pixel font '0'..'Z'", K::Fonts);
    // Same character order as the 16-pixel font, so 139 is 124 + 15, the place of '?'. Redrawing
    // that glyph also changes the pop after-image.
    b.add(124, 166, 8, 16, true, 43, "8-pixel font '0'..'Z' (139 is also the pop after-image)", K::Fonts);
    b.add(167, 176, 32, 32, true, 10, "count-down digits 0..9", K::Fonts);
    // This font starts at the space, code 32, so the offsets differ from the two larger fonts: 'A'
    // is at 177 + 33 = 210.
    b.add(177, 235, 8, 9, true, 59, "small font ' '..'Z'", K::Fonts);
    b.add(236, 246, 320, 240, false, 1, "cut-scene backgrounds", K::Cutscene);
    // The stage numbers come from named constants, and the last one is first plus count minus 1
    // because ranges are inclusive. Together with the four stage frames below they have to stay
    // between 246 and 263, the neighbouring entries.
    b.add(kFirstStageBackground, kFirstStageBackground + kStageBackgroundCount - 1, 320, 240, false, 1,
          "stage backgrounds", K::Stage);
    b.one(kStageFrameWide, 320, 240, true, "stage frame: one wide field", K::Stage);
    b.one(kStageFrameNarrow, 320, 240, true, "stage frame: one narrow field", K::Stage);
    b.one(kStageFrameTwoFields, 320, 240, true, "stage frame: two fields", K::Stage);
    b.one(kStageFramePuzzleSide, 320, 240, true, "stage frame: field and side panel", K::Stage);
    b.add(263, 269, 16, 16, true, 7, "piercing bubble", K::Bubble);
    b.one(270, 16, 16, true, "anchor bubble (kind 12)", K::Bubble);
    b.add(271, 275, 16, 16, true, 5, "star bubble", K::Bubble);
    b.add(276, 277, 16, 16, true, 2, "vanishing star", K::Bubble);
    b.one(278, 16, 16, true, "still bubble (kind 11)", K::Bubble);
    b.one(279, 16, 16, true, "grey bubble", K::Bubble);
    addBubbleSet(b, 280, false);
    b.one(448, 160, 120, false, "ending: treasure box", K::Screen);
    b.one(449, 192, 120, false, "ending: wedding", K::Screen);
    b.one(450, 160, 120, false, "ending: medal ceremony", K::Screen);
    b.one(451, 64, 64, true, "ending: medal", K::Screen);
    b.one(452, 160, 120, false, "ending: king", K::Screen);
    b.one(453, 160, 120, false, "ending: friends", K::Screen);
    b.add(454, 455, 160, 120, false, 2, "ending: relaxing", K::Screen);
    // The animated kinds have different frame counts, so their starts cannot be found by
    // multiplying: kind 18 begins at 456 + 2 + 3 + 2 = 463. A longer animation would push against
    // the next kind, and kind 21 against the two-field set at 479.
    b.add(456, 457, 16, 16, true, 2, "animated kind 15: clock", K::Bubble);
    b.add(458, 460, 16, 16, true, 3, "animated kind 16: spinner", K::Bubble);
    b.add(461, 462, 16, 16, true, 2, "animated kind 17: heart", K::Bubble);
    b.add(463, 468, 16, 16, true, 6, "animated kind 18: rainbow", K::Bubble);
    b.add(469, 472, 16, 16, true, 4, "animated kind 19: flower", K::Bubble);
    b.add(473, 474, 16, 16, true, 2, "animated kind 20: lamp", K::Bubble);
    b.add(475, 478, 16, 16, true, 4, "animated kind 21: moon", K::Bubble);
    addBubbleSet(b, 479, true);
    b.one(695, 16, 16, true, "VS: empty match-point slot", K::Bubble);
    b.one(696, 16, 16, true, "VS: round-win marker", K::Bubble);
    b.add(697, 706, 8, 8, true, 1, "unused", K::Blank);
    b.add(707, 710, 16, 16, true, 4, "attack bubble flight", K::Bubble);
    b.one(711, 8, 8, true, "garbage icon: one", K::Bubble);
    b.one(712, 12, 12, true, "garbage icon: seven", K::Bubble);
    b.one(713, 96, 24, true, "match won: PLAYER", K::Screen);
    b.one(714, 192, 24, true, "match won: WINS THE MATCH", K::Screen);
    b.add(715, 716, 16, 24, true, 1, "match won: player number", K::Screen);
    b.one(717, 32, 24, true, "VS: centre pedestal", K::Screen);
    b.one(718, 64, 16, true, "VS: centre base", K::Screen);
    b.add(719, 723, 16, 16, true, 5, "field bubble appearing", K::Bubble);
    b.add(724, 727, 32, 32, true, 1, "round winner's letters W I N !", K::Screen);
    b.add(728, 731, 32, 32, true, 1, "round loser's letters L O S E", K::Screen);
    b.add(732, 737, 24, 24, true, 6, "attack bubble arrival", K::Bubble);
    b.one(738, 320, 240, false, "VS CPU ending: closing picture", K::Screen);
    b.add(739, 744, 8, 8, true, 1, "unused", K::Blank);
    b.one(745, 320, 80, true, "VS CPU ending: banner", K::Screen);
    b.add(746, 753, 24, 24, true, 8, "VS CPU ending: rising balloons", K::Screen);
    b.add(754, 755, 64, 64, true, 2, "VS CPU ending: waving champion", K::Screen);
    b.one(756, 320, 560, false, "VS CPU ending: tall background", K::Screen);
    b.one(757, 320, 240, false, "try-again background", K::Screen);
    b.one(758, 32, 32, false, "score screen tile", K::Screen);
    b.one(759, 320, 240, false, "good-screen background", K::Screen);
    b.one(760, 48, 32, true, "character 14: launcher base", K::Field);
    b.add(761, 791, 64, 64, true, 31, "character 14: launcher arrow by angle/2", K::Field);
    b.add(792, 797, 128, 64, true, 6, "round start: GO burst", K::Screen);
    b.one(798, 128, 56, true, "field bottom", K::Field);
    // Player 2's digits and blank repeat this group seven numbers higher: 799 becomes 806 and 805
    // becomes 812.
    b.add(799, 804, 24, 24, true, 6, "hurry-up digits 0..5, player 1", K::Field);
    b.one(805, 24, 24, true, "hurry-up blank, player 1", K::Field);
    b.add(806, 811, 24, 24, true, 6, "hurry-up digits 0..5, player 2", K::Field);
    b.one(812, 24, 24, true, "hurry-up blank, player 2", K::Field);
    b.add(813, 820, 6, 6, true, 8, "aim-guide dots by colour (819 also other kinds)", K::Field);
    // The wheel, lever and cup form a group of 11 pictures that is repeated for player 2 at plus
    // 11, so 821, 830 and 831 become 832, 841 and 842. Keep both groups the same length and order.
    b.add(821, 829, 48, 32, true, 9, "launcher wheel, player 1", K::Field);
    b.one(830, 16, 24, true, "launcher lever, player 1", K::Field);
    b.one(831, 24, 16, true, "next-bubble cup, player 1", K::Field);
    b.add(832, 840, 48, 32, true, 9, "launcher wheel, player 2", K::Field);
    b.one(841, 16, 24, true, "launcher lever, player 2", K::Field);
    b.one(842, 24, 16, true, "next-bubble cup, player 2", K::Field);
    // The three wide pieces follow the narrow ones in the same order and with the same heights,
    // three numbers higher; only the width changes, from 128 to 272.
    b.one(843, 128, 30, true, "lowered ceiling, narrow: end piece", K::Field);
    b.one(844, 128, 14, true, "lowered ceiling, narrow: middle piece", K::Field);
    b.one(845, 128, 16, true, "lowered ceiling, narrow: one row", K::Field);
    b.one(846, 272, 30, true, "lowered ceiling, wide: end piece", K::Field);
    b.one(847, 272, 14, true, "lowered ceiling, wide: middle piece", K::Field);
    b.one(848, 272, 16, true, "lowered ceiling, wide: one row", K::Field);
    b.add(849, 852, 24, 32, true, 4, "walker facing left: walking", K::Screen);
    b.add(853, 855, 24, 32, true, 3, "walker facing left: standing", K::Screen);
    b.one(856, 24, 32, true, "walker turning", K::Screen);
    b.add(857, 860, 24, 32, true, 4, "walker facing right: walking", K::Screen);
    b.add(861, 863, 24, 32, true, 3, "walker facing right: standing", K::Screen);
    b.add(864, 866, 24, 32, true, 3, "walker walking right on the world map", K::Screen);
    b.add(867, 869, 24, 32, true, 3, "walker walking left on the world map", K::Screen);
    b.one(870, 32, 16, true, "route: start label", K::Screen);
    b.add(871, 897, 24, 16, true, 1, "route: node labels 1..27", K::Screen);
    // Node k has its label at 870 + k, so node 1 is 871 and node 27 is 897. These are separate
    // pictures, hence the frame count of 1.
    b.one(898, 8, 8, true, "unused", K::Blank);
    b.add(899, 909, 32, 32, true, 11, "route: left arrow", K::Screen);
    b.add(910, 920, 32, 32, true, 11, "route: right arrow", K::Screen);
    b.one(921, 40, 40, true, "route: target ring", K::Screen);
    b.one(922, 128, 96, true, "route: path arrived by going left", K::Screen);
    b.one(923, 128, 96, true, "route: path arrived by going right", K::Screen);
    b.one(924, 960, 520, false, "route map", K::Screen);
    b.one(925, 848, 528, false, "world map", K::Screen);
    // One picture per angle, at 926 + angle, so angle 31 in the middle of the range is 957. The
    // character 14 arrow at 761 has 31 pictures instead, indexed by half the angle.
    b.add(926, 988, 64, 64, true, 63, "launcher arrow by angle 0..62", K::Field);
    b.add(989, 1009, 32, 40, true, 21, "VS centre character: idle", K::Centre);
    b.add(1010, 1011, 32, 40, true, 2, "VS centre character: cheering left", K::Centre);
    b.add(1012, 1014, 32, 40, true, 3, "VS centre character: juggling", K::Centre);
    b.add(1015, 1016, 32, 40, true, 2, "VS centre character: cheering right", K::Centre);
    addCharacters(b, 1017, 1740);
    b.add(1741, 1923, 64, 64, true, 183, "cut-scene: the player's character", K::Cutscene);
    // The cut-scene opponents are listed by picture number, not by scene or opponent number, so
    // the scene numbers in the labels jump about.
    b.add(1924, 1933, 64, 96, true, 10, "cut-scene 1: opponent 2", K::Cutscene);
    b.add(1934, 1944, 80, 96, true, 11, "cut-scene 10: opponent 3", K::Cutscene);
    b.add(1945, 1960, 64, 80, true, 16, "cut-scene 6: opponent 4", K::Cutscene);
    b.add(1961, 1968, 64, 80, true, 8, "cut-scene 4: opponent 5", K::Cutscene);
    b.one(1969, 64, 16, true, "cut-scene 4: opponent 5's sled", K::Cutscene);
    b.add(1970, 1981, 64, 80, true, 12, "cut-scene 3: opponent 6", K::Cutscene);
    b.add(1982, 1986, 64, 64, true, 5, "cut-scene 9: opponent 12", K::Cutscene);
    b.add(1987, 1997, 64, 96, true, 11, "cut-scene 5: opponent 8", K::Cutscene);
    b.add(1998, 2024, 64, 64, true, 27, "cut-scene 2: opponent 9", K::Cutscene);
    b.add(2025, 2031, 96, 112, true, 7, "cut-scene 13: opponent 10", K::Cutscene);
    // An entry has a single size, so this opponent is split into head, shadow and wings, each with
    // its own width and height. The sled of opponent 5 is kept apart for the same reason.
    b.add(2032, 2035, 64, 40, true, 4, "cut-scene 7: opponent 11, head", K::Cutscene);
    b.one(2036, 48, 12, true, "cut-scene 7: opponent 11, shadow", K::Cutscene);
    b.one(2037, 96, 56, true, "cut-scene 7: opponent 11, wings", K::Cutscene);
    b.add(2038, 2054, 16, 16, true, 17, "cut-scene 7: flying feathers", K::Cutscene);
    b.add(2055, 2065, 64, 64, true, 11, "cut-scene 8: opponent 7", K::Cutscene);
    b.add(2066, 2073, 64, 96, true, 8, "cut-scene 14: opponent 13", K::Cutscene);
    b.add(2074, 2083, 64, 48, true, 10, "cut-scene 14: magic burst", K::Cutscene);
    b.one(2084, 160, 136, true, "battleship: hull", K::Cutscene);
    b.one(2085, 48, 48, true, "battleship: hatch", K::Cutscene);
    b.add(2086, 2092, 48, 48, true, 7, "battleship: hatch opening", K::Cutscene);
    b.add(2093, 2097, 48, 32, true, 5, "battleship: turret", K::Cutscene);
    b.add(2098, 2100, 32, 24, true, 3, "battleship: left thruster", K::Cutscene);
    b.add(2101, 2103, 32, 24, true, 3, "battleship: right thruster", K::Cutscene);
    b.add(2104, 2108, 48, 64, true, 5, "battleship: claw arm", K::Cutscene);
    b.add(2109, 2113, 32, 16, true, 5, "battleship scene: sea waves", K::Cutscene);
    b.one(2114, 160, 24, true, "battleship scene: WARNING sign", K::Cutscene);
    b.one(2115, 32, 64, true, "battleship: stern", K::Cutscene);
    b.one(2116, 8, 8, true, "unused", K::Blank);
    addCharacters(b, 2117, 2124);
    // The range holds 29 * 4 = 116 pictures but the frame count is 4, so here the frame count is
    // neither 1 nor the length of the range.
    b.add(2125, 2240, 64, 60, false, 4, "title tiles (29 tiles in 4 frames)", K::Screen);
    // Both title characters have frames 1 to 53, with the last eight stored once. Left frame f is
    // 2240 + f throughout, so frame 50 is 2290. Right frame f is 2293 + f up to 45, giving 2338,
    // and then uses the shared 2240 + f, so its frame 46 is 2286.
    b.add(2241, 2285, 96, 112, true, 45, "title: left character frames 1..45", K::Screen);
    b.add(2286, 2293, 96, 112, true, 8, "title: shared character frames 46..53", K::Screen);
    b.add(2294, 2338, 96, 112, true, 45, "title: right character frames 1..45", K::Screen);
    b.one(2339, 32, 32, true, "how to play: stick at rest", K::Screen);
    b.one(2340, 32, 32, true, "how to play: stick pushed left", K::Screen);
    b.one(2341, 32, 32, true, "how to play: stick pushed right", K::Screen);
    b.add(2342, 2343, 8, 8, true, 1, "unused", K::Blank);
    b.one(2344, 160, 176, true, "puzzle side panel", K::Screen);
    b.one(2345, 32, 32, true, "how to play: button up", K::Screen);
    b.one(2346, 32, 32, true, "how to play: button pressed", K::Screen);
    b.add(2347, 2354, 8, 8, true, 1, "unused", K::Blank);
    b.one(2355, 32, 32, false, "select background tile (Game Mode 2)", K::Screen);
    b.add(2356, 2362, 48, 48, true, 7, "opening: the hopper", K::Screen);
    b.one(2363, 16, 24, true, "opening: surprise mark", K::Screen);
    b.add(2364, 2371, 48, 64, true, 8, "opening: walker walking", K::Screen);
    b.add(2372, 2374, 48, 64, true, 3, "opening: walker looking up", K::Screen);
    b.add(2375, 2376, 8, 8, true, 1, "unused", K::Blank);
    b.add(2377, 2381, 48, 64, true, 5, "opening: walker reacting", K::Screen);
    b.add(2382, 2387, 48, 64, true, 6, "opening: walker running off", K::Screen);
    b.one(2388, 96, 40, true, "opening: cloud", K::Screen);
    b.add(2389, 2403, 32, 32, true, 1, "ranking portraits", K::Screen);
    b.one(2404, 224, 80, true, "title logo", K::Screen);
    b.one(2405, 128, 48, true, "puzzle side panel plate", K::Screen);
    b.add(2406, 2412, 144, 56, true, 1, "how to play: captions", K::Screen);
    b.one(2413, 88, 16, true, "select: puzzle course-1 note", K::Screen);
    b.add(2414, 2416, 136, 16, true, 1, "select: course labels", K::Screen);
    b.one(2417, 40, 24, true, "select: VS badge", K::Screen);
    b.one(2418, 224, 32, true, "select: play heading", K::Screen);
    b.add(2419, 2420, 8, 8, true, 1, "unused", K::Blank);
    b.one(2421, 88, 16, true, "select: VS CPU course-1 note", K::Screen);
    b.one(2422, 8, 8, true, "unused", K::Blank);
    b.one(2423, 176, 32, true, "select: course heading", K::Screen);
    b.one(2424, 104, 24, true, "select: PUZZLE label", K::Screen);
    b.one(2425, 104, 24, true, "select: ONE PLAYER label", K::Screen);
    b.one(2426, 104, 24, true, "select: PLAYER label", K::Screen);
    b.one(2427, 104, 24, true, "select: COMPUTER label", K::Screen);
    b.one(2428, 136, 16, true, "select: VS course label (Game Mode 2)", K::Screen);
    // findManifestEntry does a binary search on first and needs this order. Sorting also places
    // the stage entries correctly whatever their constants are, but it does not repair overlapping
    // ranges.
    std::sort(b.list.begin(), b.list.end(), [](const ManifestEntry& x, const ManifestEntry& y) { return x.first < y.first; });
    return b.list;
}

}  // namespace

// Built on the first call and not changed afterwards, so the reference, and pointers to its
// entries, stay usable until the program shuts down.
const std::vector<ManifestEntry>& pictureManifest() {
    static const std::vector<ManifestEntry> all = build();
    return all;
}

// Finds the entry whose range contains the number, or returns null if none does. The pointer
// refers to the shared table, so the caller must not free it.
const ManifestEntry* findManifestEntry(int number) {
    const auto& all = pictureManifest();
    // Finds the first entry that starts after the number; the one before it is the only candidate,
    // given that ranges do not overlap. For 100 the search stops at the entry starting at 124, and
    // the step back reaches 81 to 123.
    auto it = std::upper_bound(all.begin(), all.end(), number,
                               [](int n, const ManifestEntry& s) { return n < s.first; });
    // Taken for a number below the first entry, such as a negative one, and for an empty table.
    // Without it the step back would leave the start of the table.
    if (it == all.begin()) return nullptr;
    --it;
    // The upper bound is still open at this point: a number in a gap, or past the end of the
    // table, also steps back to an entry, and only the comparison with last rejects it.
    return (number >= it->first && number <= it->last) ? &*it : nullptr;
}
