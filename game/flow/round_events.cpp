#include "flow/round_events.h"

#include "flow/flow.h"

#include <cstdio>
#include <cstring>

#include "netplay/session.h"
#include "platform/clock.h"
#include "platform/game_state.h"
#include "platform/input_codes.h"
#include "platform/music.h"
#include "platform/pictures.h"
#include "platform/sound.h"
#include "platform/startup.h"
#include "platform/text.h"
#include "play/cell_kinds.h"
#include "play/objects.h"
#include "play/player.h"

// Slots of the spawned letters, -1 for none: READY uses 0..4, the winner's letters 0..3 and the
// loser's 4..7, and the match texts 0..2.
std::int16_t roundTextObjects[8] = {-1, -1, -1, -1, -1, -1, -1, -1};

namespace {

enum class Mode { Puzzle, Vs, VsCpu };

// The frame at which the all-clear hold of VS CPU was last repeated, so that the computer's held
// texts are stopped once and not again on every repeat.
std::int32_t allClearRepeatFrame = -1;

void freeObject(std::int16_t& slot) {
    if (BubbleObject* o = object(slot)) o->kind = CellKind::Empty;
    slot = -1;
}

// An event word fires when the clock equals it; 0 means no event.
bool at(std::int32_t word, std::int32_t offset, std::int32_t clock) { return word != 0 && clock == word + offset; }

// The start show by player 1's clock: READY drops in, bursts, and the launchers are released.
void startShow() {
    if (attractMode == 1) return;
    const std::int32_t f = players[0].frameCount;
    if (f == 8) {
        playSound(Sfx::Ready);
        for (int i = 0; i < 5; ++i) {
            // Each letter starts 32 higher than the one before and counts 2 more, which at 16 a
            // frame is the same 32, so they line up at one height.
            const std::int16_t slot = spawnFreeObject(CellKind::Effect, 128 + 16 * i, -32 - 32 * i,
                                                      ObjectState::MoveThenRest, readyLetterPictures[i], 1);
            if (BubbleObject* o = object(slot)) {
                o->vy = 16;
                o->counter = static_cast<std::int16_t>(9 + 2 * i);
            }
            roundTextObjects[i] = slot;
        }
    } else if (f == 30) {
        playSound(Sfx::ReadyBurst);
        for (int i = 0; i < 5; ++i) {
            BubbleObject* o = object(roundTextObjects[i]);
            if (!o || o->kind == CellKind::Empty) continue;
            o->state = ObjectState::Falling;
            o->vx = static_cast<std::int16_t>(4 * i - 8);
            o->vy = -8;
            o->ay = 4;
        }
        // Both launchers open on the same frame, and the time starts only now, so the READY show
        // does not count towards the passage time.
        for (PlayerRecord& p : players) {
            p.launcherReady = 1;
            p.roundStartTick = static_cast<std::int32_t>(getTick());
        }
        drawSpriteCentred(792, 160, 120);
    } else if (f >= 31 && f <= 35) {
        drawSpriteCentred(793 + (f - 31), 160, 120);
    }
}

void scheduledSound(PlayerRecord& p, std::int32_t clock) {
    if (at(p.soundFrame, 0, clock)) {
        playSound(p.soundId);
        p.soundFrame = 0;
    }
}

void offerContinue(PlayerRecord& p, std::int32_t clock) {
    logProgress("flow: continue");
    continueOffer = 1;
    gamePlaying = 0;
    playMusic(MusicIndex::Continue, 1);
    p.continueDeadline = clock + CONTINUE_FRAMES;
}

// The "CONTINUE" count-down of the record that made the offer.
void countDown(PlayerRecord& p, std::int32_t clock, Mode mode) {
    if (p.continueDeadline == 0 || p.endFrame != 0) return;
    const std::int32_t left = p.continueDeadline - clock;
    drawText16(96, 80, "CONTINUE");
    drawSpriteCentred(167 + continueDigit(left), 160, 144);
    if (left == 0) {
        roundEndHook(0, 0, 1);
        p.endFrame = clock + 10;
        roundResult = 3;
    }
    if (left % 15 == 14) playSound(Sfx::Tick);

    const bool fire = mode == Mode::Puzzle ? p.inputCode == InputCode::Fire
                                           : (players[0].inputCode == InputCode::Fire ||
                                              players[1].inputCode == InputCode::Fire);
    if (fire) {
        stopMusic(MusicChannel::Cd);
        playSound(Sfx::Confirm);
        roundOver = 1;
        roundResult = 0;
        // A demonstration's continue is only shown: it never spends a credit.
        if (mode != Mode::Vs && attractMode == 0) --credits;
        return;
    }
    const bool skip = players[0].inputCode == InputCode::Continue || players[1].inputCode == InputCode::Continue;
    if (skip && left > 15 && (mode != Mode::Vs || peerPresent == 0)) {
        p.continueDeadline -= 15;
        playSound(Sfx::Tick);
    }
}

// This runs after the count-down, so an endFrame just set to clock + 10 starts the closing in the
// same frame, ten before roundOver.
void endEvents(PlayerRecord& p, std::int32_t clock) {
    if (at(p.endFrame, -10, clock)) sceneEndHook(0, 1);
    if (at(p.endFrame, 0, clock)) roundOver = 1;
}

void drawElapsed(int x, int y, std::int32_t elapsedTicks) {
    char digits[12], text[20];
    formatInt(elapsedTicks / 60, digits);
    std::snprintf(text, sizeof text, "%s SEC:", digits);
    drawText8Centred(x, y, text);
}

void drawBonus(int x, int y, std::int32_t bonus) {
    if (bonus <= 0) {
        drawText8Centred(x, y, "NOTHING");
        return;
    }
    char digits[12], text[20];
    // Stored values are a tenth of what is shown, so a bonus of 36000 reads 360000.
    formatInt(bonus * 10, digits);
    std::snprintf(text, sizeof text, "%s=", digits);
    drawText8Centred(x, y, text);
}

// The winner's letters over p's field and the loser's over the other.
void spawnRoundLetters(const PlayerRecord& p, const PlayerRecord& other) {
    for (int side = 0; side < 2; ++side) {
        const PlayerRecord& r = side == 0 ? p : other;
        for (int j = 0; j < 4; ++j) {
            const std::int16_t slot =
                spawnFreeObject(CellKind::Effect, r.launcherX + 32 * j - 48, -32 - 32 * j, ObjectState::MoveThenRest,
                                (side == 0 ? 724 : 728) + j, 1);
            if (BubbleObject* o = object(slot)) {
                o->vy = 16;
                o->counter = static_cast<std::int16_t>(8 + 2 * j);
            }
            roundTextObjects[4 * side + j] = slot;
        }
    }
}

void spawnRoundWinMarker(int who, int won) {
    const host::Rect r = spriteRect(696);
    const int x = (who == 0 ? 152 - 16 * won : 152 + 16 * won) + r.width() / 2;
    spawnFreeObject(CellKind::Effect, x, 4 + r.height() / 2, ObjectState::Blink, 696, 0);
}

// These are the stages after which runPuzzleMode ends the game as won: the last of the full game,
// or the fifth of the short course.
bool puzzleAllClear() {
    return (attractMode == 0 && roundNumber == 30) || (gameMode == 2 && course == 1 && roundNumber == 5);
}

bool vsCpuAllClear() { return attractMode == 0 && (roundNumber >= 12 || (course == 1 && roundNumber >= 3)); }

}  // namespace

int continueDigit(std::int32_t framesLeft) { return framesLeft / 15 > 0 ? framesLeft / 15 : 0; }

void updatePuzzleRoundEvents() {
    startShow();
    PlayerRecord& p = players[currentPlayer];
    const std::int32_t clock = players[0].frameCount;
    scheduledSound(p, clock);
    const int x = p.launcherX;
    const int ly = p.launcherY;

    if (at(p.clearFrame, -20, clock)) {
        p.mood = Mood::Won;
        spawnFlyInText(p.launcherX, ly - 60, "PASSAGE TIME IS");
        stopMusic(MusicChannel::Cd);
        if (puzzleAllClear()) {
            playMusic(MusicIndex::AllClear, 0);
            spawnText16Centred(160, 64, "CONGRATULATIONS");
            p.endFrame += 50;
            p.shotsToDrop = 100;
        } else {
            playSound(Sfx::StageClear);
        }
        if (p.timeBonus > 0) p.score += p.timeBonus;
    }
    if (at(p.clearFrame, -15, clock) && !(attractMode == 0 && roundNumber == 30)) playCharacterVoice(1);
    if (at(p.clearFrame, 0, clock)) {
        drawText8Centred(x, ly - 60, "PASSAGE TIME IS");
        if (attractMode == 0) {
            drawText8Centred(x, ly - 100, "TIME BONUS IS");
            drawBonus(x, ly - 80, p.timeBonus);
            drawElapsed(x, ly - 40, p.roundStartTick);
        }
        ++p.clearFrame;
    }
    if (at(p.missFrame, -30, clock)) playSound(Sfx::RoundLost);
    if (at(p.missFrame, 0, clock)) {
        if (credits != 0) {
            offerContinue(p, clock);
        } else {
            roundEndHook(0, 0, 1);
            p.endFrame = clock + 10;
            sceneEndHook(0, 1);
        }
    }
    countDown(p, clock, Mode::Puzzle);
    endEvents(p, clock);
}

void updateVsRoundEvents(int first) {
    startShow();
    for (int k = 0; k < 2; ++k) {
        const int who = k == 0 ? first : 1 - first;
        currentPlayer = static_cast<std::int16_t>(who);
        PlayerRecord& p = players[who];
        PlayerRecord& other = players[1 - who];
        const std::int32_t clock = p.frameCount;
        scheduledSound(p, clock);

        if (at(p.clearFrame, -80, clock)) {
            spawnRoundLetters(p, other);
            p.mood = Mood::Won;
            spawnFlyInText(160, p.launcherY - 60, "PASSAGE TIME IS");
            stopMusic(MusicChannel::Cd);
            playSound(Sfx::StageClear);
            ++p.roundsWon;
            spawnRoundWinMarker(who, p.roundsWon);
        }
        if (at(p.clearFrame, -70, clock)) playCharacterVoice(1);
        if (at(p.missFrame, -60, clock)) {
            drawText8Centred(160, p.launcherY - 60, "PASSAGE TIME IS");
            drawElapsed(160, p.launcherY - 40, p.roundStartTick);
            ++p.missFrame;
        }
        if (at(p.clearFrame, -45, clock)) other.missFrame -= 10;
        if (at(p.clearFrame, -40, clock)) {
            if (p.roundsWon >= matchPoint) {
                for (std::int16_t& slot : roundTextObjects) freeObject(slot);
                roundTextObjects[0] = spawnFreeObject(CellKind::Effect, 152, 96, ObjectState::Still, 713, 1);
                roundTextObjects[1] = spawnFreeObject(CellKind::Effect, 208, 96, ObjectState::Still,
                                                      static_cast<std::int16_t>(715 + who), 1);
                roundTextObjects[2] = spawnFreeObject(CellKind::Effect, 160, 128, ObjectState::Still, 714, 1);
                ++p.matchesWon;
            } else {
                p.endFrame = clock + 35;
                roundResult = 1;
            }
        }
        if (at(p.clearFrame, 0, clock)) {
            // A won match always offers the next one, whatever the credits.
            offerContinue(p, clock);
            for (int i = 0; i < 3; ++i) freeObject(roundTextObjects[i]);
        }
        countDown(p, clock, Mode::Vs);
        endEvents(p, clock);
    }
}

void updateVsCpuRoundEvents() {
    startShow();
    for (int who = 0; who < 2; ++who) {
        currentPlayer = static_cast<std::int16_t>(who);
        PlayerRecord& p = players[who];
        PlayerRecord& other = players[1 - who];
        PlayerRecord& human = players[0];
        const std::int32_t clock = p.frameCount;
        scheduledSound(p, clock);

        if (at(p.clearFrame, -80, clock)) {
            spawnRoundLetters(p, other);
            if (who == 0) {
                p.mood = Mood::Won;
                spawnFlyInText(160, p.launcherY - 60, "PASSAGE TIME IS");
                stopMusic(MusicChannel::Cd);
                if (vsCpuAllClear()) {
                    playMusic(MusicIndex::AllClear, 0);
                    spawnText16Centred(160, 64, "CONGRATULATIONS");
                    p.shotsToDrop = 100;
                } else {
                    playSound(Sfx::StageClear);
                }
                if (p.timeBonus > 0) p.score += p.timeBonus;
            } else {
                playSound(Sfx::RoundLost);
            }
        }
        if (at(p.clearFrame, -70, clock) && !vsCpuAllClear()) playCharacterVoice(1);
        if (at(p.missFrame, -60, clock)) {
            if (who == 1) {
                const int ly = human.launcherY;
                drawText8Centred(160, ly - 100, "TIME BONUS IS");
                drawText8Centred(160, ly - 60, "PASSAGE TIME IS");
                drawBonus(160, ly - 80, human.timeBonus);
                drawElapsed(160, ly - 40, human.roundStartTick);
            }
            ++p.missFrame;
        }
        if (at(p.clearFrame, -25, clock)) {
            // While the all-clear music plays this event repeats; the computer's texts stop only once.
            if (!(who == 0 && allClearRepeatFrame == clock)) other.missFrame -= 10;
            allClearRepeatFrame = -1;
            if (who == 0) {
                if (vsCpuAllClear() && isMusicPlaying(0)) {
                    ++p.clearFrame;
                    allClearRepeatFrame = clock + 1;
                }
                p.endFrame = clock + 11;
                roundResult = 1;
            }
        }
        if (at(p.clearFrame, -10, clock)) {
            if (credits != 0) {
                offerContinue(p, clock);
            } else {
                roundEndHook(0, 0, 1);
                p.endFrame = clock + 10;
                roundResult = 3;
            }
        }
        countDown(p, clock, Mode::VsCpu);
        endEvents(p, clock);
    }
}
