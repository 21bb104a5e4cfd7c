// VS CPU: one player against the computer's opponents, stage by stage on three courses, with the
// opponent's walk on the world map before the stages of the long course.
#pragma once
#include <cstdint>

void runVsCpuMode();
// The opponent's walk on the world map before the stage after `roundNumber` stages played.
void showVsCpuOpponent();
// Sets up one stage on both fields from a "COM" map and draws the static screen into the keep
// surface; 0 when the map cannot be used.
int loadVsCpuStage();

// The computer's level at a stage: course 1 the stage, course 2 two more, any other course four more.
std::int16_t vsCpuLevel(std::int16_t course, std::int16_t stage);
// The "COM" map of a stage.
int vsCpuMapNumber(std::int16_t course, std::int16_t gameMode, std::int16_t stage);

// One row of the opponent entrance, in pixels of the world map picture.
struct EntranceWalk {
    std::int16_t startX, startY, endX, endY, viewX, viewY, kind;
};
extern const EntranceWalk entranceWalks[12];
// The walking figure's picture for an animation kind at a step.
int entrancePicture(int kind, int step);
