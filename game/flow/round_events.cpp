#include "flow/round_events.h"

#include "play/player.h"

// Until the round events are built: the sound is noted in the record, and nothing plays it yet.
void scheduleSound(std::int16_t player, std::int32_t delay, std::int16_t sound) {
    if (player < 0 || player > 1) return;
    players[player].soundFrame = players[player].frameCount + delay;
    players[player].soundId = sound;
}
