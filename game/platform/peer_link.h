// What the pause, the input poll and the exit ask of network play, which sits above the platform:
// telling the other machine a word, and closing the session. The program's start-up installs network
// play's routines; while none is installed both calls do nothing.
#pragma once

struct PeerLink {
    void (*sendWord)(const char* word) = nullptr;  // a word without payload
    void (*closeSession)() = nullptr;
    bool (*silent)() = nullptr;  // the peer has said nothing for too long while we wait for it
};

extern PeerLink peerLink;

void sendPeerWord(const char* word);
void closePeerSession();
bool peerLinkSilent();
