/*
 * Keeps the two players' records, zeroed at start, and books a player's sound by absolute frame
 * number.
 */
#include "play/player_record.h"

PlayerRecord players[2] = {};
std::int16_t currentPlayer = 0;

void scheduleSound(std::int16_t player, std::int32_t delay, std::int16_t sound) {
    if (player < 0 || player > 1) return;
    PlayerRecord& p = players[player];
    p.soundFrame = p.frameCount + delay;
    p.soundId = sound;
}
