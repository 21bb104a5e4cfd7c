#include "flow/route_map.h"

#include "flow/flow.h"

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/edition.h"
#include "platform/game_state.h"
#include "platform/input.h"
#include "platform/music.h"
#include "platform/pictures.h"
#include "platform/startup.h"

std::int16_t routeNode = 0;
std::int16_t routeChoice = 0;

// Six rows widening upwards; each successor is 56 pixels up and 56 left or right. Node 27, the
// middle of the top row, is numbered last.
const RouteNode routeNodes[ROUTE_NODES] = {
    {376, 424, 1, 2},   {320, 368, 3, 4},   {432, 368, 4, 5},   {264, 312, 6, 7},   {376, 312, 7, 8},
    {488, 312, 8, 9},   {208, 256, 10, 11}, {320, 256, 11, 12}, {432, 256, 12, 13}, {544, 256, 13, 14},
    {152, 200, 15, 16}, {264, 200, 16, 17}, {376, 200, 17, 18}, {488, 200, 18, 19}, {600, 200, 19, 20},
    {96, 144, 21, 22},  {208, 144, 22, 23}, {320, 144, 23, 27}, {432, 144, 27, 24}, {544, 144, 24, 25},
    {656, 144, 25, 26}, {40, 88, 0, 0},     {152, 88, 0, 0},    {264, 88, 0, 0},    {488, 88, 0, 0},
    {600, 88, 0, 0},    {712, 88, 0, 0},    {376, 88, 0, 0},
};

std::int16_t routeSuccessor(std::int16_t n, std::int16_t d) {
    // Node 20 is the last that leads on; any index outside 0 to 20 yields 0 without reading the
    // table.
    if (n < 0 || n > 20) return 0;
    return d == 0 ? routeNodes[n].left : routeNodes[n].right;
}

int puzzleMapNumber(int mode, int chosenCourse, int node, int stage) {
    // Nodes count from 1 here, five maps apart: node 3, stage 2 gives 2 * 5 + 2 = 12, which course
    // 2 in mode 2 turns into 212.
    int map = (node - 1) * 5 + stage;
    if (mode == 2) {
        if (chosenCourse == 1) map += 150;
        if (chosenCourse == 2) map += 200;
        if (chosenCourse == 3) map += 400;
    }
    return map;
}

namespace {

// Everything that moves with the map: the ring on the target, the arrow, and the node labels.
// (dx, dy) shifts them during the walk.
void drawRouteMarks(std::int16_t n, std::int16_t target, int d, int arrowFrame, host::Point view, int dx, int dy) {
    auto sx = [&](int node) { return routeNodes[node].x - view.x + dx; };
    auto sy = [&](int node) { return routeNodes[node].y - view.y + dy; };
    drawSpriteCentred(921, sx(target), sy(target));
    if (d == 0) drawSprite(899 + arrowFrame % 11, sx(n) - 48, sy(n) - 48);
    else drawSprite(910 + arrowFrame % 11, sx(n) - 32, sy(n) - 48);
    drawSpriteCentred(870, sx(0), sy(0) + 16);
    for (int k = 1; k < ROUTE_NODES; ++k) drawSpriteCentred(870 + k, sx(k), sy(k) - 16);
}

}  // namespace

std::int16_t chooseRoute(std::int16_t n) {
    if (gameMode == 2 && course == 1) return 1;
    if (n < 0 || n > 20) n = 0;
    logProgress("flow: route %d", n);
    loadSprite(924);
    sceneSetupHook();
    stopMusic(MusicChannel::Cd);
    pumpMessage();
    playMusic(MusicIndex::Select, 1);
    pumpMessage();

    createKeepSurface(host::Rect{-56, -56, 376, 240});
    const host::Point view{routeNodes[n].x - 160, routeNodes[n].y - 172};
    drawSpriteToKeep(924, -view.x, -view.y);
    freeSprite(924);
    const int px = routeNodes[n].x - view.x;
    const int py = routeNodes[n].y - view.y;
    if (n != 0) {
        if (routeChoice == 0) drawSpriteToKeep(922, px - 40, py - 24);
        else drawSpriteToKeep(923, px - 88, py - 24);
    } else {
        routeChoice = 0;
    }

    // Choosing: no time limit, one frame every two steps.
    int i = 1;
    bool turned = false;
    bool chosen = false;
    std::uint32_t deadline = frameDeadline(2 * FRAME_TICKS);
    while (!chosen) {
        restoreScreenFromKeep();
        const std::int16_t d = routeChoice;
        drawRouteMarks(n, routeSuccessor(n, d), d, i, view, 0, 0);
        const int walker = turned ? 856 : (d == 0 ? 853 : 861) + i % 3;
        drawSpriteCentred(walker, px, py - 16);
        flipScreen();
        if (i == 1) sceneStartHook(0, 0, 1);
        waitForDeadline(deadline, [&] {
            if (chosen) return;
            if (!pollInput(1)) return;
            if (commandCode == Command::Left) routeChoice = 0;
            if (commandCode == Command::Right) routeChoice = 1;
            if (commandCode == Command::Fire) chosen = true;
        });
        turned = routeChoice != d;
        deadline = frameDeadline(2 * FRAME_TICKS);
        ++i;
    }

    // The walk: the map scrolls under the walker until the target stands where n stood.
    const std::int16_t d = routeChoice;
    const std::int16_t target = routeSuccessor(n, d);
    const int dir = d == 0 ? -1 : 1;
    deadline = frameDeadline(FRAME_TICKS);
    for (int s = 1; s <= ROUTE_WALK_STEPS; ++s) {
        restoreRectFromKeep(host::Rect{dir * s, -s, 320 + dir * s, 240 - s}, screenRect);
        drawRouteMarks(n, target, d, i / 2, view, -dir * s, s);
        drawSpriteCentred((d == 0 ? 849 : 857) + routeWalkFrames[(s / 2) % 6], px, py - 16);
        flipScreen();
        if (s == 48) {
            sceneEndHook(0, 1);
            roundEndHook(0, 0, 1);
        }
        bool skip = false;
        waitForDeadline(deadline, [&] {
            if (skip) return;
            commandCode = Command::None;
            if (pollInput(1) && commandCode == Command::Fire && s >= 6) skip = true;
        });
        if (skip) break;
        deadline = frameDeadline(FRAME_TICKS);
        ++i;
    }
    releaseKeepSurface();
    return target;
}
