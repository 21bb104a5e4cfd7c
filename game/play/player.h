// The geometry of the hexagonal field and the set-up of the players' fields (the records themselves
// are in player_record.h).
#pragma once
#include <cstdint>

#include "play/player_record.h"

extern std::int16_t fieldLayout;
extern std::int16_t fieldMinCol, fieldMaxCol, fieldMinRow, fieldMaxRow;
extern std::int32_t visitedCells[20][20];  // [column][row]

// The six neighbour steps, indexed 1..6 (entry 0 unused): right, up right, up left, left, down left,
// down right, in units of 8 pixels across and 14 down.
extern const std::int16_t neighbourDX[7];
extern const std::int16_t neighbourDY[7];

void cellToPixel(std::int16_t& col, std::int16_t& row);
void pixelToCell(std::int16_t& x, std::int16_t& y);
// The neighbour i (1..6) of a cell, through the pixel positions; may lie outside the field.
void neighbourCell(std::int16_t col, std::int16_t row, int i, std::int16_t& outCol, std::int16_t& outRow);
void setFieldBounds();
void clearPlayfields();
void initPlayerField(std::int16_t launcherX, std::int16_t launcherY, std::int16_t left, std::int16_t right);
// Creates the two players' collision regions as 10x10 rectangles at (0, 0); once, at start-up.
void createFieldRegions();
