// Puzzle mode: six rounds of five stages on one field, with a route choice before each round.
#pragma once
#include <cstdint>

extern std::int16_t stageInRound;         // the stage within the current round, 0..4
extern std::int16_t roundBackgrounds[6];  // the background of each round's fifth stage

// Plays one puzzle game to its end.
void runPuzzleMode();

// The time bonus of a stage cleared after `elapsedTicks`, in score units.
std::int32_t puzzleTimeBonus(std::int32_t elapsedTicks);
