// Every stage map the game loads: which directory, which number, and the map itself, built from our
// designs. The same list feeds the generator and the tests.
#pragma once
#include <string>
#include <vector>

#include "stage_format.h"

namespace stages {

struct CatalogueEntry {
    std::string dir;  // "MAP", "VS" or "COM"
    int number = 0;
    StageMap map;
    MapUse use = MapUse::Puzzle;
    bool allowsKind15 = false;
    // For the difficulty table: the set ("GM1", "GM2-1", "GM2-2", "GM2-3", "DEMO", "VS", "COM") and
    // the round (the route row 1..6 of a puzzle stage, the stage of a VS CPU course, else 0).
    std::string set;
    int round = 0;
    std::string design;  // the family or figure it came from
};

const std::vector<CatalogueEntry>& catalogue();

}  // namespace stages
