// The CPU share of a process that waits on the frame clock the way every game loop does.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

#include "host/window.h"
#include "platform/clock.h"
#include "platform/edition.h"

static void WaitingCpuShare(benchmark::State& state) {
    for (auto _ : state) {
        const auto wallStart = std::chrono::steady_clock::now();
        const std::clock_t cpuStart = std::clock();
        for (int frame = 0; frame < 25; ++frame) {  // two seconds at 80 ms a frame
            const std::uint32_t deadline = frameDeadline(FRAME_TICKS);
            waitForDeadline(deadline, [] {
                host::Message m;
                if (host::peekMessage(m)) host::dispatchMessage(m);
            });
        }
        const double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        state.counters["cpu_share_percent"] = 100.0 * cpu / wall;
    }
}
BENCHMARK(WaitingCpuShare)->Iterations(1)->Unit(benchmark::kMillisecond);

