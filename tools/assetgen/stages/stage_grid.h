// Stage layouts written as small text grids, one line a row, the odd rows shifted half a cell:
//
//     A A B B C C D D      even rows: cells at character 0, 2, 4 ...
//      A B B C C D D       odd rows:  cells at character 1, 3, 5 ...
//
// Symbols: '.' or ' ' empty; 'A'..'H' the stage's first to eighth colour (its palette decides which);
// '1'..'8' a fixed colour; '*' star; '!' piercing bubble; '#' still bubble; '%' light still bubble
// (falls off at the bottom); '?' a random allowed colour; 'a'..'g' the animated ornaments 15..21.
#pragma once
#include <string>
#include <vector>

#include "stage_format.h"

namespace stages {

// A cell of a shape before it is coloured: its symbol as written.
struct ShapeCell {
    int col, row;
    char symbol;
};
using Shape = std::vector<ShapeCell>;

// Reads a grid; a symbol out of place or outside the layout's field stops the build with a message.
Shape parseGrid(int layout, const std::vector<std::string>& rows, const char* name);
// Writes a shape back as a grid (for messages and the design notes).
std::vector<std::string> printShape(int layout, const Shape& shape);

// The kind of a symbol with the stage palette (palette[0] is 'A'); 0 for an empty cell.
int symbolKind(char symbol, const int palette[8]);
inline bool isSlot(char s) { return s >= 'A' && s <= 'H'; }

}  // namespace stages
