#include "netplay/transport.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "netplay/session.h"
#include "platform/clock.h"
#include "platform/edition.h"
#include "platform/game_state.h"
#include "platform/input_codes.h"
#include "platform/music.h"
#include "platform/sound.h"
#include "platform/startup.h"

std::int32_t netMessageFlag = 0;
std::int32_t netFrameReady = 0;
std::int32_t netHandshakeOpen = 0;
std::uint8_t sendBuffer[kSendBufferBytes] = {};
std::uint8_t receiveBuffer[RECEIVE_BUFFER_BYTES] = {};

namespace {

struct Received {
    host::DpId from;
    host::DpId to;
    std::vector<std::uint8_t> bytes;
};

std::mutex queueMutex;
std::deque<Received> receivedQueue;
std::thread receiveThread;
std::atomic<bool> stopReceiving{false};
// Messages the receive thread could not queue: the queue was full.
std::atomic<int> overflowedMessages{0};
// A WM_NETMESSAGE is on its way to the main thread and has not been taken yet: the next ones wait
// for it, so the main thread's queue never fills with notices while a peer keeps talking.
std::atomic<bool> noticePosted{false};
// Every message the receive thread takes, repeats that it does not queue included.
std::atomic<std::uint32_t> messagesArrived{0};
std::uint32_t messagesSeen = 0;
// When the peer was last heard, or this machine started to listen.
std::uint32_t heardTick = 0;
std::chrono::steady_clock::time_point heardWall{};

// The frame whose keys the VS loop takes next; the peer's keys are filed from it on.
std::int32_t remoteFrameNeeded = 1;
int peerViolations = 0;

void trace(const char* format, int a, int b = 0) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    logTrace(text);
}

std::uint32_t readWord(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// The words a handshake wait of the VS loop depends on.
bool isHandshakeWord(const std::uint8_t* m, std::size_t size) {
    for (const char* w : {"rnd", "send", "start", "OK", "end"})
        if (netWordIs(m, size, w)) return true;
    return false;
}

// The main thread has not yet looked at a handshake word in the buffer: nothing may replace it.
bool handshakeWordUnread() {
    return netMessageFlag == 1 && isHandshakeWord(receiveBuffer, sizeof receiveBuffer);
}

void keepInReceiveBuffer(const std::uint8_t* data, std::size_t size) {
    const std::size_t n = size < sizeof receiveBuffer ? size : sizeof receiveBuffer;
    std::memcpy(receiveBuffer, data, n);
    std::memset(receiveBuffer + n, 0, sizeof receiveBuffer - n);
}

void receiveNetMessages(host::DirectPlay* dp) {
    for (;;) {
        receiveEvent.wait();
        if (stopReceiving) return;
        bool peerGone = false;
        bool any = false;
        for (;;) {
            std::vector<std::uint8_t> buffer(RECEIVE_BUFFER_BYTES);
            std::uint32_t size = RECEIVE_BUFFER_BYTES;
            host::DpId from = 0, to = 0;
            host::DpResult r = dp->receive(&from, &to, host::DpReceive::DPRECEIVE_ALL, buffer.data(), &size);
            if (r == host::DpResult::DPERR_BUFFERTOOSMALL) {
                // No message of ours is that long: it is taken off DirectPlay's queue, so the ones
                // behind it still arrive, and handed on cut to one byte over the limit, where the
                // checks drop it.
                buffer.resize(size);
                r = dp->receive(&from, &to, host::DpReceive::DPRECEIVE_ALL, buffer.data(), &size);
                if (r != host::DpResult::DP_OK) break;
                size = RECEIVE_BUFFER_BYTES + 1;
            }
            if (r != host::DpResult::DP_OK) break;
            buffer.resize(size);
            ++messagesArrived;
            if (from == host::DPID_SYSMSG && size >= 12 && readWord(buffer.data()) == host::DPSYS_DESTROYPLAYERORGROUP &&
                readWord(buffer.data() + 8) != ownPlayerId)
                peerGone = true;
            {
                std::lock_guard lock(queueMutex);
                // A message the same as the one before it that the game has not read yet tells it
                // nothing new (a pause sends "paused" at every step, a handshake resends its word).
                // A peer that floods faster than the game reads with anything else loses the
                // excess; system messages always get through.
                const bool repeat = !receivedQueue.empty() && receivedQueue.back().from == from &&
                                    receivedQueue.back().to == to && receivedQueue.back().bytes == buffer;
                if (!repeat) {
                    if (receivedQueue.size() < kMaxQueuedMessages || from == host::DPID_SYSMSG)
                        receivedQueue.push_back({from, to, std::move(buffer)});
                    else
                        ++overflowedMessages;
                }
            }
            any = true;
        }
        if (any && mainWindow && !noticePosted.exchange(true)) host::postMessage(mainWindow, WM_NETMESSAGE, 0, 0);
        // The peer's player is gone: this session has nothing more to say.
        if (peerGone) return;
    }
}

void deliverSystemMessage(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return;
    const std::uint32_t type = readWord(data);
    if (type == host::DPSYS_CREATEPLAYERORGROUP && size >= 12) {
        const host::DpId id = readWord(data + 8);
        if (id != ownPlayerId) peerPlayerId = id;
        peerPresent = 1;
        if (!handshakeWordUnread()) netMessageFlag = 0;
    } else if (type == host::DPSYS_DESTROYPLAYERORGROUP && size >= 12) {
        if (readWord(data + 8) == ownPlayerId) return;
        logTrace("player exit");
        peerPlayerId = 0;
        peerPresent = 0;
        closeDirectPlay();
        if (gamePlaying == 1) {
            showFullScreenMessage(kEdition.networkLostText);
            quitApp();
        }
        // Outside a game the waits of the VS loop see that the peer left and end network play.
        netMessageFlag = -1;
    } else if (type == host::DPSYS_SESSIONLOST) {
        quitApp();
    }
}

// A bad message is dropped; a peer that keeps sending them is treated as gone, so network play ends
// the orderly way, and a pause it started ends with it.
void countViolation() {
    if (peerViolations >= PEER_VIOLATION_LIMIT) return;
    logTrace("bad message from peer");
    if (++peerViolations < PEER_VIOLATION_LIMIT) return;
    logTrace("peer cut off");
    paused = 0;
    netMessageFlag = -1;
}

}  // namespace

std::int32_t netMessageSize(const char* word, std::int32_t payloadLength) {
    const std::size_t len = std::strlen(word);
    return payloadLength != 0 ? payloadLength + kNetWordBytes : static_cast<std::int32_t>(len < 7 ? len : 7);
}

bool netWordIs(const std::uint8_t* message, std::size_t size, const char* word) {
    const std::size_t len = std::strlen(word);
    return size >= len && std::memcmp(message, word, len) == 0;
}

void markNetMessageHandled() { std::memcpy(receiveBuffer, "nop", 4); }

void sendNetMessage(const char* word, std::int32_t payloadLength) {
    std::size_t len = std::strlen(word);
    if (len > 7) len = 7;
    std::memset(sendBuffer, 0, kNetWordBytes);
    std::memcpy(sendBuffer, word, len);
    if (payloadLength < 0 || payloadLength > kSendBufferBytes - kNetWordBytes) return;
    const std::int32_t size = netMessageSize(word, payloadLength);
    // The pause started here is over: the peer, which mirrored it quietly, is listened to anew.
    if (std::strcmp(word, "exitpse") == 0) restartPeerSilence();
    if (!directPlay) return;
    for (int attempt = 0; attempt < MAX_SEND_TRIES; ++attempt) {
        const host::DpResult r = directPlay->send(ownPlayerId, peerPlayerId, host::DpSend::DPSEND_GUARANTEED,
                                                  sendBuffer, static_cast<std::uint32_t>(size));
        if (r == host::DpResult::DP_OK) return;
        switch (r) {
        case host::DpResult::DPERR_BUSY: logTrace("busy"); break;
        case host::DpResult::DPERR_INVALIDPARAMS: logTrace("inv param"); break;
        case host::DpResult::DPERR_INVALIDPLAYER: logTrace("inv player"); break;
        case host::DpResult::DPERR_NOTLOGGEDIN: logTrace("not login"); break;
        case host::DpResult::DPERR_SENDTOOBIG: logTrace("Too big"); break;
        default: logTrace("other error"); break;
        }
    }
    logTrace("fail send Mes");
}

int pushMyKey(std::int32_t keyWord, std::int32_t frame) {
    for (int i = 0; i < kKeyRingSlots; ++i) {
        if (my_data[i].free == 0) continue;
        my_data[i].keyWord = keyWord;
        my_data[i].frame = frame;
        my_data[i].free = 0;
        trace("mybuf %d frame %d", i, frame);
        return 1;
    }
    logTrace("my_data overflow");
    return 0;
}

// A key of the peer's player, or its mouse asking for one of the launcher's angles 1 to 61.
bool validInputCode(std::int32_t code) {
    return (code >= InputCode::None && code <= InputCode::Down) ||
           (code >= InputCode::SetAngle + 1 && code <= InputCode::SetAngle + 61);
}

bool peerMessageAcceptable(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > static_cast<std::size_t>(RECEIVE_BUFFER_BYTES)) return false;
    if (netWordIs(data, size, "rnd")) return size == kRndMessageBytes;
    if (!netWordIs(data, size, "data")) return true;
    if (size != kDataMessageBytes) return false;
    const auto keyWord = static_cast<std::int32_t>(readWord(data + kNetWordBytes));
    const std::int32_t frame = keyWord / 256;
    if (frame < remoteFrameNeeded || frame > remoteFrameNeeded + PEER_KEY_WINDOW) return false;
    if (!validInputCode(keyWord & 0xFF)) return false;
    for (const auto& s : KeyBuf)
        if (s.free == 0 && s.frame == frame) return false;
    return true;
}

void readPeerTable(const std::uint8_t* payload, std::int16_t (&table)[256]) {
    for (int i = 0; i < 256; ++i) {
        std::uint16_t v;
        std::memcpy(&v, payload + 2 * i, 2);
        table[i] = static_cast<std::int16_t>(v & 0x7FFF);
    }
}

int peerViolationCount() { return peerViolations; }

int pushRemoteKey(std::int32_t keyWord) {
    for (int i = 0; i < kKeyRingSlots; ++i) {
        if (KeyBuf[i].free == 0) continue;
        KeyBuf[i].keyWord = keyWord;
        KeyBuf[i].frame = keyWord / 256;
        KeyBuf[i].free = 0;
        trace("push %d", keyWord / 256);
        return 1;
    }
    logTrace("push key overflow");
    return 0;
}

namespace {

KeySlot* slotOfFrame(KeySlot* ring, std::int32_t frame) {
    for (int i = 0; i < kKeyRingSlots; ++i)
        if (ring[i].frame == frame) return &ring[i];
    return nullptr;
}

}  // namespace

int takeFrameKeys(std::int32_t frame, std::int32_t& remoteKeyWord, std::int32_t& myKeyWord) {
    trace("req frm %d", frame);
    KeySlot* remote = slotOfFrame(KeyBuf, frame);
    if (!remote) {
        logTrace("not found in KeyBuf");
        return 0;
    }
    // The peer's key stays filed until ours is there too, so no later key can take its slot.
    KeySlot* mine = slotOfFrame(my_data, frame);
    if (!mine) return 0;
    remoteKeyWord = remote->keyWord;
    remote->free = 1;
    myKeyWord = mine->keyWord;
    mine->free = 1;
    if (frame >= remoteFrameNeeded) remoteFrameNeeded = frame + 1;
    return 1;
}

void emptyKeyRings() {
    for (auto* ring : {KeyBuf, my_data})
        for (int i = 0; i < kKeyRingSlots; ++i) ring[i] = KeySlot{1, 0, 0};
    remoteFrameNeeded = 1;
}

void resetNetSession() {
    {
        std::lock_guard lock(queueMutex);
        receivedQueue.clear();
    }
    netMessageFlag = 0;
    netHandshakeOpen = 0;
    noticePosted = false;
    messagesSeen = messagesArrived;
    restartPeerSilence();
    peerViolations = 0;
    overflowedMessages = 0;
    markNetMessageHandled();
}

void startReceiveThread() {
    stopReceiveThread();
    resetNetSession();
    stopReceiving = false;
    receiveThread = std::thread(receiveNetMessages, directPlay.get());
}

void stopReceiveThread() {
    if (!receiveThread.joinable()) return;
    if (receiveThread.get_id() == std::this_thread::get_id()) return;
    stopReceiving = true;
    receiveEvent.set();
    receiveThread.join();
}

void restartPeerSilence() {
    heardTick = getTick();
    heardWall = std::chrono::steady_clock::now();
}

bool peerSilent() {
    const std::uint32_t arrived = messagesArrived;
    if (arrived != messagesSeen) {
        messagesSeen = arrived;
        restartPeerSilence();
        return false;
    }
    if (!directPlay || peerPresent != 1) return false;
    if (tickDiff(getTick(), heardTick) < static_cast<std::int32_t>(PEER_SILENCE_TICKS)) return false;
    const auto wall = std::chrono::steady_clock::now() - heardWall;
    if (wall < std::chrono::milliseconds(PEER_SILENCE_WALL_MS)) return false;
    logTrace("peer silent");
    return true;
}

void handleNetMessages() {
    noticePosted = false;
    for (int n = overflowedMessages.exchange(0); n > 0; --n) countViolation();
    for (;;) {
        Received m;
        {
            std::lock_guard lock(queueMutex);
            // While the main thread has not looked at the last handshake word, the handshake words
            // behind it wait in their order, and so does the news of the peer leaving (a peer
            // answers "end" and leaves at once); everything else goes past them.
            const bool holding = netHandshakeOpen && handshakeWordUnread();
            auto it = receivedQueue.begin();
            while (holding && it != receivedQueue.end() && it->from != host::DPID_SYSMSG &&
                   isHandshakeWord(it->bytes.data(), it->bytes.size()))
                ++it;
            if (it == receivedQueue.end() || (holding && it->from == host::DPID_SYSMSG)) return;
            m = std::move(*it);
            receivedQueue.erase(it);
        }
        deliverNetMessage(m.from, m.to, m.bytes.data(), m.bytes.size());
    }
}

void openHandshake() { netHandshakeOpen = 1; }

void closeHandshake() {
    netHandshakeOpen = 0;
    if (handshakeWordUnread()) {
        markNetMessageHandled();
        netMessageFlag = 0;
    }
}

void deliverNetMessage(host::DpId from, host::DpId to, const std::uint8_t* data, std::size_t size) {
    if (from == host::DPID_SYSMSG) {
        deliverSystemMessage(data, size);
        return;
    }
    // Only the session's other player may talk to us, and only to our own player.
    if (to != ownPlayerId || from == ownPlayerId || (peerPlayerId != 0 && from != peerPlayerId)) return;
    if (peerViolations >= PEER_VIOLATION_LIMIT) return;
    if (!peerMessageAcceptable(data, size)) {
        countViolation();
        return;
    }
    // Outside the handshakes a handshake word is a stale resend: the sender repeats what it still
    // waits an answer for, so dropping it loses nothing.
    if (isHandshakeWord(data, size) && !netHandshakeOpen) return;
    const bool keepBuffer = handshakeWordUnread();
    if (!keepBuffer) {
        keepInReceiveBuffer(data, size);
        netMessageFlag = 1;
    }
    if (netWordIs(data, size, "data")) {
        pushRemoteKey(static_cast<std::int32_t>(readWord(data + kNetWordBytes)));
    } else if (netWordIs(data, size, "send")) {
        logTrace("rcv send");
    } else if (netWordIs(data, size, "conti")) {
        // Both machines decide the continue from the same key words; the peer's word only ends a
        // count-down that runs here. Outside it (a match in play, or the next match's handshake that
        // the word arrives in) it changes nothing.
        if (gamePlaying != 0) return;
        stopMusic(MusicChannel::Cd);
        playSound(Sfx::Confirm);
        roundResult = 4;
        roundOver = 1;
        netFrameReady = 1;
    } else if (netWordIs(data, size, "paused")) {
        if (!keepBuffer) netMessageFlag = 2;
        paused = 1;
    } else if (netWordIs(data, size, "exitpse")) {
        paused = 0;
        if (!keepBuffer) netMessageFlag = 0;
    }
}
