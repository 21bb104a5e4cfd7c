// Stands in for DirectPlay and its lobby: connections, sessions of players, guaranteed messages,
// system messages and the lobby's connection settings, carried over UDP between two machines.
//
// Lobby connection settings come from the environment, which the lobby client sets before it starts
// the game:
//   ZINDLE_LOBBY          "create" (this game hosts the session) or "join"; unset: not lobbied
//   ZINDLE_LOBBY_ADDRESS  "host:port" of the session (default 127.0.0.1:28711)
//   ZINDLE_LOBBY_SESSION  the session's name (default "Zindle2X")
//   ZINDLE_LOBBY_PLAYER   this game's player name (default "Player")
// The connection of the game's own dialogs has no address of its own: its first search of sessions
// asks the player for "host:port" (ZINDLE_DPLAY_ADDRESS fills the prompt in); an empty host
// searches the local network by broadcast. initializeConnection may give the address instead.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

namespace host {

enum class DpResult : std::uint32_t {
    DP_OK = 0,
    DPERR_GENERIC = 0x80004005u,
    DPERR_OUTOFMEMORY = 0x8007000Eu,
    DPERR_INVALIDPARAMS = 0x80070057u,
    CLASS_E_NOAGGREGATION = 0x80040110u,
    DPERR_ALREADYINITIALIZED = 0x88770005u,
    DPERR_BUFFERTOOSMALL = 0x8877001Eu,
    DPERR_CANTADDPLAYER = 0x88770028u,
    DPERR_CANTCREATESESSION = 0x88770046u,
    DPERR_EXCEPTION = 0x8877005Au,
    DPERR_INVALIDFLAGS = 0x88770078u,
    DPERR_INVALIDOBJECT = 0x88770082u,
    DPERR_INVALIDPLAYER = 0x88770096u,
    DPERR_NOCONNECTION = 0x887700AAu,
    DPERR_NOMESSAGES = 0x887700BEu,
    DPERR_NOSESSIONS = 0x887700DCu,
    DPERR_SENDTOOBIG = 0x887700E6u,
    DPERR_TIMEOUT = 0x887700F0u,
    DPERR_BUSY = 0x8877010Eu,
    DPERR_USERCANCEL = 0x88770118u,
    DPERR_UNINITIALIZED = 0x88770140u,
    DPERR_NONEWPLAYERS = 0x8877014Au,
    DPERR_CONNECTING = 0x8877015Eu,
    DPERR_INVALIDINTERFACE = 0x88770406u,
    DPERR_NOTLOBBIED = 0x8877042Eu,
    DPERR_NOTLOGGEDIN = 0x887707EEu,
};

// The result's name as the platform spells it ("DPERR_GENERIC"), for traces and test output.
const char* dpResultName(DpResult result);
std::ostream& operator<<(std::ostream& out, DpResult result);

using DpId = std::uint32_t;
// The sender of system messages.
inline constexpr DpId DPID_SYSMSG = 0;

enum class DpSessionFlags : std::uint32_t { None = 0, DPSESSION_MIGRATEHOST = 0x4, DPSESSION_KEEPALIVE = 0x40 };
enum class DpOpen : std::uint32_t { DPOPEN_JOIN = 1, DPOPEN_CREATE = 2 };
enum class DpSend : std::uint32_t { None = 0, DPSEND_GUARANTEED = 1 };
enum class DpReceive : std::uint32_t { DPRECEIVE_ALL = 1 };
enum class DpPlayerFlags : std::uint32_t { None = 0, DPPLAYER_SERVERPLAYER = 0x100 };
enum class DpConnectionFlags : std::uint32_t { None = 0, DPLCONNECTION_JOINSESSION = 1, DPLCONNECTION_CREATESESSION = 2 };
enum class DpEnumConnections : std::uint32_t { DPCONNECTION_DIRECTPLAY = 1 };

template <typename E>
concept DpFlags = std::is_same_v<E, DpSessionFlags> || std::is_same_v<E, DpPlayerFlags> ||
                  std::is_same_v<E, DpConnectionFlags>;
template <DpFlags E>
constexpr E operator|(E a, E b) { return static_cast<E>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b)); }
template <DpFlags E>
constexpr E operator&(E a, E b) { return static_cast<E>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b)); }

// The first 32-bit word of a system message (sender DPID_SYSMSG). Create and destroy carry the
// player type at offset 4 and the player's id at offset 8.
inline constexpr std::uint32_t DPSYS_CREATEPLAYERORGROUP = 3;
inline constexpr std::uint32_t DPSYS_DESTROYPLAYERORGROUP = 5;
inline constexpr std::uint32_t DPSYS_SESSIONLOST = 0x31;
inline constexpr std::uint32_t DPPLAYERTYPE_PLAYER = 1;

struct Guid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0, data3 = 0;
    std::uint8_t data4[8] = {};
    friend bool operator==(const Guid&, const Guid&) = default;
};

// A session description; the game fills `size` with 80, the size of the platform's record.
struct DpSessionDesc {
    std::uint32_t size = 0;
    DpSessionFlags flags = DpSessionFlags::None;
    Guid instance;
    Guid application;
    std::uint32_t maxPlayers = 0;
    std::uint32_t currentPlayers = 0;
    char sessionName[128] = {};
};
inline constexpr std::uint32_t kDpSessionDescSize = 80;

struct DpName {
    std::string shortName;
    std::string longName;
};

// An auto-reset event: set() wakes one wait() (or the next one), then the event is clear again.
class DpEvent {
public:
    void set();
    void wait();
    // false when the time ran out before the event was set.
    bool waitFor(std::uint32_t milliseconds);

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool signalled_ = false;
};

class DirectPlay {
public:
    virtual ~DirectPlay() = default;
    // Reports each connection (service provider): its address and its short name. Stops when the
    // callback returns false.
    virtual DpResult enumConnections(const Guid* application,
                                     const std::function<bool(const std::vector<std::uint8_t>& address,
                                                              const std::string& name)>& callback,
                                     DpEnumConnections flags) = 0;
    virtual DpResult initializeConnection(const std::vector<std::uint8_t>& address, std::uint32_t flags) = 0;
    // Reports the sessions of the filter's application that have room for a player, then calls the
    // callback once without a description when the enumeration times out (timeout 0: the default,
    // one second). DPERR_USERCANCEL when the player cancelled the address prompt.
    virtual DpResult enumSessions(const DpSessionDesc& filter, std::uint32_t timeoutMs,
                                  const std::function<bool(const DpSessionDesc*)>& callback,
                                  std::uint32_t flags) = 0;
    virtual DpResult open(const DpSessionDesc& desc, DpOpen how) = 0;
    // Leaves the session: this machine's players are destroyed for the other machine.
    virtual DpResult close() = 0;
    // `event` (may be null) is set whenever a message for the player is queued; it must live
    // until the player is destroyed or the session closed.
    virtual DpResult createPlayer(DpId* id, const DpName& name, DpEvent* event, const void* data,
                                  std::uint32_t dataSize, DpPlayerFlags flags) = 0;
    virtual DpResult destroyPlayer(DpId id) = 0;
    // Reports every player of the session, stopping when the callback returns false.
    virtual DpResult enumPlayers(const Guid* instance,
                                 const std::function<bool(DpId id, std::uint32_t playerType, const DpName& name,
                                                          std::uint32_t flags)>& callback,
                                 std::uint32_t flags) = 0;
    virtual DpResult send(DpId from, DpId to, DpSend flags, const void* data, std::uint32_t size) = 0;
    // Takes the oldest queued message. DPERR_NOMESSAGES when none; DPERR_BUFFERTOOSMALL (and the
    // needed size in *size) when it does not fit, leaving it queued.
    virtual DpResult receive(DpId* from, DpId* to, DpReceive flags, void* data, std::uint32_t* size) = 0;
};

// Creates a DirectPlay object with no connection initialised.
DpResult createDirectPlay(std::unique_ptr<DirectPlay>* out);

// What the lobby tells a game it started.
struct DpLobbyConnection {
    DpConnectionFlags flags = DpConnectionFlags::None;
    DpSessionDesc session;
    DpName playerName;
    std::string address;
};

class DirectPlayLobby {
public:
    virtual ~DirectPlayLobby() = default;
    // With `out` null: DPERR_BUFFERTOOSMALL and the size needed, or DPERR_NOTLOBBIED when no lobby
    // started this program.
    virtual DpResult getConnectionSettings(std::uint32_t appId, DpLobbyConnection* out, std::uint32_t* size) = 0;
    virtual DpResult setConnectionSettings(std::uint32_t flags, std::uint32_t appId, const DpLobbyConnection& c) = 0;
    // Creates or joins the session of the connection settings; a joiner waits a few seconds for
    // the host to appear.
    virtual DpResult connect(std::uint32_t flags, std::unique_ptr<DirectPlay>* out) = 0;
};

DpResult createDirectPlayLobby(std::unique_ptr<DirectPlayLobby>* out);

}  // namespace host
