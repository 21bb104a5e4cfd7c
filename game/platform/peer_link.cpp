/*
 * Passes words and the session's close to the installed routines.
 */
#include "platform/peer_link.h"

PeerLink peerLink;

void sendPeerWord(const char* word) {
    if (peerLink.sendWord) peerLink.sendWord(word);
}

void closePeerSession() {
    if (peerLink.closeSession) peerLink.closeSession();
}
