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

int pushMyKey(std::int32_t keyWord, std::int32_t frame);
// Files one key word of the peer; 0 when the ring is full.
int pushRemoteKey(std::int32_t keyWord);
int takeFrameKeys(std::int32_t frame, std::int32_t& remoteKeyWord, std::int32_t& myKeyWord);
// Marks every slot of both rings free, frame 0, key word 0.
void emptyKeyRings();

// The receive thread: waits on `receiveEvent`, takes every waiting message and queues it for the
// main thread. It never touches the game's state.
void startReceiveThread();
// Ends the receive thread (when it runs) and waits for it.
void stopReceiveThread();
// Main thread: applies what the receive thread queued, in order.
void handleNetMessages();
// The VS loop's handshake waits begin and end; an unread handshake word is forgotten at the end.
void openHandshake();
void closeHandshake();
// Main thread: applies one received message (the receive side of the protocol).
void deliverNetMessage(host::DpId from, host::DpId to, const std::uint8_t* data, std::size_t size);
