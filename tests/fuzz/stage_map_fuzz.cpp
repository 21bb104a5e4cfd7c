// Stage maps: the reader's checks, then a map that passes is placed into a field by the puzzle
// loader or the two-field loader and the next colours are drawn from it. The first byte picks the
// loader; the rest is the map file.
#include <cstdint>
#include <filesystem>

#include "flow/vs_round.h"
#include "fuzz_support.h"
#include "platform/display.h"
#include "platform/game_state.h"
#include "platform/startup.h"
#include "play/colours.h"
#include "play/objects.h"
#include "play/player.h"
#include "play/stage_map.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUp();
    programDir = fuzz::bin();
    std::filesystem::create_directories(fuzz::bin() + "/MAP");
    std::filesystem::create_directories(fuzz::bin() + "/VS");
    if (initDirectDraw(0) != 1) return 1;
    createFieldRegions();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const bool twoFields = data[0] & 1;
    StageMap parsed{};
    parseStageMap(data + 1, size - 1, twoFields, parsed);

    fuzz::writeFile(fuzz::bin() + (twoFields ? "/VS/001.map" : "/MAP/001.map"), data + 1, size - 1);
    currentPlayer = 0;
    playMode = twoFields ? 2 : 0;
    playLevel = 1 + data[0] / 2 % 3;
    roundNumber = 1;
    attractMode = 0;
    const int loaded = twoFields ? loadTwoFieldMap("VS", 1, true) : loadPuzzleStage(1);
    if (loaded) {
        for (int p = 0; p < (twoFields ? 2 : 1); ++p) {
            currentPlayer = static_cast<std::int16_t>(p);
            if (twoFields) initPlayerField(p ? 232 : 88, 192, p ? 168 : 24, p ? 296 : 152);
            for (int i = 0; i < 12; ++i) chooseNextColour();
            pickAllowedColour();
            computeReachableColours();
            findLowestRow();
        }
        currentPlayer = 0;
    }
    releaseKeepSurface();
    resetBubbleObjects();
    return 0;
}
