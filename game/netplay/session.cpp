#include "netplay/session.h"

KeySlot KeyBuf[kKeyRingSlots] = {};
KeySlot my_data[kKeyRingSlots] = {};
std::int32_t peerPresent = 0;
std::int32_t isHost = 0;

void closeDirectPlay() {}
