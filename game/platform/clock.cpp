#include "platform/clock.h"

#include "host/clock.h"
#include "play/player_record.h"

namespace {
std::uint32_t randomState = 1;
}

std::uint32_t getTick() { return host::tickCount() >> 4; }

void sleepUntilTick(std::uint32_t tick) { host::sleepUntil(tick << 4); }

// Just past the wrap, a = 0 and b = 0x0FFFFFFF give a - b = 0xF0000001, which becomes 0x10 shifted
// up and 1 shifted back.
std::int32_t tickDiff(std::uint32_t a, std::uint32_t b) {
    // Ticks live in 28 bits; shifting the difference up and back sign-extends it from bit 27.
    return static_cast<std::int32_t>((a - b) << 4) >> 4;
}

void waitTicks(std::uint32_t n) {
    const std::uint32_t end = getTick() + n;
    while (!tickReached(getTick(), end)) {
    }
}

void waitHalfSecond() {
    const std::uint32_t end = host::tickCount() + 500;
    while (static_cast<std::int32_t>(host::tickCount() - end) < 0) {
    }
}

std::uint32_t frameDeadline(std::uint32_t step) { return getTick() + step; }

std::int32_t nextRandom() {
    randomState = randomState * 214013u + 2531011u;
    return static_cast<std::int32_t>((randomState >> 16) & 0x7FFF);
}

void resetRandom() { randomState = 1; }

std::int32_t mapRandomRange(std::int32_t t, std::int32_t lo, std::int32_t hi) {
    const std::int32_t l = static_cast<std::uint16_t>(lo);
    const std::int32_t h = static_cast<std::uint16_t>(hi);
    const std::int32_t span = h - l + 1;
    // For lo 1 and hi 6, t = 16384 gives 1 + 98304 / 32768 = 4 and t = 32767 gives 6, so hi is
    // reached but never passed.
    return l + (t * span) / 32768;
}

std::int32_t pickRandom(std::int32_t lo, std::int32_t hi) { return mapRandomRange(nextRandom(), lo, hi); }

std::int16_t rndtable[256] = {};

std::int32_t pickSharedRandom(std::int32_t lo, std::int32_t hi) {
    PlayerRecord& p = players[currentPlayer];
    const std::int32_t t = rndtable[p.rndUpIndex & 0xFF];
    if (++p.rndUpIndex >= 256) p.rndUpIndex = 0;
    return mapRandomRange(t, lo, hi);
}

std::int32_t pickSharedRandomReverse(std::int32_t lo, std::int32_t hi) {
    PlayerRecord& p = players[currentPlayer];
    const std::int32_t t = rndtable[p.rndDownIndex & 0xFF];
    if (--p.rndDownIndex < 0) p.rndDownIndex = 255;
    return mapRandomRange(t, lo, hi);
}

void fillRndtable() {
    for (auto& v : rndtable) v = static_cast<std::int16_t>(nextRandom());
    for (auto& p : players) {
        p.rndUpIndex = 0;
        p.rndDownIndex = 255;
    }
}

void setPoint(host::Point& point, std::int32_t x, std::int32_t y) {
    point.x = x;
    point.y = y;
}
