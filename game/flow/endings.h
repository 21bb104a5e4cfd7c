// The scenes that close a finished game: the puzzle endings, the VS CPU ending, and the short courses'
// end screens. None can be skipped.
#pragma once
#include <cstdint>

void playPuzzleEnding(std::int16_t node);
void playVsCpuEnding();
void showRetryScreen();
void showGoodScreen();

// The ending picture and text for the route node of the last round.
struct PuzzleEnding {
    int picture;
    int x, y;   // the picture's centre
    int textY;  // the text's centre line, at x 160
    const char* text;
};
PuzzleEnding puzzleEndingFor(std::int16_t node);
