// The top-level flow: opening, attract cycle, credits, select screens and the mode dispatch.
#pragma once
#include <cstdint>

// Runs the game; never returns.
[[noreturn]] void runGameFlow();
// The logo scroll of the attract cycle: 64 frames, or until fire, Game Start or Network.
void playLogoScroll();

// The credits a game starts with for the Credits option (1..4 for "1", "3", "6", "9").
std::int16_t creditsForSetting(std::int16_t setting);

// What the attract cycle does after step 1..8, by the command the step left.
struct AttractNext {
    enum Kind { Step, StartGame, Network, TopOfLoop } kind;
    int step;  // the next step, for Step
};
AttractNext attractNext(int step, std::int16_t command);
// A progress text for the trace: `format` with one number.
void logProgress(const char* format, int value = 0);
// A digest of which pictures are loaded, so a trace can show every mode leaves the set as it found it.
std::uint32_t loadedPicturesDigest();

// Runs attract step 1..8.
void runAttractStep(int step);
