#include "flow/round_events.h"

#include <cstring>

#include "play/objects.h"
#include "play/player.h"

void spawnFlyInText(std::int16_t x, std::int16_t y, const char* text) {
    const int n = static_cast<int>(std::strlen(text));
    for (int i = 0; i < n; ++i) {
        const char ch = text[i];
        if (ch < '0' || ch > 'Z') continue;  // spaces keep their place empty
        const int lx = x - 4 * n + 4 + 8 * i;
        const std::int16_t slot = spawnFreeObject(14, static_cast<std::int16_t>(lx), static_cast<std::int16_t>(y + 72 + 12 * i),
                                                  11, static_cast<std::int16_t>(ch + 76), 1);
        if (slot < 0) continue;
        bubbleObjects[slot].vy = -12;
        bubbleObjects[slot].counter = static_cast<std::int16_t>(i + 6);
    }
}

void scheduleSound(std::int16_t player, std::int32_t delay, std::int16_t sound) {
    PlayerRecord& p = players[player];
    p.soundFrame = p.frameCount + delay;
    p.soundId = sound;
}
