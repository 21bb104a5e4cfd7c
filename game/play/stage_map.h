// Stage maps: the 920-byte map files, their reader with its checks, and the puzzle stage loader.
#pragma once
#include <cstddef>
#include <cstdint>

#include "play/player.h"

struct StageMapBubble {
    std::int16_t kind, column, row;
};

struct StageMap {
    std::int16_t layout;
    std::int16_t background;
    std::int16_t frame;
    std::int16_t music;
    std::int32_t colourAllowed[8];
    ScriptedColour scriptedColours[10];
    StageMapBubble bubbles[140];
};
inline constexpr std::size_t STAGE_MAP_BYTES = 920;

extern StageMap stageMap;
extern std::int16_t stageBackground, stageFrame, stageMusic;

enum class StageMapError {
    None,
    Missing,
    WrongSize,
    BadLayout,
    BadPicture,
    BadMusic,
    BadBubbleKind,
    BubbleOutsideField,
    CellGivenTwice,
    BadScriptedColour,
    NoAllowedColour,
};

// Decodes and checks the bytes of a map. `twoFields`: the map feeds a two-field round, where new rows
// and garbage always draw from the allowed colours.
StageMapError parseStageMap(const std::uint8_t* bytes, std::size_t size, bool twoFields, StageMap& out);
// Reads map `number` ("%03d.map") below the sub-directory ("MAP", "VS", "COM"). A good map becomes
// `stageMap` with the layout, pictures and music taken from it: 1. A missing or damaged one changes
// nothing, shows "Stage map damaged: <dir>/<name>" and gives 0; the caller then ends its mode.
int loadStageMap(const char* subDirectory, int number, bool twoFields);
// Copies the loaded map's scripted and allowed colours into both players' records.
void copyStageMapColours();

// Sets up a single-field stage from "MAP"; 0 when the map could not be used (nothing was changed).
int loadPuzzleStage(std::int16_t stage);
void placePuzzleStageBubble(std::int16_t kind, std::int16_t column, std::int16_t row);
// The stage's own pictures, as every stage loader draws them: the set-up hook, then the map's
// background and frame, each loaded, drawn at (0, 0) and freed.
void drawStageBackground();
// The end of every stage loader: the credit label, "STAGE" and the round number when `stageNumber`
// is set and no demonstration runs, then the drawn screen kept as the background each frame restores.
void finishStageScreen(bool stageNumber);
