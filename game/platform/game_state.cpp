/*
 * Defines the words that carry mode, round and sound state between modules, with their start-up
 * values: rule set 2, puzzle play, and no game running.
 */
#include "platform/game_state.h"

std::int16_t roundNumber = 0;
std::int16_t gameMode = 2;
std::int16_t course = 0;
std::int16_t playMode = 0;
std::int16_t credits = 0;
std::int16_t matchPoint = 2;
std::int16_t playLevel = 2;
std::int32_t roundResult = 0;
std::int32_t roundOver = 0;
std::int32_t continueOffer = 0;
std::int32_t gamePlaying = 0;
std::int32_t attractMode = 0;
std::int32_t paused = 0;
std::int32_t peerPresent = 0;
std::int32_t soundOn = 0;
std::int32_t musicOn = 0;
std::int32_t cdRepeat = 0;
