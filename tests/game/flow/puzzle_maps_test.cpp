/*
 * Writes minimal map files into a temporary program directory and checks which ones loadStageMap
 * accepts: layout 2 loads for stages 136 and 137 but is refused for 2, 135 and 530, while layouts
 * 0 and 1 load for stages 0 and 1.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/startup.h"
#include "play/stage_map.h"
#include "support/test_dir.h"

namespace {
void writeMap(const std::filesystem::path& path, int layout) {
    std::vector<char> b(STAGE_MAP_BYTES, 0);
    b[0] = static_cast<char>(layout);
    b[8] = 1;    // colour 1 allowed
    b[80] = 1;   // one bubble of colour 1 in cell (0, 0)
    std::ofstream(path, std::ios::binary).write(b.data(), static_cast<std::streamsize>(b.size()));
}
}  // namespace

TEST(PuzzleMaps, LayoutTwoOnlyForTheHowToPlayStages) {
    const std::filesystem::path dir = makeTestDir("maps");
    std::filesystem::create_directory(dir / "MAP");
    const std::string saved = programDir;
    programDir = dir.string();
    struct Case { int number, layout, want; };
    const Case cases[] = {{0, 0, 1}, {1, 1, 1}, {2, 2, 0}, {135, 2, 0}, {136, 2, 1}, {137, 2, 1}, {530, 2, 0}};
    for (const auto& c : cases) {
        char name[16];
        std::snprintf(name, sizeof name, "%03d.map", c.number);
        writeMap(dir / "MAP" / name, c.layout);
        EXPECT_EQ(loadStageMap("MAP", c.number, false), c.want) << name;
    }
    // programDir is a global that outlives this test, so it must be put back. The loop uses
    // EXPECT_EQ, so a failed case still reaches this line.
    programDir = saved;
    std::filesystem::remove_all(dir);
}
