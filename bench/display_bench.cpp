// One busy frame of the display: the background restored from the keep surface, a screenful of keyed
// pictures, and the present stretched to 640x480.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/display.h"
#include "platform/options.h"
#include "platform/startup.h"

// Every set-up step runs before the timed loop, and a display that fails to open ends the run with
// an error, as nothing after it could draw.
static void BusyFrame(benchmark::State& state) {
    setenv("ZINDLE_HOST", "headless", 1);
    options.resolution640 = 1;
    displayRect = host::Rect{0, 0, 640, 480};
    if (!initDirectDraw(0)) {
        state.SkipWithError("no display");
        return;
    }
    host::SurfaceDesc desc;
    desc.caps = host::SurfaceCaps::DDSCAPS_OFFSCREENPLAIN | host::SurfaceCaps::DDSCAPS_SYSTEMMEMORY;
    desc.width = 16;
    desc.height = 16;
    std::unique_ptr<host::Surface> bubble;
    directDraw->createSurface(desc, bubble);
    setSurfaceColourKey(bubble.get(), host::rgb(255, 0, 255));
    createKeepSurface(screenRect);
    for (auto _ : state) {
        restoreScreenFromKeep();
        for (int i = 0; i < 300; ++i) {
            // x stays within -8 to 311 and y within -8 to 231, so some pictures cross an edge: i =
            // 9 gives x = 333 % 320 - 8 = 5 and y = 477 % 240 - 8 = 229, whose 16 rows pass row
            // 240.
            const int x = (i * 37) % 320 - 8, y = (i * 53) % 240 - 8;
            const host::Rect dest{x, y, x + 16, y + 16};
            bltPicture(workSurface.get(), dest, bubble.get(), nullptr, host::BltFlags::DDBLT_KEYSRC);
        }
        flipScreen();
    }
    releaseKeepSurface();
    // The surface goes before the object that created it.
    bubble.reset();
    releaseDirectDraw();
}
BENCHMARK(BusyFrame)->Unit(benchmark::kMicrosecond);
