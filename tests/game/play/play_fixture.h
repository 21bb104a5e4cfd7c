// A clean single field for the play engine's tests, drawn from a few lines of text.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/clock.h"
#include "platform/game_state.h"
#include "play/objects.h"
#include "play/play_trace.h"
#include "play/player.h"
#include "play/stage_map.h"

namespace playtest {

// Cell characters: '.' empty, '1'..'9' kinds 1..9, 'P' 10, 'A' 11, 'B' 12, 'M' 14, 'a'..'g' 15..21.
// Row r lists its cells at text positions 2c + (r % 2), so odd rows read shifted by half a cell.
inline int kindOf(char ch) {
    if (ch >= '1' && ch <= '9') return ch - '0';
    switch (ch) {
    case 'P': return 10;
    case 'A': return 11;
    case 'B': return 12;
    case 'M': return 14;
    default: break;
    }
    if (ch >= 'a' && ch <= 'g') return 15 + (ch - 'a');
    return 0;
}

// Sets up player 0 on an empty field of the layout, launcher and walls as the puzzle loader sets them.
inline void resetField(int layout = 0) {
    createFieldRegions();
    resetRandom();
    currentPlayer = 0;
    playMode = 0;
    playLevel = 2;
    attractMode = 0;
    fieldLayout = static_cast<std::int16_t>(layout);
    setFieldBounds();
    resetBubbleObjects();
    clearPlayfields();
    stageMap = StageMap{};
    for (auto& p : players) {
        for (auto& a : p.colourAllowed) a = 1;
        p.score = 0;
        p.character = 0;
    }
    for (auto& a : stageMap.colourAllowed) a = 1;
    switch (layout) {
    case 1: initPlayerField(160, 192, 96, 224); break;
    case 2: initPlayerField(88, 192, 24, 152); break;
    default: initPlayerField(160, 192, 24, 296); break;
    }
}

inline void placeRows(const std::vector<std::string>& rows) {
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const std::string& line = rows[r];
        for (int c = 0; 2 * c + r % 2 < static_cast<int>(line.size()); ++c) {
            const int k = kindOf(line[2 * c + r % 2]);
            if (k) placePuzzleStageBubble(static_cast<std::int16_t>(k), static_cast<std::int16_t>(c), static_cast<std::int16_t>(r));
        }
    }
}

// The current field as the same text, rows 0..12, trailing blanks cut.
inline std::vector<std::string> fieldRows(int lastRow = 12) {
    std::vector<std::string> out;
    const PlayerRecord& p = player();
    for (int r = 0; r <= lastRow; ++r) {
        std::string line(40, ' ');
        for (int c = 0; c < 17; ++c) {
            const int k = p.grid[c][r];
            char ch = '.';
            if (k >= 1 && k <= 9) ch = static_cast<char>('0' + k);
            else if (k == 10) ch = 'P';
            else if (k == 11) ch = 'A';
            else if (k == 12) ch = 'B';
            else if (k == 14) ch = 'M';
            else if (k >= 15 && k <= 21) ch = static_cast<char>('a' + k - 15);
            line[2 * c + r % 2] = ch;
        }
        line.erase(line.find_last_not_of(" .") + 1);
        out.push_back(line);
    }
    while (!out.empty() && out.back().empty()) out.pop_back();
    return out;
}

// Records every picture, text and sound of the play screen while it lives.
struct DrawLog : PlayTrace {
    std::vector<std::tuple<int, int, int>> pictures;  // picture, x, y (centred and top-left alike)
    std::vector<std::string> texts;
    std::vector<int> sounds;
    DrawLog() { playTrace = this; }
    ~DrawLog() override { playTrace = nullptr; }
    void picture(int n, int x, int y) override { pictures.emplace_back(n, x, y); }
    void corner(int n, int x, int y) override { pictures.emplace_back(n, x, y); }
    void text8(int, int, const char* text) override { texts.emplace_back(text); }
    void sound(int n) override { sounds.push_back(n); }
    void clear() {
        pictures.clear();
        texts.clear();
        sounds.clear();
    }
    int count(int soundNumber) const {
        int n = 0;
        for (int s : sounds) n += s == soundNumber;
        return n;
    }
    bool drew(int n) const {
        for (const auto& p : pictures)
            if (std::get<0>(p) == n) return true;
        return false;
    }
};

}  // namespace playtest
