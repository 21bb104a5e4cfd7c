// The game clock in ticks of 16 ms, the waits, and the two sources of chance.
#pragma once
#include <cstdint>

#include "host/geometry.h"

// The tick: the 32-bit millisecond counter shifted right by 4, so it wraps at 2^28.
std::uint32_t getTick();
// The signed distance from tick b to tick a, correct across the wrap (|a - b| < 2^27).
std::int32_t tickDiff(std::uint32_t a, std::uint32_t b);
// True once `now` has reached `deadline`.
inline bool tickReached(std::uint32_t now, std::uint32_t deadline) { return tickDiff(now, deadline) >= 0; }

void waitTicks(std::uint32_t n);
// Sleeps until `tick` begins or an event comes; it reads no tick, so a busy wait that calls it
// between its reads runs the same (and headless, where it returns at once, reads the same).
void sleepUntilTick(std::uint32_t tick);
void waitHalfSecond();

// The pacing rule of every frame loop: the deadline is taken when a frame begins, the frame is drawn
// and presented, then `poll` runs at least once and again while the deadline has not come.
std::uint32_t frameDeadline(std::uint32_t step);
template <typename Poll>
void waitForDeadline(std::uint32_t deadline, Poll&& poll) {
    do {
        poll();
    } while (!tickReached(getTick(), deadline));
}

// The local generator: the same sequence from every program start.
std::int32_t nextRandom();
// Test hook: puts the generator back into its start-up state.
void resetRandom();
std::int32_t pickRandom(std::int32_t lo, std::int32_t hi);
// The range mapping the three pickers share, for a drawn value t in 0..32767.
std::int32_t mapRandomRange(std::int32_t t, std::int32_t lo, std::int32_t hi);

// The shared table, walked by each player's own rising and falling cursors.
extern std::int16_t rndtable[256];
std::int32_t pickSharedRandom(std::int32_t lo, std::int32_t hi);
std::int32_t pickSharedRandomReverse(std::int32_t lo, std::int32_t hi);
void fillRndtable();

void setPoint(host::Point& point, std::int32_t x, std::int32_t y);
