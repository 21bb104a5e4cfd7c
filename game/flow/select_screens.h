// The two select screens of a started game: play (puzzle, VS CPU, VS) and course.
#pragma once
#include <cstdint>

// The choice state of one select screen.
struct SelectChoice {
    std::int16_t c = 2;    // the choice, 1..3
    std::int16_t k = 0;    // 0, or the confirm count-down 20..2
    bool latch = false;    // a key acts once until a poll reports nothing
    bool firstScreen = true;
};

// One poll of a select screen: `reported` is the poll's result, `command` the command code it left,
// `secondsShown` the seconds on screen. Confirms with fire or when the time is up, moves the choice.
void selectScreenPoll(SelectChoice& s, bool reported, std::int16_t command, int secondsShown);

// The seconds shown for a count-down deadline: whole seconds of 60 ticks left, at least 0.
int selectSecondsShown(std::uint32_t deadline, std::uint32_t now);

// Runs the play screen and, where it has one, the course screen; the choices come back in
// `play` (1 puzzle, 2 VS CPU, 3 VS) and `course` (1..3, or 0 when no course screen was shown).
void runSelectScreens(std::int16_t& play, std::int16_t& course);

inline constexpr std::int16_t selectBobTable[16] = {0, 2, 3, 4, 5, 6, 6, 7, 7, 7, 6, 6, 5, 4, 3, 2};
