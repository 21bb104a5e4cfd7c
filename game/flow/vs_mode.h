// VS for two players on one machine: matches of rounds to the match point, with handicaps.
#pragma once
#include <cstdint>

void runVsMode();
// Sets up one round on both fields from a "VS" map and draws the static screen into the keep surface;
// 0 when the map cannot be used.
int loadVsStage();
// The "VS" map of a round: courses 1 and 2 always play map 0; course 3 cycles by the rules' map set.
int vsMapNumber(std::int16_t course, std::int16_t gameMode, std::int16_t round);
