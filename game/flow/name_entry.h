// The BEST 5 name entry of puzzle mode and VS CPU mode.
#pragma once
#include <cstdint>

#include "platform/options.h"

inline constexpr char nameAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ;<>";
inline constexpr int NAME_PICK_START = 10;  // 'A'
inline constexpr int NAME_PICK_LAST = 38;

void enterPuzzleRankingName();
void enterVsCpuRankingName();

// Puts a record of `score` and `round` with a blank name into the table; returns its place 0..4, or
// -1 when the score is below the fifth record's.
int insertRankEntry(RankEntry (&table)[5], std::int32_t score, std::int16_t round);

// The letter pick of an entry in progress.
struct NameEntryState {
    char* name = nullptr;  // the new record's name, three letters and a zero byte
    int letter = 0;        // 0..2 while picking; 3 or more ends the entry
    int pick = NAME_PICK_START;
    bool held = false;     // the fire button acts once per press
    bool oneStep = false;  // a direction moves the pick once a frame
};
// One poll of the entry: `reported` is the poll's result, `command` the command code it left.
void nameEntryPoll(NameEntryState& s, bool reported, std::int16_t command);
