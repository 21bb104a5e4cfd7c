/*
 * Decodes map files into a checked StageMap and builds a single-field stage from the result. The
 * bytes pass through parseStageMap into a local copy, and loadStageMap publishes that copy to
 * stageMap and the layout, picture and music globals only after the checks have passed.
 * loadPuzzleStage then fills grid and objects from stageMap and draws. The background has to be
 * drawn before the field's sprites, and finishStageScreen comes last because it saves the screen
 * as it stands at that moment.
 */
#include "play/stage_map.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/game_state.h"
#include "platform/pictures.h"
#include "platform/startup.h"
#include "platform/text.h"
#include "play/cell_kinds.h"
#include "play/colours.h"
#include "play/objects.h"

StageMap stageMap = {};
std::int16_t stageBackground = 0, stageFrame = 0, stageMusic = 0;

namespace {

constexpr int kMusicPieces = 21;

// Low byte first, whatever the byte order of the machine; the bytes FF FF give -1. There is no
// bounds check, so at + 1 must lie inside the buffer.
std::int16_t i16At(const std::uint8_t* b, std::size_t at) {
    return static_cast<std::int16_t>(b[at] | (b[at + 1] << 8));
}

// Each byte becomes unsigned before its shift, because a top byte of 128 or more moved up by 24
// bits does not fit a signed int.
std::int32_t i32At(const std::uint8_t* b, std::size_t at) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
                                     (static_cast<std::uint32_t>(b[at + 2]) << 16) |
                                     (static_cast<std::uint32_t>(b[at + 3]) << 24));
}

bool pictureInRange(int n) { return n >= 0 && n < MAX_PICTURES; }

}  // namespace

StageMapError parseStageMap(const std::uint8_t* bytes, std::size_t size, bool twoFields, StageMap& out) {
    // The size is tested before any read, since the fixed offsets below run up to byte 919: 80
    // bytes of header and colours, then 140 records of 6 bytes, 80 + 840 = 920.
    if (size != STAGE_MAP_BYTES) return StageMapError::WrongSize;
    StageMap m{};
    m.layout = i16At(bytes, 0);
    m.background = i16At(bytes, 2);
    m.frame = i16At(bytes, 4);
    m.music = i16At(bytes, 6);
    for (int i = 0; i < 8; ++i) m.colourAllowed[i] = i32At(bytes, 8 + 4 * i);
    for (int i = 0; i < 10; ++i) {
        m.scriptedColours[i].colour = i16At(bytes, 40 + 4 * i);
        m.scriptedColours[i].shotNumber = i16At(bytes, 42 + 4 * i);
    }
    for (int i = 0; i < 140; ++i) {
        m.bubbles[i].kind = i16At(bytes, 80 + 6 * i);
        m.bubbles[i].column = i16At(bytes, 82 + 6 * i);
        m.bubbles[i].row = i16At(bytes, 84 + 6 * i);
    }

    if (m.layout < 0 || m.layout > 2) return StageMapError::BadLayout;
    if (!pictureInRange(m.background) || !pictureInRange(m.frame)) return StageMapError::BadPicture;
    if (m.music < 0 || m.music >= kMusicPieces) return StageMapError::BadMusic;

    // Two-field rounds draw new rows and garbage from the allowed colours all the time.
    bool drawsAllowed = twoFields;
    // The first empty entry ends the list; what follows it is not checked.
    for (const auto& s : m.scriptedColours) {
        if (s.colour == CellKind::Empty) break;
        const bool scriptable = (s.colour >= CellKind::FirstColour && s.colour <= CellKind::Piercing) ||
                                s.colour == CellKind::RandomColour;
        if (!scriptable) return StageMapError::BadScriptedColour;
        if (s.colour == CellKind::RandomColour) drawsAllowed = true;
    }

    // Layout 0 has columns 0 to 16, the other two 0 to 7.
    const int lastCol = m.layout == 0 ? 16 : 7;
    std::set<std::pair<int, int>> cells;
    for (const auto& b : m.bubbles) {
        if (b.kind == CellKind::Empty) break;
        const bool placeable =
            (b.kind >= CellKind::FirstColour && b.kind <= CellKind::RandomColour) || isAnimatedKind(b.kind);
        if (!placeable) return StageMapError::BadBubbleKind;
        // Odd rows hold one bubble less: in layout 1, row 2 takes columns 0 to 7 but row 3 only 0
        // to 6. The test for a negative row comes first, so row % 2 is 0 or 1 when it is used.
        if (b.row < 0 || b.row > 10 || b.column < 0 || b.column > lastCol - b.row % 2) {
            return StageMapError::BubbleOutsideField;
        }
        if (!cells.insert({b.column, b.row}).second) return StageMapError::CellGivenTwice;
        if (b.kind == CellKind::RandomColour) drawsAllowed = true;
    }

    // With all eight flags zero, no colour could pass the test that loadPuzzleStage gives to
    // redrawColour. A map that never draws a random colour may leave them all zero.
    if (drawsAllowed) {
        bool any = false;
        for (auto a : m.colourAllowed) any = any || a != 0;
        if (!any) return StageMapError::NoAllowedColour;
    }
    // The only write to `out`: a map that fails a check leaves the caller's copy as it was.
    out = m;
    return StageMapError::None;
}

int loadStageMap(const char* subDirectory, int number, bool twoFields) {
    char name[16];
    // Padded to three digits: number 7 gives "007.map".
    std::snprintf(name, sizeof name, "%03d.map", number);
    StageMapError error = StageMapError::Missing;
    StageMap m{};
    std::ifstream in(dataFilePath(name, subDirectory), std::ios::binary);
    if (in) {
        // One byte more than a map holds, so a longer file shows as the wrong size.
        std::vector<std::uint8_t> bytes(STAGE_MAP_BYTES + 1);
        // Reaching the end of the file is normal here, as one byte too many is asked for. The
        // count read decides: 920 for a file of the right length, 921 for a longer one.
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        error = parseStageMap(bytes.data(), static_cast<std::size_t>(in.gcount()), twoFields, m);
    }
    // Layout 2 belongs to the how-to-play stages; puzzle stages use layouts 0 and 1 only.
    if (error == StageMapError::None && std::string(subDirectory) == "MAP" && m.layout == 2 && number != 136 &&
        number != 137)
        error = StageMapError::BadLayout;
    // A file that could not be opened still carries Missing, so it ends in the same message as a
    // damaged one.
    if (error != StageMapError::None) {
        const std::string text = std::string("Stage map damaged: ") + subDirectory + "/" + name;
        logTrace(text.c_str());
        showFullScreenMessage(text.c_str());
        return 0;
    }
    stageMap = m;
    fieldLayout = m.layout;
    stageBackground = m.background;
    stageFrame = m.frame;
    stageMusic = m.music;
    return 1;
}

void copyStageMapColours() {
    for (auto& p : players) {
        for (int i = 0; i < 10; ++i) p.scriptedColours[i] = stageMap.scriptedColours[i];
        for (int i = 0; i < 8; ++i) p.colourAllowed[i] = stageMap.colourAllowed[i];
    }
}

int loadPuzzleStage(std::int16_t stage) {
    // The map is read and checked before the field is touched, so a bad map leaves everything as it was.
    if (!loadStageMap("MAP", stage, false)) return 0;
    resetBubbleObjects();
    clearPlayfields();
    copyStageMapColours();
    for (const auto& b : stageMap.bubbles) {
        if (b.kind == CellKind::Empty) break;
        std::int16_t kind = b.kind;
        // Only the local `kind` receives the drawn colour. stageMap keeps the random marker, so
        // setting up the same map again draws afresh. Colours count from 1 and the flags from 0,
        // hence c - 1.
        if (kind == CellKind::RandomColour) {
            kind = redrawColour([] { return pickRandom(CellKind::FirstColour, CellKind::LastColour); },
                                [](int c) { return stageMap.colourAllowed[c - 1] != 0; });
        }
        placePuzzleStageBubble(kind, b.column, b.row);
    }
    drawStageBackground();
    // The last two arguments of initPlayerField lie 272 apart in layout 0 and 128 in the others,
    // which is 16 for each of the 17 or 8 columns that parseStageMap admits.
    switch (fieldLayout) {
    case 0:
        initPlayerField(160, 192, 24, 296);
        drawSprite(798, 24, 184);
        drawSprite(798, 168, 184);
        break;
    case 1:
        initPlayerField(160, 192, 96, 224);
        drawSprite(798, 96, 184);
        break;
    case 2:
        initPlayerField(88, 192, 24, 152);
        drawSprite(798, 24, 184);
        drawSprite(2344, 152, 8);
        drawSpriteCentred(2405, 232, 40);
        break;
    default:
        break;
    }
    finishStageScreen(true);
    return 1;
}

void placePuzzleStageBubble(std::int16_t kind, std::int16_t column, std::int16_t row) {
    // Indexed without a check: column and row must already have passed the bounds in
    // parseStageMap. Grid and object are set together so that both describe the same bubble.
    player().grid[column][row] = kind;
    const bool still = kind == CellKind::Still || kind == CellKind::LightStill;
    const std::int16_t state = still ? ObjectState::Still : ObjectState::Idle;
    spawnGridObject(kind, column, row, state, bubbleSprites[kind], 0);
}

void drawStageBackground() {
    sceneSetupHook();
    loadSprite(stageBackground);
    drawSprite(stageBackground, 0, 0);
    freeSprite(stageBackground);
    // Drawn second, so the frame lies over the background.
    loadSprite(stageFrame);
    drawSprite(stageFrame, 0, 0);
    freeSprite(stageFrame);
}

void finishStageScreen(bool stageNumber) {
    drawCreditLabel();
    if (stageNumber && !attractMode) {
        char text[16];
        // The number is padded with blanks to three places: round 7 gives "STAGE  7".
        std::snprintf(text, sizeof text, "STAGE%3d", roundNumber);
        drawText8(128, 4, text);
    }
    createKeepSurface(screenRect);
    saveScreenToKeep();
}
