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
// Opens a network session (lobby launch or the dialogs); 1 on success.
int startNetworkPlay();
// The network VS loop; returns when the match ends.
void vs_net();
