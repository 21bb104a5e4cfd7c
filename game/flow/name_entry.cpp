#include "flow/name_entry.h"

#include "flow/flow.h"

#include <cstdio>
#include <cstring>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/edition.h"
#include "platform/game_state.h"
#include "platform/input.h"
#include "platform/music.h"
#include "platform/pictures.h"
#include "platform/startup.h"
#include "platform/text.h"
#include "platform/window_proc.h"
#include "play/player.h"

namespace {

constexpr const char* rankSuffixes[5] = {"ST", "ND", "RD", "TH", "TH"};
constexpr int vsCpuPortraits[16] = {2389, 2390, 2397, 2394, 2393, 2396, 2392, 2399,
                                    2400, 2395, 2391, 2402, 2403, 2398, 2401, 2390};
constexpr int kEntryTicks = 3600;  // 60 seconds of 60 ticks, in every edition

// What differs between the two tables' screens.
struct RankingLayout {
    // This points at the table inside options, so the insertion and the picked letters change the
    // stored records themselves.
    RankEntry (*table)[5];
    const char* heading;
    bool vsCpu;
    int rankX, suffixX, roundX, rX, scoreX, nameX;
    const char* scoreFormat;
};

// Draws at most three characters of a stored name: a hand-edited file may lack the zero byte.
void drawName(int x, int y, const char* name) {
    char text[4];
    std::memcpy(text, name, 3);
    text[3] = 0;
    drawText16(x, y, text);
}

void drawRankingTable(const RankingLayout& l) {
    loadSprite(10);
    loadSprite(8);
    tileSprite(8);
    freeSprite(8);
    drawText8(48, 8, "RANKING");
    drawText8(208, 8, l.heading);
    for (int k = 0; k < 5; ++k) {
        const RankEntry& e = (*l.table)[k];
        const int y = 40 * k + 32;
        char text[24];
        std::snprintf(text, sizeof text, "%1d", k + 1);
        drawText16(l.rankX, y, text);
        drawText8(l.suffixX, y + 16, rankSuffixes[k]);
        int round = e.round;
        if (l.vsCpu) {
            // Rounds outside the portrait table show none.
            if (round >= 0 && round <= 15) drawSprite(vsCpuPortraits[round], 112, y);
            // The portrait is chosen from the stored round before this step, so round 14 shows
            // portrait 14 but the number 2.
            if (round >= 13) round -= 12;
        }
        if (e.round == 0) {
            drawText16(l.roundX, y, "ALL");
        } else {
            std::snprintf(text, sizeof text, "%2d", round);
            drawText16(l.roundX, y, text);
            drawText8(l.rX, y + 16, "R");
        }
        char digits[12];
        formatInt(e.score, digits);
        // The format adds a final 0, so a stored score of 1234 is shown as 12340.
        std::snprintf(text, sizeof text, l.scoreFormat, digits);
        drawText8(l.scoreX, y + 16, text);
        drawName(l.nameX, y, e.name);
    }
}

void runNameEntry(const RankingLayout& l) {
    continueOffer = 0;
    const int pos = insertRankEntry(*l.table, players[0].score, roundNumber);
    // A score below the fifth place leaves before anything is loaded or drawn, so there is nothing
    // to release.
    if (pos < 0) return;
    logProgress("flow: name entry %d", pos);
    if (l.vsCpu) loadSprites(2389, 2403);
    drawRankingTable(l);
    createKeepSurface(screenRect);
    // The kept picture holds the table with the new name still blank; each frame restores it and
    // draws the time, name and cursor afresh.
    saveScreenToKeep();
    sceneSetupHook();
    flipScreen();
    sceneStartHook(0, 0, 1);
    playMusic(MusicIndex::NameEntry, 1);
    menuGameStart = 0;
    menuNetwork = 0;
    menuReturnToDemo = 0;
    updateFileMenuItems();

    const std::uint32_t countdown = getTick() + kEntryTicks;
    std::uint32_t deadline = frameDeadline(FRAME_TICKS);
    NameEntryState s;
    s.name = (*l.table)[pos].name;
    bool done = false;
    const int y = 40 * pos + 32;
    while (!done) {
        restoreScreenFromKeep();
        // Whole seconds are used, so the entry starts at 60 and ends once fewer than 60 ticks are
        // left, because 59 / 60 is 0. Letters not yet confirmed then stay blank.
        std::int32_t seconds = tickDiff(countdown, getTick()) / 60;
        if (seconds <= 0 || seconds > 100) {
            seconds = 0;
            done = true;
        }
        char text[8];
        std::snprintf(text, sizeof text, "%2d", static_cast<int>(seconds));
        drawText8(272, 8, text);
        drawName(l.nameX, y, s.name);
        if (s.letter < 3) {
            drawSprite(10, l.nameX + 16 * s.letter, 40 * pos + 60);
            const char picked[2] = {nameAlphabet[s.pick], 0};
            drawText16(l.nameX + 16 * s.letter, y, picked);
        } else {
            done = true;
        }
        flipScreen();
        // A new frame allows one more step of the pick, however many polls fall into its wait.
        s.oneStep = true;
        waitForDeadline(deadline, [&] {
            const bool reported = pollInput(1) != 0;
            nameEntryPoll(s, reported, commandCode);
        });
        deadline = frameDeadline(3 * FRAME_TICKS);
    }
    releaseKeepSurface();
    sceneEndHook(0, 1);
    roundEndHook(0, 0, 1);
    freeSprite(10);
    if (l.vsCpu) freeSprites(2389, 2403);
}

}  // namespace

// With scores 900, 700, 700, 500, 300 a new 700 passes the 500 and both 700s and returns 1; the
// 300 is dropped.
int insertRankEntry(RankEntry (&table)[5], std::int32_t score, std::int16_t round) {
    // The new record starts in the fifth place, so a score equal to the fifth enters there.
    if (table[4].score > score) return -1;
    RankEntry fresh{};
    fresh.score = score;
    std::memcpy(fresh.name, "   ", 4);
    fresh.round = round;
    table[4] = fresh;
    int pos = 4;
    // It passes every record with an equal or lower score and stops at the first higher one, so a
    // hand-edited unsorted table never gets the record twice.
    for (int k = 3; k >= 0; --k) {
        if (table[k].score > score) break;
        table[k + 1] = table[k];
        table[k] = fresh;
        pos = k;
    }
    return pos;
}

void nameEntryPoll(NameEntryState& s, bool reported, std::int16_t command) {
    if (!reported) {
        s.held = false;
        return;
    }
    if (s.held) return;
    if (command == Command::Fire) {
        const char c = nameAlphabet[s.pick];
        if (c == '<') {
            if (s.letter > 0) --s.letter;
            // After '>' the index stands past the name: the blank only ever goes into its three letters.
            if (s.letter < 3) s.name[s.letter] = ' ';
            s.pick = NAME_PICK_START;
        } else if (c == '>') {
            s.letter = 5;
        } else if (s.letter < 3) {
            s.name[s.letter] = c;
            ++s.letter;
            s.pick = NAME_PICK_START;
        }
        s.held = true;
    } else if ((command == Command::Left || command == Command::Up) && s.oneStep) {
        --s.pick;
        s.oneStep = false;
    } else if ((command == Command::Right || command == Command::Down) && s.oneStep) {
        ++s.pick;
        s.oneStep = false;
    }
    if (s.pick < 0) s.pick = NAME_PICK_LAST;
    if (s.pick > NAME_PICK_LAST) s.pick = 0;
}

void enterPuzzleRankingName() {
    runNameEntry({&options.bestPuzzle, "PUZZLE", false, 32, 48, 72, 104, 128, 240, "%9s0="});
}

void enterVsCpuRankingName() {
    runNameEntry({&options.bestVsCpu, "VS CPU", true, 24, 40, 64, 96, 144, 248, "%8s0="});
}
