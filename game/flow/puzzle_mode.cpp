#include "flow/puzzle_mode.h"
// Until the play engine lands on this branch the mode returns at once.
std::int16_t stageInRound = 0;
std::int16_t roundBackgrounds[6] = {};
void runPuzzleMode() {}
std::int32_t puzzleTimeBonus(std::int32_t e) { const std::int32_t b = 56000 - 20 * e; return b > 50000 ? 50000 : b; }
