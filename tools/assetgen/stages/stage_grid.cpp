/*
 * Turns text-grid stage designs into cell lists and back, and symbols into bubble kinds. Parsing
 * keeps symbols as written, so colour slots stay open until symbolKind looks them up in a palette.
 * A faulty grid ends the program, so a returned shape holds only known symbols inside the layout's
 * field.
 */
#include "stage_grid.h"

#include <cstdio>
#include <cstdlib>

namespace stages {

namespace {
[[noreturn]] void designError(const char* name, int row, const char* why) {
    std::fprintf(stderr, "stage design %s, row %d: %s\n", name, row, why);
    std::exit(1);
}
bool knownSymbol(char s) {
    return isSlot(s) || (s >= '1' && s <= '8') || s == '*' || s == '!' || s == '#' || s == '%' || s == '?' ||
           (s >= 'a' && s <= 'g');
}
}  // namespace

Shape parseGrid(int layout, const std::vector<std::string>& rows, const char* name) {
    Shape shape;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const std::string& line = rows[r];
        for (int p = 0; p < static_cast<int>(line.size()); ++p) {
            const char s = line[p];
            if (s == ' ' || s == '.') {
                if (s == '.' && p % 2 != r % 2) designError(name, r, "'.' between cells");
                continue;
            }
            if (!knownSymbol(s)) designError(name, r, "unknown symbol");
            if (p % 2 != r % 2) designError(name, r, "symbol between cells");
            // Halving drops the odd rows' shift: character 3 in row 1 gives column 1, like
            // character 2 in row 0.
            const int col = p / 2;
            if (!cellInField(layout, col, r)) designError(name, r, "cell outside the field");
            shape.push_back({col, r, s});
        }
    }
    return shape;
}

std::vector<std::string> printShape(int layout, const Shape& shape) {
    // Shifted rows fit too: 8 columns make 15 characters, and an odd row's seventh cell lands on
    // 13.
    std::vector<std::string> rows(kRows, std::string(2 * columnsInRow(layout, 0) - 1, ' '));
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < columnsInRow(layout, r); ++c) rows[r][2 * c + r % 2] = '.';
    // Positions go unchecked here, so every cell must already lie within this layout and rows 0 to
    // 10.
    for (const auto& cell : shape) rows[cell.row][2 * cell.col + cell.row % 2] = cell.symbol;
    return rows;
}

int symbolKind(char s, const int palette[8]) {
    if (isSlot(s)) return palette[s - 'A'];
    if (s >= '1' && s <= '8') return s - '0';
    if (s >= 'a' && s <= 'g') return kAnimFirst + (s - 'a');
    switch (s) {
    case '*': return kStar;
    case '!': return kPiercing;
    case '#': return kStill;
    case '%': return kStillLight;
    case '?': return kRandom;
    default: return 0;
    }
}

}  // namespace stages
