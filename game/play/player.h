// The per-player play state, the two records, and the geometry of the hexagonal field.
#pragma once
#include <cstdint>

#include "play/field_region.h"

struct ScriptedColour {
    std::int16_t colour;
    std::int16_t shotNumber;
};

struct GarbageSlot {
    std::int16_t row;
    std::int16_t kind;
    std::int16_t anim;
};

struct PlayerRecord {
    std::int32_t score;
    std::int32_t frameCount;
    std::int32_t lastShotFrame;
    std::int32_t roundStartTick;
    std::int16_t launcherX, launcherY;
    std::int16_t currentColour;
    std::int16_t nextColour;
    std::int16_t lastChosenColour;
    std::int16_t angle;
    std::int16_t shotsFired;
    std::int16_t character;
    std::int16_t mood;
    std::int16_t moodTimer;
    std::int16_t moodAnimFrame;
    ScriptedColour scriptedColours[10];
    std::int32_t colourPresent[12];
    std::int32_t colourAllowed[8];
    std::int32_t inputOpen;
    std::int32_t launcherReady;
    std::int32_t aimGuide;
    std::int32_t shotX, shotY;
    std::int32_t shotVX, shotVY;
    std::int16_t landCol, landRow;
    std::int16_t lastFreeX, lastFreeY;
    std::int16_t inputCode;
    std::int32_t leftWall, rightWall;
    std::int16_t ceilingDrop;
    std::int16_t shotsToDrop;
    FieldRegion* fieldRegion;
    std::int32_t clearFrame, missFrame, continueDeadline, endFrame;
    std::int32_t timeBonus;
    std::int32_t soundFrame;
    std::int16_t soundId;
    std::int16_t grid[20][20];        // [column][row]
    std::int16_t gridObject[20][20];  // [column][row]
    std::int16_t roundsWon, matchesWon;
    std::int16_t garbagePending;
    std::int16_t garbageToSend;
    std::int16_t attackToggle;
    std::int16_t rndUpIndex, rndDownIndex;
    std::int16_t fireCooldown;
    std::int32_t guideOnTarget;
    GarbageSlot garbageSlots[8];
};

extern PlayerRecord players[2];
extern std::int16_t currentPlayer;
extern std::int16_t fieldLayout;
extern std::int16_t fieldMinCol, fieldMaxCol, fieldMinRow, fieldMaxRow;
extern std::int32_t visitedCells[20][20];  // [column][row]

// The six neighbour steps, indexed 1..6 (entry 0 unused): right, up right, up left, left, down left,
// down right, in units of 8 pixels across and 14 down.
extern const std::int16_t neighbourDX[7];
extern const std::int16_t neighbourDY[7];

inline PlayerRecord& player() { return players[currentPlayer]; }

void cellToPixel(std::int16_t& col, std::int16_t& row);
void pixelToCell(std::int16_t& x, std::int16_t& y);
// The neighbour i (1..6) of a cell, through the pixel positions; may lie outside the field.
void neighbourCell(std::int16_t col, std::int16_t row, int i, std::int16_t& outCol, std::int16_t& outRow);
void setFieldBounds();
void clearPlayfields();
void initPlayerField(std::int16_t launcherX, std::int16_t launcherY, std::int16_t left, std::int16_t right);
// Creates the two players' collision regions as 10x10 rectangles at (0, 0); once, at start-up.
void createFieldRegions();
