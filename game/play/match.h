// The field rules of a shot meeting the field: collision, matching, dropping, erasing, and the two
// wipes at the end of a round.
#pragma once
#include <cstdint>

extern std::int16_t floodColour;
extern std::int16_t matchList[512];
extern std::int16_t matchCount;
extern const std::int32_t fallBonusTable[21];

struct ShotContact {
    std::int16_t touchedKind;
    std::int16_t touchedObject;
    std::int16_t starObject;
    std::int32_t colourFlags[9];  // entries 1..8
};

// 1 when a shot at pixel (x, y) touches the field or the ceiling, with what it touches in `contact`.
std::int16_t testShotCollision(std::int16_t x, std::int16_t y, ShotContact& contact);
std::int16_t resolveMatch();
void floodSameColour(std::int16_t col, std::int16_t row);
std::int16_t dropUnsupported();
void floodFromCeiling(std::int16_t col, std::int16_t row);
std::int16_t eraseColour(std::int16_t kind);
void cutCellFromRegion(std::int16_t slot);
void greyOutBottomRow();
void releaseAllBubbles();
