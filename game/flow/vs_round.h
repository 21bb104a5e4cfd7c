// What the two-field modes share: the garbage crossing between the fields, the players' steps with the
// end of a round, and the round's frame loop.
#pragma once
#include <cstdint>

// The garbage a receiver gets for `arrived` attack bubbles at its handicap (1..5; 3 passes them on):
// arrived * handicap / 3, the remainder dropped.
std::int16_t scaledGarbage(std::int16_t arrived, std::int16_t handicap);

struct TwoFieldRules {
    bool vsCpu;       // player 1 is the computer: unscaled garbage, quicker end when player 1 loses
    std::int16_t handicap[2];  // the receivers' handicaps, when not vsCpu
};

// The part of a frame that changes the fields: the garbage crossing, then each player's shooter, the
// round end when one loses, and its drawing, `first` first. Both network machines step the host first.
// Returns the player who lost this frame, or -1.
int stepTwoFields(int first, const TwoFieldRules& rules);

// One round's frame loop until the round events end it; false when Return to Demonstration was chosen.
// `cpuLevel` is the computer's level in VS CPU play.
bool playTwoFieldRound(const TwoFieldRules& rules, std::int16_t cpuLevel);

// Puts one map bubble on the current player's field (both two-field stage loaders use it).
void placeVsStageBubble(std::int16_t kind, std::int16_t column, std::int16_t row);
// Reads a two-field map and puts its bubbles on both fields alike, each field followed by its round win
// markers when `winMarkers` is set; 0 when the map cannot be used.
int loadTwoFieldMap(const char* subDirectory, int number, bool winMarkers);
// The part of a round's set-up both two-field loaders share: the map (as loadTwoFieldMap), the stage's
// pictures and both launchers; 0 when the map cannot be used. The caller then draws its mode's screen.
int loadTwoFieldStage(const char* subDirectory, int number, bool winMarkers);

// The pictures of two-field play, loaded for a whole mode.
inline constexpr int kVsPictures[3][2] = {{479, 694}, {695, 737}, {832, 842}};
// The two players as a two-player game starts: no score, characters 0 and 1, no match won.
void resetVsPlayers();
// A match starts: the game is on, no continue offer, no round won yet.
void startVsMatch();
