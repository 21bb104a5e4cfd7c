// The fifteen VS CPU cut-scenes as scripts. Choices the storyboard leaves open are kept here:
// ranges given without a rate are spread evenly over their window and hold the last picture (even);
// "a/b" pairs alternate every 2 frames unless a rate is given (loop(a, b, 2)); a window that ends
// with "then" lasts to the scene's end (TO_END); a cycle of 17 steps over 9 pictures runs up and
// back (upAndBack).
#include "flow/cutscene.h"
#include "platform/sound.h"

namespace cutscene {
namespace {

// This lies above the largest lastFrame in the table below, 280, so an actor whose window ends
// here stays until its scene is over.
constexpr int END = TO_END;

// The player's character stands at (96, 160) once it has walked in.
constexpr Actor mine(Actor a) { return a.at(96, 160); }
// Frames 0..12: the player's character walks in from the left at y 160.
constexpr Actor walkIn(int x0 = -48) { return fixed(1741).during(0, 12).moving(x0, 160, 12, 0); }
// Takes over on the frame after walkIn ends, so x must be where that walk stopped: -48 + 12 * 12 =
// 96, or -64 + 12 * 12 = 80 in scene 8. The default last frame 29 hands over to an action that
// starts at frame 30; a script whose first action starts later must pass its own last frame, or
// the character is missing in between.
constexpr Actor standing(int x, int last = 29) { return fixed(1741).during(13, last).at(x, 160); }
// The opponent comes in from the right, 12 pixels a frame, during frames 15..27.
constexpr Actor entering(Actor a, int x0, int y) { return a.during(15, 27).moving(x0, y, -12, 0); }

// Expands to two initialisers, the array and its length, for the neighbouring fields actors and
// actorCount. The count comes from sizeof, so the name must be a real array and not a pointer.
#define SCENE_ACTORS(name) name, static_cast<std::int16_t>(sizeof name / sizeof name[0])

// Scene 1, and scene 15 on another background.
constexpr PictureRange kRanges1[] = {{1765, 1779}, {1924, 1933}};
// The run of 15 pictures at 3 frames each starts at frame 30, reaches 1779 at frame 72 and holds
// it to the end.
constexpr Actor kScene1[] = {
    walkIn(),
    standing(96),
    entering(fixed(1924), 460, 128),
    loop(1926, 1927, 1).during(28, 71).at(160, 128),
    even(1928, 1931).during(72, 90).at(160, 128),
    loop(1932, 1933, 2).during(91, END).at(160, 128),
    mine(run(1765, 1779, 3).during(30, END)),
};

constexpr PictureRange kRanges2[] = {{1809, 1819}, {1998, 2024}};
// Eight steps of 3 frames make a round of 24 frames. Picture 1998 is repeated six times so that it
// rests for 18 of them between two short changes.
constexpr ListFrame kScene2Idle[] = {{2023, 0, 0}, {2024, 0, 0}, {1998, 0, 0}, {1998, 0, 0},
                                     {1998, 0, 0}, {1998, 0, 0}, {1998, 0, 0}, {1998, 0, 0}};
constexpr Actor kScene2[] = {
    walkIn(),
    standing(96),
    entering(fixed(1998), 476, 160),
    run(1998, 2008, 2).during(28, 49).at(152, 160),
    fixed(2008).during(50, 60).at(152, 160),
    run(2008, 2024, 3).during(61, 111).at(152, 160).stepsFrom(61),
    cycle(kScene2Idle, 3).during(112, END).at(152, 160),
    mine(loop(1810, 1811, 2).during(30, 59)),
    mine(loop(1818, 1819, 2).during(60, 89)),
    mine(even(1812, 1814).during(90, 98)),
    mine(even(1815, 1817).during(99, END)).stepping(-4, 9, 1, 99),
};

constexpr PictureRange kRanges3[] = {{1771, 1776}, {1843, 1849}, {1970, 1981}};
// The actors for 1979 and 1981 share a window and use the same condition, one of them negated, so
// exactly one shows on each frame. Picture 1981 gets the last 3 frames of every 18 counted from
// frame 60: 75..77, 93..95 and 111..113. Change both conditions together, or the two will overlap
// or leave a gap.
constexpr Actor kScene3[] = {
    walkIn(),
    standing(96),
    entering(loop(1970, 1971, 2), 476, 144),
    loop(1970, 1971, 2).during(28, 41).at(152, 144),
    even(1972, 1980).during(42, 59).at(152, 144),
    fixed(1979).during(60, END).at(152, 144).when(3, 6, 5, true, 60),
    fixed(1981).during(60, END).at(152, 144).when(3, 6, 5, false, 60),
    mine(fixed(1843).during(30, 42)),
    mine(even(1771, 1776).during(43, 60)),
    mine(even(1844, 1847).during(61, 72)),
    mine(loop(1848, 1849, 3).during(73, END)),
};

constexpr PictureRange kRanges4[] = {{1875, 1876}, {1890, 1898}, {1961, 1969}};
// The opponent is two actors entering side by side, 1969 and the 1961 group, each with its own x0
// so that both stop where their next window stands: 500 - 12 * 27 = 176 and 484 - 12 * 27 = 160.
// Picture 1892 stays up to the end, so during frames 145..162 it is shown together with
// 1893..1898.
constexpr Actor kScene4[] = {
    walkIn(),
    standing(96),
    entering(fixed(1969), 500, 208),
    fixed(1969).during(28, END).at(176, 208),
    entering(even(1961, 1963), 484, 144),
    fixed(1961).during(28, 41).at(160, 144),
    loop(1961, 1964, 3).during(42, 89).at(160, 144),
    even(1965, 1968).during(90, 134).at(128, 96),
    fixed(1961).during(135, END).at(160, 144),
    mine(loop(1875, 1876, 5).during(30, 99)),
    loop(1890, 1891, 2).during(100, 134).at(64, 112),
    fixed(1892).during(135, END).at(64, 112),
    even(1893, 1898).during(145, 162).at(64, 112),
};

constexpr PictureRange kRanges5[] = {{1852, 1863}, {1987, 1997}};
// Played one entry a frame, so a round lasts 20 frames: the five pictures 1993..1997 three times,
// then 1990 to 1992 at the actor's own position. The offsets belong to the pictures, so a picture
// swapped here needs its offset changed with it.
constexpr ListFrame kScene5Loop[] = {
    {1993, -16, -16}, {1994, 0, -16}, {1995, -16, 0}, {1996, -16, 0}, {1997, -16, 0},
    {1993, -16, -16}, {1994, 0, -16}, {1995, -16, 0}, {1996, -16, 0}, {1997, -16, 0},
    {1993, -16, -16}, {1994, 0, -16}, {1995, -16, 0}, {1996, -16, 0}, {1997, -16, 0},
    {1990, 0, 0},     {1990, 0, 0},   {1991, 0, 0},   {1991, 0, 0},   {1992, 0, 0},
};
// The player's run of eight pictures at 4 frames each fills frames 48..79 exactly, so both
// characters change to their fast cycles together at frame 80.
constexpr Actor kScene5[] = {
    walkIn(),
    standing(96),
    entering(loop(1987, 1989, 2), 484, 128),
    loop(1987, 1989, 2).during(28, 41).at(160, 128),
    even(1990, 1992).during(42, 79).at(160, 128),
    cycle(kScene5Loop, 1).during(80, END).at(160, 128),
    mine(fixed(1852).during(30, 47)),
    mine(run(1853, 1860, 4).during(48, 79)),
    mine(loop(1862, 1863, 1).during(80, END)),
};

constexpr PictureRange kRanges6[] = {{1830, 1842}, {1850, 1850}, {1945, 1960}};
// Listed because 1850 lies outside the run 1832..1833, so no loop over a range could show this
// order.
constexpr ListFrame kScene6Shrug[] = {{1832, 0, 0}, {1850, 0, 0}, {1833, 0, 0}};
// Goes up to 1837 and back without showing either end twice in a row, six steps in all. upAndBack
// over the same four pictures would take seven and show 1834 twice where the round starts again.
constexpr ListFrame kScene6Sway[] = {{1834, 0, 0}, {1835, 0, 0}, {1836, 0, 0},
                                     {1837, 0, 0}, {1836, 0, 0}, {1835, 0, 0}};
// The loop over 1949..1956 makes ten full rounds in frames 37..116, then runs at half speed. From
// frame 145 the pair 1959 and 1960 splits the frames between them: 1960 shows when the frame
// number ends in 5, which includes frame 145 itself, and 1959 on the other nine of every ten.
constexpr Actor kScene6[] = {
    walkIn(),
    standing(96),
    entering(fixed(1945), 484, 144),
    even(1946, 1948).during(28, 36).at(160, 144),
    loop(1949, 1956, 1).during(37, 116).at(160, 144),
    loop(1949, 1956, 2).during(117, 136).at(160, 144),
    even(1957, 1958).during(137, 144).at(160, 144),
    fixed(1959).during(145, END).at(160, 144).when(1, 10, 5, true),
    fixed(1960).during(145, END).at(160, 144).when(1, 10, 5),
    mine(even(1830, 1831).during(30, 39)),
    mine(cycle(kScene6Shrug, 3).during(40, 91)),
    mine(cycle(kScene6Sway, 3).during(92, 135)),
    mine(fixed(1838).during(136, 138)),
    mine(loop(1839, 1841, 1).during(139, END)),
};

// Scene 7: a three-part opponent that sways (b), jumps twice and throws four pieces about.
// A jump: the height starts at 160 with speed -30, the speed grows by 4 a frame and is added, so at
// t frames into it the height is 160 - 30t + 2t(t+1): back at 160 after 14 frames.
constexpr PictureRange kRanges7[] = {{1867, 1874}, {1903, 1923}, {2032, 2054}};
// The height is 200 - 20t + t(t+1) with t = f - 55: 182 at frame 56, highest at 110 for t = 9 and
// 10, back at 200 for t = 19, then on down to 760 at frame 90. Only dx differs between pieces, so
// they are all at the same height on any frame.
constexpr Actor flyingPiece(int dx) { return even(2038, 2054).during(56, 90).moving(240, 200, dx, -20, 55).arc(1); }
// The parts must share speed, start frame and bob sign, or the opponent comes apart. Each jump
// covers 14 * 8 = 112 pixels, so the body goes from x 160 to 48 and back, and the second jump
// starts from the first one's end. The run 1903..1923 is split at frame 46 only to move it from y
// 160 to 184; both halves count from frame 40, so the second goes on with 1906 instead of starting
// over.
constexpr Actor kScene7[] = {
    walkIn(),
    standing(96),
    entering(fixed(2036), 500, 212),
    entering(fixed(2032), 484, 64).bobbing(-1),
    entering(fixed(2037), 468, 96).bobbing(-1),
    fixed(2036).during(28, 41).moving(176, 212, -8, 0, 27),
    loop(2033, 2034, 5).during(28, 41).moving(160, 64, -8, -30, 27).arc(2).bobbing(-1),
    fixed(2037).during(28, 41).moving(144, 96, -8, -30, 27).arc(2).bobbing(-1),
    fixed(2036).during(42, 55).moving(64, 212, 8, 0, 41),
    loop(2033, 2034, 5).during(42, 55).moving(48, 64, 8, -30, 41).arc(2).bobbing(-1),
    fixed(2037).during(42, 55).moving(32, 96, 8, -30, 41).arc(2).bobbing(-1),
    fixed(2036).during(56, END).at(176, 212),
    fixed(2035).during(56, 59).at(160, 64).bobbing(-1),
    fixed(2034).during(60, END).at(160, 64).bobbing(-1),
    fixed(2037).during(56, END).at(144, 96).bobbing(-1),
    flyingPiece(2),
    flyingPiece(4),
    flyingPiece(-2),
    flyingPiece(-4),
    mine(fixed(1867).during(30, 39)),
    run(1903, 1923, 2).during(40, 45).at(72, 160).stepsFrom(40),
    run(1903, 1923, 2).during(46, 81).at(72, 184).stepsFrom(40),
    mine(fixed(1868).during(82, 83)),
    even(1869, 1872).during(84, 91).at(96, 144),
    mine(loop(1873, 1874, 5).during(92, END)),
};

// Scene 8: the player's character walks in only to x 80 and later leads the opponent off to the
// left, 2 pixels a frame on 4 frames of every 16.
constexpr PictureRange kRanges8[] = {{1771, 1774}, {1792, 1802}, {1831, 1831}, {1850, 1850},
                                     {1899, 1902}, {2055, 2065}};
// A round of 20 frames: 1850 for 15, then 1831 for 5, so with the start at frame 30 the change
// shows at frames 45..49 and 65..69.
constexpr ListFrame kScene8Wait[] = {{1850, 0, 0}, {1850, 0, 0}, {1850, 0, 0}, {1831, 0, 0}};
// The three actors that start at frame 90 carry the same stepping values, which keeps them 48
// pixels apart as they go. The first moves fall on frames 102..105; by frame 220 eight periods
// have passed, 8 * 4 * 2 = 64 pixels, which takes the leader from x 80 to 16.
constexpr Actor kScene8[] = {
    walkIn(-64),
    standing(80),
    cycle(kScene8Wait, 5).during(30, 75).at(80, 160),
    even(1771, 1774).during(76, 83).at(80, 160),
    even(1792, 1793).during(84, 89).at(80, 160),
    upAndBack(1794, 1802, 4).during(90, END).at(80, 160).stepping(-2, 16, 4, 90),
    entering(fixed(2055), 500, 160),
    even(2055, 2060).during(28, 75).at(176, 160),
    fixed(2065).during(76, 87).at(128, 160),
    loop(1899, 1902, 3).during(76, 87).at(136, 168),
    fixed(2061).during(76, 78).at(176, 144),
    even(2060, 2058).during(79, 87).at(176, 160),
    fixed(2065).during(88, 89).at(128, 160),
    fixed(2064).during(88, 89).at(176, 160),
    fixed(2065).during(90, END).at(128, 160).stepping(-2, 16, 4, 90),
    loop(2062, 2064, 4).during(90, END).at(176, 160).stepping(-2, 16, 4, 90),
};

// Scene 9: small pieces rain down before the opponent drops in; its pictures 1319..1327 are its
// own character's, so the scene leaves them loaded.
constexpr PictureRange kRanges9[] = {{1319, 1327}, {1742, 1746}, {1771, 1774}, {1815, 1817},
                                     {1899, 1902}, {1982, 1986}};
// The fall is counted from frame 15 whatever the window is, so a later window with other pictures
// goes on from where the earlier one stopped. Piece 4, for example, is at x 192 and starts at y
// -28 with picture firstPicture + 1; at frame 31 it is at -28 + 4 * 16 = 36.
constexpr Actor fallingPiece(int i, int firstPicture, int from, int to) {
    return fixed(firstPicture + i % 3).during(from, to).moving(160 + 8 * i, -16 - 12 * (i % 3), 0, 4, 15).shaking();
}
// Expands to five actors separated by commas, one window of the rain, for use inside the array
// below.
#define RAIN(from, to, picture) \
    fallingPiece(0, picture, from, to), fallingPiece(1, picture, from, to), fallingPiece(2, picture, from, to), \
        fallingPiece(3, picture, from, to), fallingPiece(4, picture, from, to)
// The three rain windows must follow each other without a gap, since they are one fall shown with
// three sets of pictures. The character stands until frame 38 because its run starts at 39; that
// run counts from 35, the multiple of 5 below, so 1742 shows on frame 39 alone. The opponent drops
// from y 124 to 160 in frames 67..76, and 1985 then flashes for one frame in 16: 85, 101, 117 and
// 133.
constexpr Actor kScene9[] = {
    walkIn(),
    standing(96, 38),
    RAIN(15, 30, 1319),
    RAIN(31, 46, 1322),
    RAIN(47, 62, 1325),
    fixed(1982).during(63, 66).at(160, 124),
    loop(1901, 1902, 2).during(63, 66).at(168, 132),
    even(1982, 1985).during(67, 76).moving(160, 124, 0, 4, 67),
    fixed(1986).during(77, END).at(160, 160).when(1, 16, 5, true),
    fixed(1985).during(77, END).at(160, 160).when(1, 16, 5),
    mine(run(1742, 1746, 5).during(39, 63)),
    mine(even(1771, 1774).during(64, 71)),
    mine(fixed(1774).during(72, 80)),
    mine(even(1815, 1817).during(81, END)).stepping(-4, 9, 1, 81),
};
#undef RAIN

constexpr PictureRange kRanges10[] = {{1747, 1755}, {1934, 1944}};
// With one frame a step at (80, 96), the height alternates between 96 and 112.
constexpr ListFrame kScene10Hop[] = {{1750, 0, 0}, {1751, 0, 16}};
// The opponent's actors are placed by their bottom edge at y 224, so each of them needs bottomEdge
// to stay on the same ground line. The run from frame 37 counts from 37 because the default start,
// 36, would show 1934 for one frame instead of two.
constexpr Actor kScene10[] = {
    walkIn(),
    standing(96),
    entering(fixed(1934), 452, 224).bottomEdge(),
    fixed(1934).during(28, 36).at(128, 224).bottomEdge(),
    run(1934, 1944, 2).during(37, 58).at(128, 224).bottomEdge().stepsFrom(37),
    loop(1941, 1944, 2).during(59, END).at(128, 224).bottomEdge(),
    mine(even(1747, 1748).during(30, 49)),
    mine(fixed(1749).during(50, 52)),
    cycle(kScene10Hop, 1).during(53, 60).at(80, 96),
    fixed(1752).during(61, 63).at(96, 128),
    fixed(1753).during(64, 66).at(80, 128),
    mine(fixed(1754).during(67, 69)),
    mine(fixed(1755).during(70, END)),
};

// Scene 11: the battleship rises out of the sea while the warning is typed, then bobs and opens up.
constexpr PictureRange kRanges11[] = {{1741, 1746}, {1853, 1863}, {2084, 2116}};
// Four lines at 30 frames each fill the window 13..132 exactly. The longest has 28 characters,
// leading spaces included, so at one character a frame it is complete within its 30; a longer line
// or a fifth one needs the window and timings changed.
constexpr const char* kBattleshipText[] = {
    "    A HUGE BATTLE SHIP",
    " CODE NO. -   CA20 - 100100",
    "MECHANICAL PROTOTYPE GLOBBIN",
    "    IS APPROACHING FAST",
};
// The part that opens (frames 172..189) and the arm that swings after it, right edge at x 224.
constexpr ListFrame kShipOpening[] = {{2086, 0, 0}, {2087, 0, 0}, {2088, 0, 8},
                                      {2089, 0, 0}, {2090, 0, 0}, {2091, 0, 8}};
// A swing of 24 frames from 2104 up to 2108 and back; the offsets take its position from 16 below
// to 48 above the actor's.
constexpr ListFrame kShipArm[] = {{2104, 0, 16},  {2105, 0, -16}, {2106, 0, -24}, {2107, 0, -48},
                                  {2108, 0, -48}, {2107, 0, -48}, {2106, 0, -24}, {2105, 0, -16}};
// Ten steps of 3 frames, so this repeats every 30 frames and drifts against the arm's 24.
constexpr ListFrame kShipTurret[] = {{2093, 0, 0}, {2094, 0, 0}, {2095, 0, 0}, {2094, 0, 0}, {2093, 0, 0},
                                     {2093, 0, 0}, {2096, 0, 0}, {2097, 0, 0}, {2096, 0, 0}, {2093, 0, 0}};
// The picture is 2109 + (f + k) mod 5, so a different k for each piece keeps neighbours out of
// step: at frame 13 the pieces show 2112, 2110, 2113 and 2109.
constexpr Actor sea(int x, int k) { return loop(2109, 2113, 1).during(13, 132).at(x, 224).stepsFrom(-k); }
// Afloat from frame 133: y = 40 + the sway, step (f - 133) mod 8.
constexpr Actor afloat(Actor a, int x, int dy) { return a.at(x, 40 + dy).bobbing(1, 133); }
// The rising heights are chosen to meet the afloat ones: at frame 132 picture 2084 is at 304 - 264
// = 40 and 2093 at 328 - 264 = 64, which is 40 + 24. All afloat parts count their bob from frame
// 133, so the ship moves as one body. There is no standing actor, because the player's run down
// from 1746 to 1742 takes over at frame 13 and fills 120 frames with five pictures.
constexpr Actor kScene11[] = {
    sea(192, 0),
    sea(224, 3),
    sea(256, 1),
    sea(288, 2),
    fixed(2084).during(13, 132).moving(160, 304, 0, -2),
    fixed(2093).during(13, 132).moving(224, 328, 0, -2),
    fixed(2085).during(13, 132).moving(176, 344, 0, -2),
    fixed(2115).during(13, 132).moving(288, 344, 0, -2),
    afloat(fixed(2084).during(133, END), 160, 0),
    afloat(fixed(2115).during(133, END), 288, 40),
    afloat(loop(2098, 2100, 1).during(133, END).stepsFrom(0), 186, 136),
    afloat(loop(2101, 2103, 1).during(133, END).stepsFrom(0), 264, 136),
    afloat(loop(2096, 2097, 2).during(133, 171), 224, 24),
    afloat(fixed(2085).during(133, 171), 176, 40),
    afloat(fixed(2093).during(172, 189), 224, 24),
    afloat(cycle(kShipOpening, 3, true).during(172, 189).stepsFrom(172), 224, 32).rightEdge(),
    afloat(cycle(kShipTurret, 3).during(190, END).stepsFrom(188), 224, 24),
    afloat(cycle(kShipArm, 3).during(190, END).stepsFrom(190), 224, 32).rightEdge(),
    fixed(2114).during(13, 132).at(160, 48).centred().when(12, 2, 0, false, 13),
    sound(Sfx::Alarm, 24).during(13, 132),
    typed(kBattleshipText, 30, 20).during(13, 132).at(48, 80),
    walkIn(),
    mine(run(1746, 1742, 24).during(13, 132).stepsFrom(13)),
    mine(fixed(1742).during(133, 176)),
    mine(run(1853, 1858, 3).during(177, 194)),
    mine(fixed(1858).during(195, 224)),
    mine(run(1859, 1861, 3).during(225, 233)),
    mine(loop(1862, 1863, 2).during(234, END)),
};

constexpr PictureRange kRanges13[] = {{1756, 1764}, {1875, 1876}, {2025, 2031}};
// Six steps of 3 frames cover frames 40..57 exactly, counted from 40 because the default start
// would be 39.
constexpr ListFrame kScene13Action[] = {{2026, 0, 0},   {2027, 0, 0},  {2028, -16, 0},
                                        {2029, -16, -16}, {2030, -16, -8}, {2031, 0, 0}};
// From frame 63 the player's pictures are placed at x 80 instead of 96, and the held 1764 must
// keep that x or it would jump sideways.
constexpr Actor kScene13[] = {
    walkIn(),
    standing(96),
    entering(fixed(2025), 484, 112),
    fixed(2025).during(28, 39).at(160, 112),
    cycle(kScene13Action, 3, true).during(40, 57).at(160, 112).stepsFrom(40),
    fixed(2025).during(58, END).at(160, 112),
    mine(loop(1875, 1876, 4).during(30, 50)),
    mine(run(1756, 1759, 3).during(51, 62)),
    run(1760, 1764, 3).during(63, 77).at(80, 160),
    fixed(1764).during(78, END).at(80, 160),
};

constexpr PictureRange kRanges14[] = {{1820, 1828}, {1850, 1861}, {1875, 1876}, {2066, 2083}};
// The starts 28, 46 and 30 are not multiples of their rates, so these runs set their own step
// start; each then fills its window exactly, such as ten pictures of 3 frames in 46..75. The
// centred actor's (144, 176) is the middle of its pictures, not their corner.
constexpr Actor kScene14[] = {
    walkIn(),
    standing(96),
    entering(fixed(2066), 476, 128),
    run(2066, 2071, 3).during(28, 45).at(152, 128).stepsFrom(28),
    fixed(2071).during(46, 75).at(152, 128),
    run(2074, 2083, 3).during(46, 75).at(144, 176).centred().stepsFrom(46),
    fixed(2073).during(76, END).at(152, 128),
    mine(run(1850, 1852, 4).during(30, 41).stepsFrom(30)),
    mine(loop(1875, 1876, 2).during(42, 59)),
    mine(even(1853, 1856).during(60, 71)),
    mine(fixed(1861).during(72, 74)),
    mine(loop(1820, 1821, 2).during(75, 92)),
    mine(even(1822, 1828).during(93, 113)),
    mine(loop(1827, 1828, 3).during(114, END)),
};

// The same array and length pair for the fields ranges and rangeCount.
#define RANGES(name) name, static_cast<std::int16_t>(sizeof name / sizeof name[0])

// Indexed directly by scene number, so the empty entries 0 and 12 must stay to keep the others in
// place. The values are positional and follow the field order of Scene.
constexpr Scene kScenes[16] = {
    {},
    {150, 236, true, RANGES(kRanges1), 0, SCENE_ACTORS(kScene1)},
    {160, 237, true, RANGES(kRanges2), 0, SCENE_ACTORS(kScene2)},
    {120, 242, true, RANGES(kRanges3), 0, SCENE_ACTORS(kScene3)},
    {200, 240, true, RANGES(kRanges4), 0, SCENE_ACTORS(kScene4)},
    {160, 243, true, RANGES(kRanges5), 0, SCENE_ACTORS(kScene5)},
    {200, 239, true, RANGES(kRanges6), 0, SCENE_ACTORS(kScene6)},
    {110, 241, true, RANGES(kRanges7), 0, SCENE_ACTORS(kScene7)},
    {220, 245, true, RANGES(kRanges8), 0, SCENE_ACTORS(kScene8)},
    {135, 244, true, RANGES(kRanges9), 0, SCENE_ACTORS(kScene9)},
    {100, 238, true, RANGES(kRanges10), 0, SCENE_ACTORS(kScene10)},
    {280, 246, false, RANGES(kRanges11), 25, SCENE_ACTORS(kScene11)},
    {},
    {100, 236, true, RANGES(kRanges13), 0, SCENE_ACTORS(kScene13)},
    {150, 237, true, RANGES(kRanges14), 0, SCENE_ACTORS(kScene14)},
    {150, 242, true, RANGES(kRanges1), 0, SCENE_ACTORS(kScene1)},
};

}  // namespace

const Scene* sceneScript(int scene) {
    // Scene 12 has an entry, but an empty one with no actors, so it is refused here along with the
    // numbers outside the table.
    if (scene < 1 || scene > 15 || scene == 12) return nullptr;
    // Points into a constant table, so the caller never frees it and it stays valid for the whole
    // run.
    return &kScenes[scene];
}

}  // namespace cutscene
