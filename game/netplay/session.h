// The network session state and the per-frame key rings.
#pragma once
#include <cstdint>

struct KeySlot {
    std::int32_t free;   // 1 when the slot holds nothing
    std::int32_t frame;  // the frame the key belongs to
    std::int32_t key;    // frame * 256 + input code
};

inline constexpr int kKeyRingSlots = 20;
extern KeySlot KeyBuf[kKeyRingSlots];
extern KeySlot my_data[kKeyRingSlots];
extern std::int32_t peerPresent;
extern std::int32_t isHost;

// Closes and releases the DirectPlay object when one exists.
void closeDirectPlay();

// Sets up a network session through the lobby or the connection dialogs; 1 when one is ready.
int startNetworkPlay();
// Sends one message to the peer; the payload is already in the send buffer after the word.
void sendNetMessage(const char* word, std::int32_t payloadLength);
