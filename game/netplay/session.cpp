#include "netplay/session.h"

KeySlot KeyBuf[kKeyRingSlots] = {};
KeySlot my_data[kKeyRingSlots] = {};
std::int32_t peerPresent = 0;
std::int32_t isHost = 0;

void closeDirectPlay() {}

// Until network play is built: no session opens, and the loop returns at once.
int startNetworkPlay() { return 0; }
void vs_net() {}
