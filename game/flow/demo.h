// The demonstrations of the attract cycle: the game plays itself on one field or two.
#pragma once
#include <cstdint>
#include <functional>

inline constexpr std::int32_t DEMO_FRAMES = 250;

// The stage of a VS CPU demonstration for a drawn number 1..13: rounds 1..10 of course 2, or rounds
// 1..3 of course 1, and the opponent of that stage.
struct VsDemoStage {
    std::int16_t round, course, opponent;
};
VsDemoStage vsCpuDemoStage(std::int16_t drawn);

// "DEMONSTRATION" blinks: shown on the frames whose frame count / 4 is odd.
inline bool demoCaptionShown(std::int32_t frameCount) { return (frameCount / 4) % 2 == 1; }

// Held by every demonstration for its whole run: however it ends, the music stops and a continue it
// offered ends with it, so neither the count-down's music nor its continue key outlives the scene.
struct DemoExit {
    DemoExit() = default;
    DemoExit(const DemoExit&) = delete;
    DemoExit& operator=(const DemoExit&) = delete;
    ~DemoExit();
};

// The two-field demonstration with the VS rules; nothing calls it.
void runVsDemo();

// The single-field scenes (the puzzle demonstration and the how-to-play stages) share their set-up
// and their frame; each brings its own drawing, end test and input.
struct SingleFieldScene {
    bool roundEvents = true;  // the round events run and the shooter's result counts; else only the
                              // scheduled sound plays
    std::function<void(std::int32_t frameCount)> draw;
    std::function<void(std::int32_t frameCount)> endTest;
    std::function<void(std::int32_t frameCount)> input;  // after the wait: next frame's input code
};
// The demonstration's state on one field, then stage `stage`; false when the map could not be used.
bool startDemoStage(std::int16_t stage);
// The clock of a stage that starts now: the launchers ready, the round not over.
void startDemoClock();
// The frames until `roundOver`; false when a command ended the scene.
bool playSingleFieldScene(const SingleFieldScene& scene);
