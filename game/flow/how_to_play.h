// How to play: two stages played from a script with captions on the controls, then the BEST 5
// tables scrolling over drifting bubbles.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/options.h"

// One scripted stage: the frames at which the launcher's target angle changes, and the fire frames.
struct AngleSetting {
    std::int16_t frame, angle;
};
struct HowToPlayStage {
    std::int16_t stage;
    const AngleSetting* settings;
    int settingCount;
    const std::int16_t* fires;
    int fireCount;
    std::int32_t endFrame;
};
extern const HowToPlayStage howToPlayStages[2];

// The input code the script gives after frame `frame`: the target angle is updated first, then the
// launcher turns toward it (3 toward a lower angle, 2 toward a higher one), or fires on a fire frame.
std::int16_t howToPlayInput(const HowToPlayStage& s, std::int32_t frame, std::int16_t angle, std::int16_t& target);
// The caption of the first stage at a frame, or 0 for none.
int howToPlayCaption(std::int32_t frame);
// The stick and button pictures for the input code the shooter got, and the button's held frames.
int stickPicture(std::int16_t inputCode);
int buttonPicture(std::int16_t inputCode, int& heldFrames);

// One BEST 5 row: rank, score (with its last 0), name and round (" ALL" for a finished game; VS CPU
// rounds of 13 on are the short course's, shown less 12).
void formatRankRow(char* out, std::size_t size, int rank, const RankEntry& entry, bool vsCpu);

// The drifting bubbles behind the tables.
struct DriftBubble {
    std::int16_t x, y, vx, vy;
};
// One step: the move, then the wrap round the screen (a bubble at exactly 320 or 240 stays).
void moveDriftBubble(DriftBubble& b);
