// The network session state and the per-frame key rings.
#pragma once
#include <cstdint>
#include <memory>

#include "host/dplay.h"
#include "platform/game_state.h"

struct KeySlot {
    std::int32_t free;     // non-zero when the slot holds nothing
    std::int32_t frame;    // the frame the key belongs to
    std::int32_t keyWord;  // frame * 256 + input code
};

inline constexpr int kKeyRingSlots = 20;
extern KeySlot KeyBuf[kKeyRingSlots];
extern KeySlot my_data[kKeyRingSlots];
extern std::int32_t isHost;

// The session: none before set-up and after it was closed.
extern std::unique_ptr<host::DirectPlay> directPlay;
extern host::DpId ownPlayerId;
extern host::DpId peerPlayerId;  // 0 while the peer is unknown
extern host::DpEvent receiveEvent;
extern const host::Guid applicationGuid;

// Closes and releases the DirectPlay object when one exists.
void closeDirectPlay();

// Sets up a network session through the lobby or the connection dialogs; 1 when one is ready.
int startNetworkPlay();
// The lobby path; DP_OK when the session is open with our player in it.
host::DpResult connectViaLobby();
// Dialogs 104 and 105: join a listed session or create one; 1 when ready.
int selectOrCreateSession();
void showNetworkError(const char* text);
// The name of a failed session call as the session boxes show it ("DPERR_GENERIC", "other reason").
const char* sessionErrorName(host::DpResult result);

// The network VS loop; returns when the game ends or a player leaves.
void vs_net();
// Forgets the peer and closes and releases the session.
void closeNetSession();
