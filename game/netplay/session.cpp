/*
 * Opens and closes the DirectPlay session for a network game. It tries the lobby first and falls
 * back to the dialogs, where a session is joined or created. Either way a successful start leaves
 * the session in directPlay, creates this machine's player, starts the receive thread and sets
 * isHost. Closing goes the other way round: the thread stops before the DirectPlay object is
 * released.
 */
#include "netplay/session.h"

#include <cstdio>
#include <cstring>

#include "netplay/dialogs.h"
#include "netplay/transport.h"
#include "platform/clock.h"
#include "platform/edition.h"
#include "platform/startup.h"

KeySlot KeyBuf[kKeyRingSlots] = {};
KeySlot my_data[kKeyRingSlots] = {};
// 1 on the machine that created the session, 0 on the one that joined it.
std::int32_t isHost = 0;

std::unique_ptr<host::DirectPlay> directPlay;
host::DpId ownPlayerId = 0;
host::DpId peerPlayerId = 0;
host::DpEvent receiveEvent;
// {6D2F1A30-3B7C-11D2-9E45-00A0C9D3E8F1}
const host::Guid applicationGuid{0x6D2F1A30, 0x3B7C, 0x11D2, {0x9E, 0x45, 0x00, 0xA0, 0xC9, 0xD3, 0xE8, 0xF1}};

host::DpSessionDesc sessionDesc;
char sessionName[128] = {};

namespace {

using host::DpResult;

constexpr std::uint32_t LOBBY_JOIN_WAIT_TICKS = 1000;
// Keep-alive lets DirectPlay notice a player whose connection has dropped; host migration passes
// the host role on when the host leaves.
constexpr host::DpSessionFlags kSessionFlags =
    host::DpSessionFlags::DPSESSION_KEEPALIVE | host::DpSessionFlags::DPSESSION_MIGRATEHOST;

// The format must contain exactly one conversion for an unsigned value. Longer text is cut to the
// 64-byte buffer.
void traceResult(const char* format, unsigned value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    logTrace(text);
}

// Returns null for a code without a name, so the caller has to test the result before logging it.
const char* connectErrorName(DpResult r) {
    switch (r) {
    case DpResult::CLASS_E_NOAGGREGATION: return "NO AGG";
    case DpResult::DPERR_INVALIDFLAGS: return "Inval Flag";
    case DpResult::DPERR_INVALIDINTERFACE: return "Inval IF";
    case DpResult::DPERR_INVALIDOBJECT: return "Inval Obj";
    case DpResult::DPERR_INVALIDPARAMS: return "Inval Param";
    case DpResult::DPERR_NOTLOBBIED: return "Not Lobby";
    case DpResult::DPERR_OUTOFMEMORY: return "Out of Mem";
    default: return nullptr;
    }
}

// The steps after the lobby's Connect; the lobby object is released by the caller.
DpResult openLobbySession(host::DirectPlayLobby& lobby) {
    std::uint32_t size = 0;
    // A call without a buffer only asks for the size, so DPERR_BUFFERTOOSMALL is the answer
    // expected here. The second call then fetches the settings themselves.
    DpResult r = lobby.getConnectionSettings(0, nullptr, &size);
    if (r != DpResult::DPERR_BUFFERTOOSMALL) {
        logTrace("fail GetConnectionSetting of size");
        return r;
    }
    host::DpLobbyConnection connection;
    r = lobby.getConnectionSettings(0, &connection, &size);
    if (r != DpResult::DP_OK) {
        logTrace("fail GetConnectionSetting itself");
        return r;
    }
    // The lobby's own flags and player limit are replaced and written back before connect, so the
    // session opens with the same rules as one made through the dialogs.
    connection.session.flags = kSessionFlags;
    connection.session.maxPlayers = 2;
    r = lobby.setConnectionSettings(0, 0, connection);
    if (r != DpResult::DP_OK) {
        logTrace("fail set setting");
        return r;
    }
    if (connection.flags == host::DpConnectionFlags::DPLCONNECTION_JOINSESSION) {
        // The host needs a moment to create the session the lobby told us to join.
        logTrace("waiting");
        const std::uint32_t start = getTick();
        while (!tickReached(getTick(), start + LOBBY_JOIN_WAIT_TICKS)) {
        }
        logTrace("After wait");
    }
    std::unique_ptr<host::DirectPlay> connected;
    r = lobby.connect(0, &connected);
    traceResult("lobby %x", static_cast<unsigned>(connection.flags));
    traceResult("result %x", static_cast<unsigned>(r));
    if (r != DpResult::DP_OK) {
        if (const char* name = connectErrorName(r)) logTrace(name);
        char text[64];
        std::snprintf(text, sizeof text, "fail connection try %d result %x", 1, static_cast<unsigned>(r));
        logTrace(text);
        logTrace("As a result fail connection");
        return r;
    }
    // The connection is handed to the global before the player is created. If createPlayer fails,
    // the open session is still reachable there and startNetworkPlay can close it.
    directPlay = std::move(connected);
    r = directPlay->createPlayer(&ownPlayerId, connection.playerName, &receiveEvent, nullptr, 0,
                                 host::DpPlayerFlags::None);
    if (r != DpResult::DP_OK) {
        logTrace("fail CreatePlayer");
        return r;
    }
    // Cleared before the receive thread starts, so a peer id stored from then on is not
    // overwritten.
    peerPlayerId = 0;
    startReceiveThread();
    // The create flag is tested by its bit, so other flags set beside it do not matter. Its
    // absence means this side joined.
    const bool create = (connection.flags & host::DpConnectionFlags::DPLCONNECTION_CREATESESSION) !=
                        host::DpConnectionFlags::None;
    isHost = create ? 1 : 0;
    logTrace(create ? "I'm oyaki" : "I'm koki");
    return DpResult::DP_OK;
}

host::DpSessionDesc freshSessionDesc() {
    host::DpSessionDesc d;
    d.size = host::kDpSessionDescSize;
    d.flags = kSessionFlags;
    d.application = applicationGuid;
    d.maxPlayers = 2;
    return d;
}

}  // namespace

// Unlike connectErrorName this returns a text for every code, so the result can go straight to
// showNetworkError.
const char* sessionErrorName(DpResult result) {
    switch (result) {
    case DpResult::DPERR_CONNECTING: return "DPERR_CONNECTIONG";
    case DpResult::DPERR_EXCEPTION: return "DPERR_EXCEPTION";
    case DpResult::DPERR_GENERIC: return "DPERR_GENERIC";
    case DpResult::DPERR_INVALIDOBJECT: return "DPERR_INVALIDOBJEC";
    case DpResult::DPERR_INVALIDPARAMS: return "DPERR_INVALIDPARAMS";
    case DpResult::DPERR_UNINITIALIZED: return "DPERR_UNINITIALISED";
    case DpResult::DPERR_USERCANCEL: return "DPERR_USERCANCEL";
    default: return "other reason";
    }
}

void showNetworkError(const char* text) { showFullScreenMessage(text); }

DpResult connectViaLobby() {
    logTrace("start connect using lobby");
    std::unique_ptr<host::DirectPlayLobby> lobby;
    DpResult r = host::createDirectPlayLobby(&lobby);
    if (r != DpResult::DP_OK) {
        logTrace("fail create lobby2");
    } else {
        r = openLobbySession(*lobby);
    }
    // The lobby object goes away on success and on failure alike. A connection it made has been
    // moved into directPlay and outlives it.
    lobby.reset();
    logTrace("lobby finish");
    return r;
}

// Returns 1 once a session is open with its own player and the receive thread running, and 0 on a
// failure or a cancelled dialog.
int startNetworkPlay() {
    if (connectViaLobby() == DpResult::DP_OK) return 1;
    // A lobby path that failed after its connection leaves a session behind: it is closed before
    // the dialogs get a fresh object.
    closeDirectPlay();
    if (host::createDirectPlay(&directPlay) != DpResult::DP_OK) {
        showNetworkError(kEdition.networkErrorText);
        return 0;
    }
    // This dialog binds directPlay to the chosen connection. The session list enumerates through
    // that connection, so the order cannot be swapped.
    if (runServerSelectionDialog() != 1) return 0;
    return selectOrCreateSession();
}

int selectOrCreateSession() {
    sessionDesc = host::DpSessionDesc{};
    sessionDesc.size = host::kDpSessionDescSize;
    if (!directPlay) return 0;
    const int end = runSessionListDialog();
    if (end == 1) {
        // sessionDesc is the entry copied by the session list dialog. Only these four fields are
        // overwritten; the rest must stay, because it tells DirectPlay which session to join.
        sessionDesc.flags = kSessionFlags;
        sessionDesc.size = host::kDpSessionDescSize;
        sessionDesc.maxPlayers = 2;
        sessionDesc.application = applicationGuid;
        DpResult r = directPlay->open(sessionDesc, host::DpOpen::DPOPEN_JOIN);
        if (r != DpResult::DP_OK) {
            showNetworkError(sessionErrorName(r));
            return 0;
        }
        r = directPlay->createPlayer(&ownPlayerId, {"Me", ""}, &receiveEvent, nullptr, 0, host::DpPlayerFlags::None);
        if (r != DpResult::DP_OK) {
            showNetworkError("fail child player");
            return 0;
        }
        peerPlayerId = 0;
        startReceiveThread();
        isHost = 0;
        return 1;
    }
    if (end == 2) {
        if (runCreateSessionDialog() != 1) return 0;
        // The session list left its search description in sessionDesc, so it is replaced as a
        // whole. The name typed in the dialog is then copied in, at most 127 bytes.
        sessionDesc = freshSessionDesc();
        std::memcpy(sessionDesc.sessionName, sessionName, strnlen(sessionName, sizeof sessionName - 1));
        if (directPlay->open(sessionDesc, host::DpOpen::DPOPEN_CREATE) != DpResult::DP_OK) return 0;
        // The creator's player is made as the session's server player; the joining side above
        // passes no flag.
        if (directPlay->createPlayer(&ownPlayerId, {"Me", ""}, &receiveEvent, nullptr, 0,
                                     host::DpPlayerFlags::DPPLAYER_SERVERPLAYER) != DpResult::DP_OK) {
            showNetworkError("fail parent player");
            return 0;
        }
        peerPlayerId = 0;
        startReceiveThread();
        isHost = 1;
        return 1;
    }
    return 0;
}

void closeDirectPlay() {
    // The receive thread ends first, so it never touches an object we release.
    stopReceiveThread();
    // Nothing may be open, for instance when the lobby failed before it connected, so an empty
    // pointer ends the work here.
    if (!directPlay) return;
    directPlay->close();
    directPlay.reset();
}

// The peer is marked absent before the connection is taken down.
void closeNetSession() {
    peerPresent = 0;
    closeDirectPlay();
}
