// The play engine's per-frame cost on a full wide field: one shooter step of a flying shot, and one
// drawing of the player's HUD with the aim guide at its flattest (the most collision tests).
#include <benchmark/benchmark.h>

#include "platform/game_state.h"
#include "play/colours.h"
#include "play/drawing.h"
#include "play/objects.h"
#include "play/player.h"
#include "play/shooter.h"
#include "play/stage_map.h"

namespace {

void setUpFullField() {
    static bool regions = false;
    if (!regions) {
        createFieldRegions();
        regions = true;
    }
    currentPlayer = 0;
    playMode = 0;
    playLevel = 2;
    attractMode = 0;
    fieldLayout = 0;
    setFieldBounds();
    resetBubbleObjects();
    clearPlayfields();
    // Nine rows across the whole width, colours in stripes so that nothing hangs free.
    for (int row = 0; row < 9; ++row) {
        for (int col = 0; col <= 16 - row % 2; ++col) {
            placePuzzleStageBubble(static_cast<std::int16_t>(1 + (col + row) % 8), static_cast<std::int16_t>(col),
                                   static_cast<std::int16_t>(row));
        }
    }
    initPlayerField(160, 192, 24, 296);
}

void ShooterStep(benchmark::State& state) {
    setUpFullField();
    PlayerRecord& p = player();
    for (auto _ : state) {
        // A shot leaving the launcher: four quarter steps and four collision tests, no landing.
        p.shotX = 160 * 256 + 128;
        p.shotY = 192 * 256 + 128;
        launchVelocity(20, p.shotVX, p.shotVY);
        p.inputCode = 0;
        benchmark::DoNotOptimize(updatePuzzleShooter());
    }
}
BENCHMARK(ShooterStep)->Unit(benchmark::kMicrosecond);

void DrawPlayerHud(benchmark::State& state) {
    setUpFullField();
    PlayerRecord& p = player();
    p.aimGuide = 1;
    p.angle = 1;
    for (auto _ : state) {
        p.guideOnTarget = 0;
        drawPlayerHud();
    }
}
BENCHMARK(DrawPlayerHud)->Unit(benchmark::kMicrosecond);

}  // namespace
