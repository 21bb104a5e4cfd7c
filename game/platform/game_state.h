// The game-state words shared by the mode loops, the play engine and the screens.
#pragma once
#include <cstdint>

extern std::int16_t roundNumber;
extern std::int16_t gameMode;     // 1 the "Zindle 2" rules, 2 the "Zindle 2X" rules
extern std::int16_t course;
extern std::int16_t playMode;     // 0 puzzle, 1 VS CPU, 2 VS and network
extern std::int16_t credits;
extern std::int16_t matchPoint;
extern std::int16_t playLevel;
extern std::int32_t roundResult;
extern std::int32_t roundOver;
extern std::int32_t continueOffer;
extern std::int32_t gamePlaying;
extern std::int32_t attractMode;
extern std::int32_t paused;
extern std::int32_t peerPresent;  // a network peer is in the session
extern std::int32_t soundOn;
extern std::int32_t musicOn;
extern std::int32_t cdRepeat;
