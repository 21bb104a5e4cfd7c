// The network protocol: application messages to the peer, the receive thread and its hand-off to the
// main thread, and the two key rings.
#pragma once
#include <cstddef>
#include <cstdint>

#include "host/dplay.h"
#include "host/window.h"

inline constexpr int RECEIVE_BUFFER_BYTES = 544;
inline constexpr int kSendBufferBytes = 520;
inline constexpr int MAX_SEND_TRIES = 10;
inline constexpr int kNetWordBytes = 8;
inline constexpr int kRndMessageBytes = kNetWordBytes + 512;
inline constexpr int kDataMessageBytes = kNetWordBytes + 4;
// A peer's key may be for the next frame the VS loop needs or up to this many frames after it.
inline constexpr std::int32_t PEER_KEY_WINDOW = 8;
// Bad messages after which the peer is taken as gone.
inline constexpr int PEER_VIOLATION_LIMIT = 32;
// Received messages waiting for the main thread; more than a playing peer ever has unread.
inline constexpr std::size_t kMaxQueuedMessages = 1024;
// A connected peer from which nothing at all arrives for 30 s while this machine waits for it has
// gone: 30 s of the game's clock (ticks of 16 ms), and at least PEER_SILENCE_WALL_MS of the wall's,
// which the game's clock runs ahead of in a run on the virtual clock.
inline constexpr std::uint32_t PEER_SILENCE_TICKS = 30000 / 16;
inline constexpr std::int64_t PEER_SILENCE_WALL_MS = 5000;
// Posted to the main window when the receive thread has queued something.
inline constexpr std::uint32_t WM_NETMESSAGE = host::WM_USER + 0x100;

// 1 a message arrived, 2 the peer paused, -1 the peer left, 0 handled.
extern std::int32_t netMessageFlag;
extern std::int32_t netFrameReady;
// 1 while the VS loop waits in a handshake; handshake words are only taken then.
extern std::int32_t netHandshakeOpen;
extern std::uint8_t sendBuffer[kSendBufferBytes];
extern std::uint8_t receiveBuffer[RECEIVE_BUFFER_BYTES];

// Sends one message to the peer; a payload is already in `sendBuffer` from offset 8.
void sendNetMessage(const char* word, std::int32_t payloadLength);
// Bytes on the wire: the word alone without a payload, else the 8-byte word field and the payload.
std::int32_t netMessageSize(const char* word, std::int32_t payloadLength);
// A received message is `word` when it starts with the word's characters.
bool netWordIs(const std::uint8_t* message, std::size_t size, const char* word);
// Overwrites the word in `receiveBuffer` with "nop": the main thread has handled it.
void markNetMessageHandled();

// The checks on everything the peer sends, before any byte of it is used: false for a message over
// RECEIVE_BUFFER_BYTES, a "rnd" or "data" of any other size than its own, an input code no player
// can make, a key for a frame outside [next frame needed, next + PEER_KEY_WINDOW] or a second key
// for a frame already filed. Other words pass: the handshakes answer them.
bool peerMessageAcceptable(const std::uint8_t* data, std::size_t size);
// The input codes a key word may carry: none, fire and the four directions, the mouse's angles.
bool validInputCode(std::int32_t code);
// Copies the 256 entries of a "rnd" payload into `table`, each masked to 0..32767.
void readPeerTable(const std::uint8_t* payload, std::int16_t (&table)[256]);
// Bad messages of this session so far; at PEER_VIOLATION_LIMIT the peer is cut off: nothing more
// of it is taken and the waits see `netMessageFlag` -1, as when the peer leaves.
int peerViolationCount();

int pushMyKey(std::int32_t keyWord, std::int32_t frame);
// Files one key word of the peer; 0 when the ring is full.
int pushRemoteKey(std::int32_t keyWord);
// Both keys of a frame, taken together; 0 (and both rings as they were) when either is missing.
int takeFrameKeys(std::int32_t frame, std::int32_t& remoteKeyWord, std::int32_t& myKeyWord);
// Marks every slot of both rings free, frame 0, key word 0; the next frame needed is 1 again.
void emptyKeyRings();

// The receive thread: waits on `receiveEvent`, takes every waiting message and queues it for the
// main thread. It never touches the game's state.
void startReceiveThread();
// A new session starts with nothing of the last one: no queued message, flags clear, no bad
// message counted (the receive thread's start does this).
void resetNetSession();
// Ends the receive thread (when it runs) and waits for it.
void stopReceiveThread();
// Main thread: applies what the receive thread queued, in order.
void handleNetMessages();
// This machine starts to wait for the peer, or comes back from a time it did not listen (its own
// pause): the silence counts from now, or from the peer's next message.
void restartPeerSilence();
// True while the session's peer is there and nothing came from it for the time above.
bool peerSilent();
// The VS loop's handshake waits begin and end; an unread handshake word is forgotten at the end.
void openHandshake();
void closeHandshake();
// Main thread: applies one received message (the receive side of the protocol).
void deliverNetMessage(host::DpId from, host::DpId to, const std::uint8_t* data, std::size_t size);
