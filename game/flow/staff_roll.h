// The credit lines of the two staff rolls: the project's roles, by vertical offset or by page.
#pragma once

// Holds the text and layout of both staff rolls as constant tables, with no code of its own. The
// puzzle roll is one long column whose lines carry their distance from the top, while the VS CPU
// ending is a set of pages that each place a few pictures and a short block of lines. Both use the
// same line type, so the meaning of its number depends on the table it sits in. Pages store their
// own counts because their arrays have a fixed size and are often only partly filled.
struct StaffLine {
    // Rises from line to line within the puzzle roll and within each page. The last puzzle line
    // stands at 1420, so code that scrolls the roll has to travel at least that far to bring it
    // in. Inserting a line in the middle means shifting the offsets after it.
    int offset;  // from the roll's top (puzzle) or the line's y on its page (VS CPU)
    const char* text;
};

// The puzzle roll after its title line (which the edition gives): groups 40 apart, lines 20.
inline constexpr StaffLine puzzleStaffLines[54] = {
    {40, "A ZINDLE TEAM PRODUCTION"},
    {80, "GAME DESIGN"},          {100, "THE DESIGN TEAM"},
    {140, "PROGRAMMING"},         {160, "THE PROGRAM TEAM"},
    {200, "PLAY ENGINE"},         {220, "THE ENGINE TEAM"},
    {260, "GRAPHICS"},            {280, "CHARACTER ART"},      {300, "BACKGROUND ART"},
    {320, "TITLE ART"},
    {360, "STAGE DESIGN"},        {380, "THE MAP MAKERS"},
    {420, "CHARACTERS"},          {440, "ANIMATION"},          {460, "CUT SCENES"},
    {480, "FACES AND MOODS"},     {500, "VOICES"},             {520, "ENTRANCES"},
    {540, "ENDINGS"},
    {580, "SOUND"},               {600, "SOUND EFFECTS"},      {620, "MUSIC"},
    {640, "ARRANGEMENT"},
    {680, "NETWORK PLAY"},        {700, "SESSIONS"},           {720, "LOCKSTEP"},
    {760, "TOOLS"},               {780, "PICTURE BUILDER"},    {800, "MAP BUILDER"},
    {840, "TESTING"},             {860, "PLAY TESTERS"},       {880, "REPLAY CHECKS"},
    {900, "SPEED CHECKS"},        {920, "HEADLESS RUNS"},      {940, "BUG HUNTERS"},
    {980, "SPECIAL THANKS"},      {1000, "EVERY PLAYER"},      {1020, "OUR FAMILIES"},
    {1040, "OUR FRIENDS"},        {1060, "THE NIGHT SHIFT"},   {1080, "THE COFFEE MAKER"},
    {1120, "MANUAL"},             {1140, "THE WRITERS"},
    {1180, "PRODUCTION"},         {1200, "PLANNING"},          {1220, "COORDINATION"},
    {1240, "PUBLICITY"},
    {1280, "DIRECTOR"},           {1300, "THE LEAD"},
    {1340, "PRODUCER"},           {1360, "THE PRODUCER"},
    {1400, "THANK YOU"},          {1420, "FOR PLAYING"},
};

// A picture number and its position on the page. Coordinates may be negative, as with picture 1837
// at x -8, so drawing has to cope with pictures that begin beyond the left edge.
struct StaffPicture {
    int picture, x, y;
};

// One page of the VS CPU ending: its pictures, and its lines at x.
struct StaffPage {
    // Six is the limit for pictures and for lines. Unused entries are zero-filled, which gives a
    // line a null text, so loops must stop at the stored counts and not at the array size.
    StaffPicture pictures[6];
    int pictureCount;
    int x;
    StaffLine lines[6];  // the first line of page 1 is the title, which the edition gives
    int lineCount;
};

// When editing a page, change its count along with its entries: too small a count hides the last
// ones, too large a count reaches the zero-filled rest. The number after the pictures is their
// count, the next one the x shared by the page's lines, and the number after the lines is the line
// count.
inline constexpr StaffPage vsCpuStaffPages[16] = {
    {{{1801, 232, 160}}, 1, 24,
     {{10, ""}, {50, "GAME DESIGN"}, {90, "PROGRAMMING"}, {110, "THE PROGRAM TEAM"}, {150, "PLAY ENGINE"},
      {170, "THE ENGINE TEAM"}}, 6},
    {{{1981, 24, 144}, {1107, 88, 192}, {1107, 120, 192}, {1108, 152, 192}, {1107, 184, 192}, {1117, 216, 192}},
     6, 96,
     {{20, "GRAPHICS"}, {50, "CHARACTER ART"}, {80, "BACKGROUND ART"}, {110, "TITLE ART"}, {130, "EFFECTS"},
      {150, "ANIMATION"}}, 6},
    {{{1820, 160, 160}, {2072, 200, 128}}, 2, 24, {{30, "STAGE DESIGN"}, {60, "THE MAP MAKERS"}}, 2},
    {{{1747, 40, 156}, {2027, 104, 108}}, 2, 136,
     {{60, "CUT SCENES"}, {90, "STORY"}, {110, "SCRIPT"}, {130, "DIRECTION"}}, 4},
    {{{1838, 32, 16}, {1929, 208, 136}}, 2, 24,
     {{100, "COMPUTER PLAYERS"}, {130, "AIMING"}, {150, "LEVELS"}, {170, "TACTICS"}}, 4},
    {{{1818, 176, 16}, {1986, 240, 16}}, 2, 64,
     {{90, "SOUND"}, {110, "SOUND EFFECTS"}, {140, "MUSIC"}, {160, "ARRANGEMENT"}}, 4},
    {{{1793, 50, 156}, {2008, 24, 160}}, 2, 144, {{30, "VOICES"}, {60, "RECORDING"}, {80, "EDITING"}}, 3},
    {{{1782, 160, 160}, {1901, 251, 77}, {1678, 258, 47}}, 3, 24,
     {{40, "NETWORK PLAY"}, {70, "SESSIONS"}, {90, "LOCKSTEP"}}, 3},
    {{{1968, 80, 96}, {1890, 16, 80}}, 2, 176, {{40, "TOOLS"}, {60, "BUILDERS"}}, 2},
    {{{1837, -8, 0}, {1834, 48, 0}, {1837, 104, 0}, {1834, 160, 0}, {1111, 236, 16}, {1569, 288, 32}}, 6, 96,
     {{90, "TESTING"}, {120, "PLAY TESTERS"}, {140, "REPLAY CHECKS"}, {160, "BUG HUNTERS"}}, 4},
    {{{1892, 128, 160}, {1987, 24, 128}, {1944, 160, 96}}, 3, 96,
     {{10, "MANUAL"}, {40, "THE WRITERS"}, {60, "LAYOUT"}, {80, "PROOFS"}}, 4},
    {{{1858, 104, 160}, {2084, 160, 24}, {2094, 224, 48}, {2092, 152, 72}, {2115, 288, 64}}, 5, 24,
     {{20, "PRODUCTION"}, {50, "PLANNING"}, {70, "COORDINATION"}, {90, "PUBLICITY"}}, 4},
    {{{1856, 56, 16}, {1948, 8, 0}}, 2, 96, {{100, "SPECIAL THANKS"}, {130, "EVERY PLAYER"}, {150, "OUR FAMILIES"}}, 3},
    {{{1008, 40, 32}, {2065, 112, 0}, {2063, 168, 0}, {2063, 216, 0}, {2063, 264, 0}}, 5, 96,
     {{100, "DIRECTOR"}, {130, "THE LEAD"}, {150, "PRODUCER"}, {170, "THE PRODUCER"}}, 4},
    {{{1863, 88, 160}, {1956, 136, 144}, {1995, 192, 128}}, 3, 24,
     {{40, "A ZINDLE TEAM"}, {70, "PRODUCTION"}, {110, "THANK YOU"}, {140, "FOR PLAYING"}}, 4},
    {{{1904, 32, 152}, {2034, 12, 52}, {2037, -8, 85}}, 3, 136, {{50, "SEE YOU"}, {80, "AGAIN"}}, 2},
};
