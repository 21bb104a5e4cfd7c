// The pressure on a field (the ceiling coming down, new rows pushed in) and the danger check.
#pragma once
#include <cstdint>

// Set by the puzzle loop for the stages that get 4 more shots between ceiling drops.
extern std::int16_t extraShotsStage;

void lowerCeiling();
void pushNewRow();
void checkDanger();
