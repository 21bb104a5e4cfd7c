#include "netplay/session.h"

KeySlot KeyBuf[kKeyRingSlots] = {};
KeySlot my_data[kKeyRingSlots] = {};
std::int32_t peerPresent = 0;
std::int32_t isHost = 0;

void closeDirectPlay() {}

// Until network play is built: no session can be set up and nothing is sent.
int startNetworkPlay() { return 0; }
void sendNetMessage(const char*, std::int32_t) {}
