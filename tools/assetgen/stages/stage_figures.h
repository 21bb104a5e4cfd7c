// Our hand-drawn figures: small text grids of the narrow field (8 cells, 7 on the odd rows). The
// letters are colour slots; a stage either keeps them as drawn or recolours the figure.
#pragma once
#include <string>
#include <vector>

namespace stages {

struct Figure {
    const char* name;
    int minRound;  // the first round whose pressure suits the figure's depth
    std::vector<std::string> rows;
};

const std::vector<Figure>& narrowFigures();

}  // namespace stages
