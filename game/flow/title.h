// The title screen: animated tiles, the two title characters, the logo and "PRESS START".
#pragma once
#include <cstdint>
#include <vector>

// One title frame: the tile pattern (0 black, 1..3) at animation frame 0..3, then both characters
// at characterFrame (none below 1), then the credit label.
void drawTitleBackground(std::int16_t pattern, std::int16_t frame, std::int16_t characterFrame);

// The left and right character's picture for a character frame 1..53 (frames 46 on are shared).
int titleLeftCharacter(std::int16_t characterFrame);
int titleRightCharacter(std::int16_t characterFrame);

// One step of the title sequence: what it draws and how many ticks it stands.
struct TitleStep {
    std::int16_t phase;           // 1..7
    std::int16_t pattern, frame;  // the tiles
    std::int16_t characterFrame;
    std::int16_t ticks;
    std::int16_t badgeStep;  // -1: no logo and no badge; else the badge's bounce step b (3 highest .. 0 landed)
    bool pressStart;         // "PRESS START" and the notice line are shown
    bool finalPicture;       // the last phase: the edition's extra picture and the notice line
};
// The seven phases, step by step (966 ticks in all).
const std::vector<TitleStep>& titleScript();
