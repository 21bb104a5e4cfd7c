#include "platform/peer_link.h"

PeerLink peerLink;

void sendPeerWord(const char* word) {
    if (peerLink.sendWord) peerLink.sendWord(word);
}

bool peerLinkSilent() { return peerLink.silent && peerLink.silent(); }

void closePeerSession() {
    if (peerLink.closeSession) peerLink.closeSession();
}
