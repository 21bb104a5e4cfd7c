// Writes every stage map the game loads into MAP/, VS/ and COM/ of the program directory.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "generator.h"
#include "stage_catalogue.h"

namespace {

// Stops at the first map that fails; files already written stay in place.
bool writeStageMaps(const GeneratorOptions& options) {
    namespace fs = std::filesystem;
    // An output stream creates no directories, so these must exist first, and each entry's dir has
    // to be one of the three.
    for (const char* dir : {"MAP", "VS", "COM"}) fs::create_directories(fs::path(options.outDir) / dir);
    for (const auto& entry : stages::catalogue()) {
        char name[16];
        // Pads to three digits: 7 becomes 007.map and 135 stays 135.map.
        std::snprintf(name, sizeof name, "%03d.map", entry.number);
        const fs::path path = fs::path(options.outDir) / entry.dir / name;
        const auto bytes = stages::encodeMap(entry.map);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

RegisterGenerator registerStageMaps("maps", 40, writeStageMaps);

}  // namespace
