// The network VS game: both machines step both fields on the same two key words in the same order,
// the host's player first; each round opens with the host's random table.
#include <cstdio>
#include <cstring>

#include "flow/characters.h"
#include "flow/game_over.h"
#include "flow/mode_start.h"
#include "flow/round_events.h"
#include "flow/vs_mode.h"
#include "flow/vs_round.h"
#include "platform/pause.h"
#include "netplay/session.h"
#include "netplay/transport.h"
#include "netplay/vs_net.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/edition.h"
#include "platform/game_state.h"
#include "platform/input.h"
#include "platform/music.h"
#include "platform/pictures.h"
#include "platform/sound.h"
#include "platform/startup.h"
#include "platform/text.h"
#include "platform/window_proc.h"
#include "play/aim.h"
#include "play/drawing.h"
#include "play/objects.h"
#include "play/player.h"

namespace {

constexpr int HANDSHAKE_RESEND_TICKS = kEdition.handshakeResendTicks;
constexpr std::int32_t HEAD_KEYS = 3;
std::int32_t sendFrame = 0;
std::int32_t myKeyWord = 0;
std::int32_t remoteKeyWord = 0;
std::uint32_t deadline = 0;

enum class Pass { Nothing, Message, Leave };

bool hostTableAndStart();
bool joinerTableAndStart();
bool endExchange();

void showOtherPlayerLeft() { showFullScreenMessage("Other player exit the session"); }

bool pastDeadline() { return tickDiff(getTick(), deadline) > 0; }

void busyWaitFrame() {
    const std::uint32_t start = getTick();
    while (!tickReached(getTick(), start + FRAME_TICKS)) sleepUntilTick(start + FRAME_TICKS);
}

// The poll of this machine's input: the peer's record is never written by it, so a key of the local
// keyboard's second set reaches neither field nor the round events.
std::int32_t pollLocalInput(int mode) {
    const std::int16_t peerCode = players[1].inputCode;
    const std::int32_t seen = pollInput(mode);
    players[1].inputCode = peerCode;
    return seen;
}

// The input codes of the frame being stepped, as both machines hold them in their key rings.
void applyFrameKeys() {
    players[0].inputCode = static_cast<std::int16_t>(myKeyWord & 0xFF);
    players[1].inputCode = static_cast<std::int16_t>(remoteKeyWord & 0xFF);
}

void countDownCooldowns() {
    for (auto& p : players)
        if (p.fireCooldown != 0) --p.fireCooldown;
}

// The peer left, or said nothing for so long while we wait for it that it counts as gone.
bool peerGone() {
    if (netMessageFlag != -1 && !peerSilent()) return false;
    showOtherPlayerLeft();
    return true;
}

// The pause that mirrors the peer's; false when Return to Demonstration was chosen in it.
bool mirrorPeersPause() {
    commandCode = 0;
    PauseLoop(0);
    return commandCode != Command::ReturnToDemonstration;
}

// The standard checks of every handshake wait; Message leaves the word in `receiveBuffer` to look at.
Pass standardChecks() {
    handleNetMessages();
    if (netMessageFlag == 1) {
        netMessageFlag = 0;
        return Pass::Message;
    }
    if (peerGone()) return Pass::Leave;
    if (netMessageFlag == 2) {
        if (!mirrorPeersPause()) return Pass::Leave;
        if (netMessageFlag == 2) netMessageFlag = 0;
        if (peerGone()) return Pass::Leave;
    }
    if (pollLocalInput(0) && commandCode == Command::ReturnToDemonstration) return Pass::Leave;
    return Pass::Nothing;
}

bool receivedWord(const char* word) { return netWordIs(receiveBuffer, sizeof receiveBuffer, word); }

void sendTable() {
    std::memcpy(sendBuffer + kNetWordBytes, rndtable, sizeof rndtable);
    sendNetMessage("rnd", sizeof rndtable);
}

// The poll of a frame: Return to Demonstration leaves; the local player's fire obeys its cooldown.
bool pollOwnInput() {
    players[0].inputOpen = 1;
    players[1].inputOpen = 1;
    if (pollLocalInput(1)) {
        if (commandCode == Command::ReturnToDemonstration) return false;
        PlayerRecord& p = players[0];
        if (p.inputOpen == 1) {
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
    }
    updateMouseAim(0);
    return true;
}

void sendOwnKey() {
    const std::int32_t keyWord = sendFrame * 256 + (players[0].inputCode & 0xFF);
    std::memcpy(sendBuffer + kNetWordBytes, &keyWord, 4);
    if (pushMyKey(keyWord, sendFrame)) {
        sendNetMessage("data", 4);
        ++sendFrame;
    }
}

// Waits for both keys of `frame`; false when network play must end.
bool waitForKeys(std::int32_t frame, bool head) {
    netFrameReady = 0;
    restartPeerSilence();
    while (netFrameReady == 0) {
        if (head) {
            if (!pollOwnInput()) return false;
            if (sendFrame <= HEAD_KEYS) sendOwnKey();
        }
        handleNetMessages();
        if (peerGone()) return false;
        while (!head && paused == 1) {
            if (!mirrorPeersPause() || peerGone()) return false;
        }
        if (netFrameReady) break;
        if (takeFrameKeys(frame, remoteKeyWord, myKeyWord)) {
            netFrameReady = 1;
        } else {
            busyWaitFrame();
            deadline = getTick() + FRAME_TICKS;
            countDownCooldowns();
        }
        // Return to Demonstration chosen in a pause begun here, during the wait.
        if (pollLocalInput(0) && commandCode == Command::ReturnToDemonstration) return false;
    }
    return true;
}

}  // namespace

bool hostRoundHandshake() {
    openHandshake();
    const bool ok = hostTableAndStart();
    closeHandshake();
    return ok;
}

bool joinerRoundHandshake() {
    // A table that came before this wait (a stray one during play) is not this round's: the host
    // sends its own again until it is answered.
    handleNetMessages();
    openHandshake();
    const bool ok = joinerTableAndStart();
    closeHandshake();
    return ok;
}

namespace {

bool hostTableAndStart() {
    restartPeerSilence();
    deadline = getTick() + HANDSHAKE_RESEND_TICKS;
    sendTable();
    for (;;) {
        const Pass pass = standardChecks();
        if (pass == Pass::Leave) return false;
        if (pass == Pass::Message) {
            const bool sent = receivedWord("send");
            markNetMessageHandled();
            if (sent) break;
            sendTable();
        }
        if (pastDeadline()) {
            deadline = getTick() + HANDSHAKE_RESEND_TICKS;
            sendTable();
        }
    }
    // The joiner's keys of the new round come only after our "start", so the rings are emptied now.
    emptyKeyRings();
    deadline = getTick() + FRAME_TICKS;
    sendNetMessage("start", 0);
    for (;;) {
        const Pass pass = standardChecks();
        if (pass == Pass::Leave) return false;
        if (pass == Pass::Message) {
            const bool ok = receivedWord("OK");
            markNetMessageHandled();
            if (ok) return true;
            sendNetMessage("start", 0);
        }
        if (pastDeadline()) {
            deadline = getTick() + HANDSHAKE_RESEND_TICKS;
            sendNetMessage("start", 0);
        }
    }
}

bool joinerTableAndStart() {
    restartPeerSilence();
    for (;;) {
        const Pass pass = standardChecks();
        if (pass == Pass::Leave) return false;
        if (pass != Pass::Message) continue;
        if (receivedWord("rnd")) {
            markNetMessageHandled();
            readPeerTable(receiveBuffer + kNetWordBytes, rndtable);
            sendNetMessage("send", 0);
            break;
        }
        markNetMessageHandled();
        sendNetMessage("start", 0);
    }
    for (;;) {
        const Pass pass = standardChecks();
        if (pass == Pass::Leave) return false;
        // A host that still waits for "send" sends its table again: the one taken before was a stray
        // that came during the host's play, so this one replaces it and is answered.
        if (pass == Pass::Message && receivedWord("rnd")) {
            markNetMessageHandled();
            readPeerTable(receiveBuffer + kNetWordBytes, rndtable);
            sendNetMessage("send", 0);
            continue;
        }
        if (pass == Pass::Message && receivedWord("start")) {
            markNetMessageHandled();
            // The host's keys of the new round come only after our "OK".
            emptyKeyRings();
            sendNetMessage("OK", 0);
            return true;
        }
    }
}

// A digest of everything of one player that the lockstep keeps equal on both machines: the field and
// the objects in its cells, scores and wins, the shot, the colours and the table's cursors, garbage,
// the ceiling and the round's event frames. Local things (cooldown, aim guide, ticks) stay out.
std::uint32_t lockstepDigest(const PlayerRecord& p) {
    std::uint32_t h = 2166136261u;
    auto mix = [&h](std::int32_t v) {
        for (int i = 0; i < 4; ++i) h = (h ^ ((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF)) * 16777619u;
    };
    for (int c = 0; c < 20; ++c) {
        for (int r = 0; r < 20; ++r) {
            mix(p.grid[c][r]);
            const std::int16_t slot = p.gridObject[c][r];
            // An empty cell's object entry is left over from earlier use and means nothing.
            const bool held = p.grid[c][r] != 0 && slot >= 0 && slot < MAX_BUBBLE_OBJECTS;
            mix(held ? bubbleObjects[slot].kind : -1);
            mix(held ? bubbleObjects[slot].col * 64 + bubbleObjects[slot].row : -1);
        }
    }
    // Each machine shows its own field on the left, so the shot is taken from its own launcher.
    const std::int32_t shotX = p.shotX - p.launcherX * 256;
    for (std::int32_t v : {p.score, p.frameCount, p.lastShotFrame, shotX, p.shotY, p.shotVX, p.shotVY,
                           p.launcherReady, p.clearFrame, p.missFrame, p.continueDeadline, p.endFrame})
        mix(v);
    for (std::int16_t v : {p.currentColour, p.nextColour, p.lastChosenColour, p.angle, p.shotsFired, p.landCol,
                           p.landRow, p.inputCode, p.ceilingDrop, p.shotsToDrop, p.roundsWon, p.matchesWon,
                           p.garbagePending, p.garbageToSend, p.attackToggle, p.rndUpIndex, p.rndDownIndex})
        mix(v);
    for (const auto& g : p.garbageSlots) {
        mix(g.row);
        mix(g.kind);
    }
    return h;
}

// One round's frames; false when network play must end.
bool playNetRound(const TwoFieldRules& rules) {
    for (;;) {
        ++players[0].frameCount;
        ++players[1].frameCount;
        const std::int32_t f = players[0].frameCount;
        restoreScreenFromKeep();
        applyFrameKeys();
        stepTwoFields(isHost ? 0 : 1, rules);
        if (!pollOwnInput()) return false;
        sendOwnKey();
        drawVsCentreCharacter(144, 184);
        updateVsBubbleObjects();
        // The round events (the continue among them) read this frame's key words, not the poll.
        applyFrameKeys();
        updateVsRoundEvents(isHost ? 0 : 1);
        {
            char text[80];
            std::snprintf(text, sizeof text, "net: round %d frame %d fields %08x %08x", static_cast<int>(roundNumber),
                          static_cast<int>(f), lockstepDigest(players[0]), lockstepDigest(players[1]));
            logTrace(text);
        }
        flipScreen();
        while (!tickReached(getTick(), deadline)) sleepUntilTick(deadline);
        deadline = getTick() + FRAME_TICKS;
        countDownCooldowns();
        if (roundOver != 0) return true;
        if (!waitForKeys(f + 1, false)) return false;
        if (roundOver != 0) return true;
    }
}

}  // namespace

bool playNetRoundFrames(const TwoFieldRules& rules) {
    deadline = getTick() + FRAME_TICKS;
    roundOver = 0;
    playMusic(MusicIndex::VsMatch, 1);
    sendFrame = 1;
    return waitForKeys(1, true) && playNetRound(rules);
}

namespace {

bool endHandshake() {
    openHandshake();
    const bool ok = endExchange();
    closeHandshake();
    return ok;
}

bool endExchange() {
    restartPeerSilence();
    if (isHost) sendNetMessage("end", 0);
    deadline = getTick() + HANDSHAKE_RESEND_TICKS;
    for (;;) {
        const Pass pass = standardChecks();
        if (pass == Pass::Leave) return false;
        if (pass == Pass::Message) {
            if (receivedWord("end")) {
                markNetMessageHandled();
                sendNetMessage("end", 0);
                return true;
            }
            logTrace("not OK");
            sendNetMessage("end", 0);
        }
        if (pastDeadline()) {
            deadline = getTick() + HANDSHAKE_RESEND_TICKS;
            sendNetMessage("end", 0);
        }
    }
}

void drawWaitingFrame() {
    restoreScreenFromKeep();
    ++players[0].frameCount;
    drawVsCentreCharacter(144, 96);
    flipScreen();
}

// Until the peer is there; false when network play must end.
bool waitForPeer() {
    if (isHost) {
        for (;;) {
            handleNetMessages();
            if (netMessageFlag == -1) {
                showOtherPlayerLeft();
                return false;
            }
            // The peer's player may have been created while the pictures were loading.
            if (peerPresent == 1) return true;
            drawWaitingFrame();
            do {
                if (pollLocalInput(0) && commandCode == Command::ReturnToDemonstration) return false;
                sleepUntilTick(deadline);  // input and the network's news end the sleep early
            } while (!tickReached(getTick(), deadline));
            deadline = getTick() + FRAME_TICKS;
        }
    }
    drawWaitingFrame();
    if (!directPlay) return false;
    const auto r = directPlay->enumPlayers(nullptr,
                                           [](host::DpId id, std::uint32_t, const host::DpName&, std::uint32_t) {
                                               if (id == 0) return false;
                                               if (id == ownPlayerId) return true;
                                               peerPlayerId = id;
                                               return false;
                                           },
                                           0);
    if (r != host::DpResult::DP_OK || peerPlayerId == 0) {
        showFullScreenMessage("faild to find other player.");
        return false;
    }
    peerPresent = 1;
    return true;
}

void exitNetPlay() {
    logTrace("net: session closed");
    stopCd();
    closeNetSession();
    releaseKeepSurface();
    for (const auto& r : kVsPictures) freeSprites(r[0], r[1]);
    freeCharacterAssets(1);
}

}  // namespace

void vs_net() {
    gamePlaying = 1;
    continueOffer = 0;
    playSound(Sfx::Start);
    showNowLoading();
    for (const auto& r : kVsPictures) loadSprites(r[0], r[1]);
    loadCharacterAssets(1);
    finishLoading();
    loadSprite(2355);
    tileSprite(2355);
    freeSprite(2355);
    drawText8Centred(160, 80, "NETWORK PLAY");
    drawText8Centred(160, 160, "PLEASE WAIT");
    createKeepSurface(screenRect);
    saveScreenToKeep();
    players[0].mood = Mood::Normal;
    players[1].mood = Mood::Normal;
    players[0].frameCount = 0;
    playMusic(MusicIndex::NetWaiting, 1);
    showGameFileMenu();
    deadline = getTick() + FRAME_TICKS;
    if (!waitForPeer()) {
        exitNetPlay();
        return;
    }
    logTrace(isHost ? "net: host" : "net: joiner");
    roundNumber = 0;
    playMode = 2;
    course = 2;
    matchPoint = 2;
    playLevel = 2;
    resetVsPlayers();
    // No message carries the handicaps, so both machines play at the even handicap to stay equal.
    const TwoFieldRules rules{false, {3, 3}};

    for (;;) {
        startVsMatch();
        for (;;) {
            ++roundNumber;
            fillRndtable();
            if (!(isHost ? hostRoundHandshake() : joinerRoundHandshake()) || !loadVsStage()) {
                exitNetPlay();
                return;
            }
            if (!playNetRoundFrames(rules)) {
                exitNetPlay();
                return;
            }
            if (roundResult != 1) break;
        }
        if (roundResult == 0) {
            logTrace("Conti Game");
            sendNetMessage("conti", 0);
            continue;
        }
        if (roundResult == 4) {
            logTrace("Conti from other ");
            continue;
        }
        if (roundResult == 5) {
            logTrace("exit player on vs_net");
            break;
        }
        playGameOverScene();
        if (endHandshake()) logTrace("net: end handshake done");
        break;
    }
    exitNetPlay();
}
