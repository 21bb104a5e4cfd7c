// The network receive path: every message a peer can send, through the checks of peer input, as the
// main thread takes it, on to the fields it changes. The input is a run of messages, each a control byte (bit 0: a handshake
// wait is open; bits 1-2: sent by the peer to us, by a stranger, by our own id, by the peer to
// another player), a 16-bit length and the bytes. A table the joiner takes is drawn from, and every
// frame both keys are there for is stepped on two fields, as the network VS loop does.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "flow/vs_round.h"
#include "fuzz_support.h"
#include "netplay/session.h"
#include "netplay/transport.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/game_state.h"
#include "platform/startup.h"
#include "play/objects.h"
#include "play/player.h"
#include "play/vs_shooter.h"

namespace {
constexpr host::DpId kOwn = 0x1000, kPeer = 0x2000, kStranger = 0x3000;
constexpr int kMaxFrames = 48;

// A two-field map: five colours, four rows of random allowed colours.
std::vector<std::uint8_t> vsMap() {
    std::vector<std::uint8_t> b(920, 0);
    auto i16 = [&](std::size_t at, int v) {
        b[at] = static_cast<std::uint8_t>(v & 0xFF);
        b[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
    };
    i16(0, 2);
    for (int c = 1; c <= 5; ++c) b[8 + 4 * (c - 1)] = 1;
    int n = 0;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c <= 7 - r % 2; ++c, ++n) i16(80 + 6 * n, 13), i16(82 + 6 * n, c), i16(84 + 6 * n, r);
    }
    return b;
}

void startRound() {
    playMode = 2;
    playLevel = 2;
    roundOver = roundResult = 0;
    paused = 0;
    resetNetSession();
    emptyKeyRings();
    loadTwoFieldMap("VS", 1, false);
    for (int p = 0; p < 2; ++p) {
        currentPlayer = static_cast<std::int16_t>(p);
        initPlayerField(p ? 232 : 88, 192, p ? 168 : 24, p ? 296 : 152);
        players[p].frameCount = 0;
    }
    currentPlayer = 0;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUp();
    programDir = fuzz::bin();
    std::filesystem::create_directories(fuzz::bin() + "/VS");
    const auto map = vsMap();
    fuzz::writeFile(fuzz::bin() + "/VS/001.map", map.data(), map.size());
    if (initDirectDraw(0) != 1) return 1;
    createFieldRegions();
    soundOn = musicOn = 0;
    gamePlaying = 0;  // a peer that leaves ends the waits, not the program
    ownPlayerId = kOwn;
    peerPlayerId = kPeer;
    peerPresent = 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    startRound();
    const TwoFieldRules rules{false, {3, 3}};
    std::int32_t frame = 1;
    while (size >= 3) {
        const std::uint8_t control = data[0];
        std::size_t length = data[1] | data[2] << 8;
        data += 3, size -= 3;
        if (length > size) length = size;
        netHandshakeOpen = control & 1;
        static constexpr host::DpId kFrom[4] = {kPeer, kStranger, kOwn, kPeer};
        const int who = control >> 1 & 3;
        deliverNetMessage(kFrom[who], who == 3 ? kStranger : kOwn, data, length);
        data += length, size -= length;

        if (netMessageFlag == -1) break;  // the peer is cut off: network play ends
        if (netMessageFlag == 1) {
            netMessageFlag = 0;
            if (netWordIs(receiveBuffer, sizeof receiveBuffer, "rnd")) {
                readPeerTable(receiveBuffer + kNetWordBytes, rndtable);
                for (int p = 0; p < 2; ++p) {
                    currentPlayer = static_cast<std::int16_t>(p);
                    players[p].garbagePending = 7;
                    placePendingGarbage();
                }
                currentPlayer = 0;
            }
            markNetMessageHandled();
        }
        // Our own key for the frame is always there; the peer's decides whether the frame steps.
        pushMyKey(frame * 256, frame);
        std::int32_t remoteKeyWord = 0, myKeyWord = 0;
        while (frame <= kMaxFrames && roundOver == 0 && takeFrameKeys(frame, remoteKeyWord, myKeyWord)) {
            ++players[0].frameCount;
            ++players[1].frameCount;
            players[0].inputCode = static_cast<std::int16_t>(myKeyWord & 0xFF);
            players[1].inputCode = static_cast<std::int16_t>(remoteKeyWord & 0xFF);
            stepTwoFields(0, rules);
            updateVsBubbleObjects();
            ++frame;
            pushMyKey(frame * 256, frame);
        }
    }
    releaseKeepSurface();
    resetBubbleObjects();
    return 0;
}
