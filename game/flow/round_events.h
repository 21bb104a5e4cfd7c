// The timed screens of a stage or round: the start show, scheduled sounds, the clear tally, the miss,
// the "CONTINUE" count-down and the frame at which the play loop ends.
#pragma once
#include <cstdint>

inline constexpr std::int32_t CONTINUE_FRAMES = 149;
inline constexpr std::int16_t readyLetterPictures[5] = {115, 102, 98, 101, 122};
// Slots of the letters and pictures the tally moves or frees later.
extern std::int16_t roundTextObjects[8];

// Once a frame, after the bubble objects and before the present.
void updatePuzzleRoundEvents();
// Player `first`'s events before the other's (network play: the host's player on both machines, as
// the winner's events change the loser's); leaves currentPlayer at the other.
void updateVsRoundEvents(int first = 0);
void updateVsCpuRoundEvents();  // leaves currentPlayer at 1

// The digit the "CONTINUE" count-down shows with this many frames left.
int continueDigit(std::int32_t framesLeft);
