#include "flow/vs_round.h"

#include <cstdio>

#include "flow/flow.h"
#include "flow/game_over.h"
#include "flow/round_events.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/edition.h"
#include "platform/game_state.h"
#include "platform/input.h"
#include "platform/pictures.h"
#include "platform/sound.h"
#include "platform/startup.h"
#include "play/aim.h"
#include "play/cell_kinds.h"
#include "play/colours.h"
#include "play/drawing.h"
#include "play/match.h"
#include "play/objects.h"
#include "play/player.h"
#include "play/stage_map.h"
#include "play/vs_shooter.h"

// The product is formed in 32 bits and narrowed only after the division. Five bubbles become 1 at
// handicap 1, 5 at handicap 3 and 8 at handicap 5.
std::int16_t scaledGarbage(std::int16_t arrived, std::int16_t handicap) {
    return static_cast<std::int16_t>(static_cast<std::int32_t>(arrived) * handicap / 3);
}

namespace {

// Both amounts are added before either is cleared, so each bubble crosses once. The handicap used
// is the receiver's: handicap[0] scales what player 1 sent to player 0.
void transferGarbage(const TwoFieldRules& rules) {
    PlayerRecord& a = players[0];
    PlayerRecord& b = players[1];
    if (rules.vsCpu) {
        a.garbagePending = static_cast<std::int16_t>(a.garbagePending + b.garbageToSend);
        b.garbagePending = static_cast<std::int16_t>(b.garbagePending + a.garbageToSend);
    } else {
        a.garbagePending = static_cast<std::int16_t>(a.garbagePending + scaledGarbage(b.garbageToSend, rules.handicap[0]));
        b.garbagePending = static_cast<std::int16_t>(b.garbagePending + scaledGarbage(a.garbageToSend, rules.handicap[1]));
    }
    a.garbageToSend = 0;
    b.garbageToSend = 0;
}

void endRound(int loser, const TwoFieldRules& rules) {
    playSound(Sfx::FieldLost);
    const std::int32_t now = static_cast<std::int32_t>(getTick());
    PlayerRecord& l = players[loser];
    l.launcherReady = 0;
    // From here on roundStartTick holds the length of the round instead of its start, for the
    // loser here and for the winner below. The time bonus relies on that.
    l.roundStartTick = now - l.roundStartTick;
    // Against the computer the player's own loss ends the round sooner.
    l.missFrame = l.frameCount + (rules.vsCpu && loser == 0 ? 60 : 100);

    currentPlayer = static_cast<std::int16_t>(1 - loser);
    PlayerRecord& w = player();
    w.launcherReady = 0;
    w.roundStartTick = now - w.roundStartTick;
    if (rules.vsCpu) {
        // A round of up to 300 ticks earns the full 50000, since 56000 - 20 * 300 is exactly the
        // cap; 1000 ticks earn 36000.
        const std::int32_t bonus = 56000 - 20 * w.roundStartTick;
        w.timeBonus = bonus > 50000 ? 50000 : bonus;
        if (loser == 0) {
            w.clearFrame = w.frameCount + 60;
            playSound(Sfx::RoundLost);
        } else {
            w.clearFrame = w.frameCount + 100;
        }
    } else {
        w.clearFrame = w.frameCount + 100;
    }
    // This runs while the winner is still the current player; the switch back to the loser has to
    // come after it.
    releaseAllBubbles();
    currentPlayer = static_cast<std::int16_t>(loser);
    roundResult = 1;
    if (rules.vsCpu) players[0].aimGuide = 0;
}

// The input rule of the wait: until a player's first non-zero code, a fire is dropped while its
// cooldown runs and otherwise starts it.
void checkFire(PlayerRecord& p) {
    if (p.inputOpen != 1) return;
    if (p.inputCode == InputCode::Fire) {
        if (p.fireCooldown != 0) {
            p.inputCode = InputCode::None;
        } else {
            p.inputOpen = 0;
            p.fireCooldown = 10;
        }
    }
    if (p.inputCode != InputCode::None) p.inputOpen = 0;
}

}  // namespace

// Garbage crosses before the shooters run, so what a player sends in this frame reaches the other
// in the next. If both players lose in one frame, endRound runs for each and the second one
// stepped is returned.
int stepTwoFields(int first, const TwoFieldRules& rules) {
    transferGarbage(rules);
    int lost = -1;
    for (int k = 0; k < 2; ++k) {
        const int i = k == 0 ? first : 1 - first;
        currentPlayer = static_cast<std::int16_t>(i);
        if (updateVsShooter() == 1) {
            endRound(i, rules);
            lost = i;
        }
        // drawPlayerHud takes no player, so the index is set again whatever the step above left in
        // it.
        currentPlayer = static_cast<std::int16_t>(i);
        drawPlayerHud();
    }
    return lost;
}

bool playTwoFieldRound(const TwoFieldRules& rules, std::int16_t cpuLevel) {
    std::uint32_t deadline = frameDeadline(FRAME_TICKS);
    bool firstFrame = true;
    while (roundOver == 0) {
        ++players[0].frameCount;
        ++players[1].frameCount;
        restoreScreenFromKeep();
        stepTwoFields(0, rules);
        drawVsCentreCharacter(144, rules.vsCpu ? 192 : 184);
        updateVsBubbleObjects();
        if (rules.vsCpu) {
            updateVsCpuRoundEvents();
        } else {
            updateVsRoundEvents();
        }
        flipScreen();
        if (firstFrame) sceneStartHook(0, 0, 1);
        firstFrame = false;

        players[0].inputOpen = 1;
        players[1].inputOpen = 1;
        bool leave = false;
        waitForDeadline(deadline, [&] {
            if (leave || !pollInput(1)) return;
            if (commandCode == Command::ReturnToDemonstration) {
                leave = true;
                return;
            }
            checkFire(players[0]);
            if (!rules.vsCpu) checkFire(players[1]);
        });
        if (leave) return false;
        deadline = frameDeadline(FRAME_TICKS);
        for (auto& p : players) {
            if (p.fireCooldown != 0) --p.fireCooldown;
        }
        updateMouseAim(0);
        if (rules.vsCpu) {
            // The computer decides next frame's input after the wait, from this frame's state.
            currentPlayer = 1;
            players[1].inputCode = updateCpuAim(cpuLevel, roundNumber);
        } else {
            updateMouseAim(1);
        }
    }
    return true;
}

// The grid cell is filled even when no object slot is free; only the object is left out then. The
// kind is also the index into vsBubbleSprites.
void placeVsStageBubble(std::int16_t kind, std::int16_t column, std::int16_t row) {
    PlayerRecord& p = player();
    p.grid[column][row] = kind;
    const std::int16_t state = attractMode ? ObjectState::Idle : ObjectState::Delay;
    const std::int16_t slot = spawnGridObject(kind, column, row, state, vsBubbleSprites[kind], 0);
    if (slot < 0) return;
    // Outside the demonstrations the bubbles appear column after column when the round starts.
    bubbleObjects[slot].counter = static_cast<std::int16_t>(attractMode ? pickRandom(0, 7) : column + 3);
}

int loadTwoFieldMap(const char* subDirectory, int number, bool winMarkers) {
    if (!loadStageMap(subDirectory, number, true)) return 0;
    // Checked before anything is reset, so a refused map leaves the fields and the bubble objects
    // alone.
    if (stageMap.layout != 2) {
        // The two-field geometry is fixed; a map drawn for one field cannot be played here.
        char text[48];
        std::snprintf(text, sizeof text, "Stage map damaged: %s/%03d.map", subDirectory, number);
        logTrace(text);
        showFullScreenMessage(text);
        return 0;
    }
    resetBubbleObjects();
    clearPlayfields();
    copyStageMapColours();
    for (int who = 0; who < 2; ++who) {
        currentPlayer = static_cast<std::int16_t>(who);
        // Both cursors were just set to the table's start, so both fields draw the same colours.
        for (const auto& b : stageMap.bubbles) {
            // The first empty entry ends the list; entries after it are not read.
            if (b.kind == CellKind::Empty) break;
            std::int16_t kind = b.kind;
            if (kind == CellKind::RandomColour) {
                // The first function draws a colour and the second accepts it only when the map
                // allows it. The table starts at 0 for colour 1, hence c - 1.
                kind = redrawColour([] { return pickSharedRandom(CellKind::FirstColour, CellKind::LastColour); },
                                    [](int c) { return stageMap.colourAllowed[c - 1] != 0; });
            }
            placeVsStageBubble(kind, b.column, b.row);
        }
        if (!winMarkers) continue;
        const host::Rect r = spriteRect(696);
        for (int k = 1; k <= players[who].roundsWon; ++k) {
            // The first win has its left edge at 136 for player 0 and at 168 for player 1, the
            // second at 120 and 184. Adding half the picture's size turns that corner into the
            // centre the object is placed by.
            const int x = (who == 0 ? 152 - 16 * k : 152 + 16 * k) + r.width() / 2;
            spawnFreeObject(CellKind::Effect, static_cast<std::int16_t>(x), static_cast<std::int16_t>(4 + r.height() / 2),
                            ObjectState::Blink, 696, 0);
        }
    }
    currentPlayer = 0;
    return 1;
}

int loadTwoFieldStage(const char* subDirectory, int number, bool winMarkers) {
    if (!loadTwoFieldMap(subDirectory, number, winMarkers)) return 0;
    drawStageBackground();
    currentPlayer = 0;
    // Each field is 128 pixels wide with its launcher in the middle: 88 lies halfway between 24
    // and 152. The second field has the same numbers moved right by 144.
    initPlayerField(88, 192, 24, 152);
    currentPlayer = 1;
    initPlayerField(232, 192, 168, 296);
    currentPlayer = 0;
    return 1;
}

// Resets what lasts for the whole mode. roundsWon belongs to a single match and is cleared by
// startVsMatch, so matchesWon can grow from match to match.
void resetVsPlayers() {
    players[0].score = 0;
    players[0].character = 0;
    players[0].matchesWon = 0;
    players[1].score = 0;
    players[1].character = 1;
    players[1].matchesWon = 0;
}

void startVsMatch() {
    gamePlaying = 1;
    continueOffer = 0;
    players[0].roundsWon = 0;
    players[1].roundsWon = 0;
}
