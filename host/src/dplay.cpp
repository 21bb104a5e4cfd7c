// DirectPlay over ENet. A session is one ENet host on the session's port; the joining machine
// connects to it. Everything travels reliably and in order on channel 0, as packets whose first
// byte says what they carry:
//   'J' instance             joins (an all-zero instance: any)     -> 'A' idBase count players | 'R' result
//   'C' id flags name        a player was created on the sender
//   'D' id                   a player of the sender was destroyed
//   'M' from to bytes        an application message
// Sessions are found by plain UDP datagrams on the session's port, beside ENet's own
// (session_search.h).
#include "host/dplay.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <ostream>
#include <random>
#include <thread>

#include "address_prompt.h"
#include "session_search.h"

namespace host {

namespace {

constexpr std::uint16_t kDefaultPort = 28711;
// Largest payload send accepts. An 'M' packet puts 9 bytes before it (kind, from, to), so the
// largest one is 65545 bytes and fits within kMaxPacketBytes, which is 65552.
constexpr std::uint32_t kMaxMessageBytes = 65536;
// Packets of the session are never longer than a message and its header; ENet refuses longer ones
// before it buffers them.
constexpr std::size_t kMaxPacketBytes = kMaxMessageBytes + 16;
// Application messages the game has not received yet; a machine that sends more loses the excess.
constexpr std::size_t kMaxInboxMessages = 4096;
// Each machine numbers its players from its own base, so both can create players without asking
// the other. The ranges stay apart until the host has handed out 0x1000 ids. The joiner learns its
// base from the 'A' answer.
constexpr DpId kHostIdBase = 0x1000;
constexpr DpId kJoinerIdBase = 0x2000;
constexpr std::size_t kDescBytes = 4 + 16 + 16 + 4 + 4 + 128;

// An unset variable and an empty one both give the fallback.
std::string envOr(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

// The static is initialised once, even when several threads arrive together, and its result is
// kept: after a failure later calls return false without trying again.
bool enetReady() {
    static const bool ready = [] {
        if (enet_initialize() != 0) return false;
        std::atexit(enet_deinitialize);
        return true;
    }();
    return ready;
}

// "host:port" split in two; the port may be left out (the default) and so may the host (empty).
bool splitAddress(const std::string& text, std::string* hostName, std::uint16_t* port) {
    *hostName = text;
    *port = kDefaultPort;
    if (auto colon = text.rfind(':'); colon != std::string::npos) {
        *hostName = text.substr(0, colon);
        char* end = nullptr;
        long p = std::strtol(text.c_str() + colon + 1, &end, 10);
        if (p <= 0 || p > 65535 || *end != 0) return false;
        *port = static_cast<std::uint16_t>(p);
    }
    return true;
}

// "host:port" (either may be left out: this machine, the default port); false when the host name
// does not resolve.
bool parseAddress(const std::string& text, ENetAddress* out) {
    std::string hostName;
    if (!splitAddress(text, &hostName, &out->port)) return false;
    if (hostName.empty()) hostName = "127.0.0.1";
    return enet_address_set_host(out, hostName.c_str()) == 0;
}

// Builds one packet: the kind byte goes in first and fields are appended in call order. Reader
// must take them back in the same order, as nothing in the bytes names a field.
class Writer {
public:
    explicit Writer(char kind) { bytes.push_back(static_cast<std::uint8_t>(kind)); }
    void u32(std::uint32_t v) {
        // Lowest byte first, whatever the byte order of the machine: 0x1000 is sent as 00 10 00
        // 00.
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void raw(const void* p, std::size_t n) {
        auto* b = static_cast<const std::uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    // A 4-byte length, then the characters without a terminator.
    void text(const std::string& s) {
        u32(static_cast<std::uint32_t>(s.size()));
        raw(s.data(), s.size());
    }
    // Must stay in step with Reader::desc. The size field is not sent; the reader fills in its own
    // constant. Both ids travel as they lie in memory.
    void desc(const DpSessionDesc& d) {
        u32(static_cast<std::uint32_t>(d.flags));
        raw(&d.instance, 16);
        raw(&d.application, 16);
        u32(d.maxPlayers);
        u32(d.currentPlayers);
        raw(d.sessionName, 128);
    }
    std::vector<std::uint8_t> bytes;
};

// Reads a packet; every read checks the length first, and a short packet leaves ok false.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : p_(data), n_(size) {}
    // Stays false once a read has failed, and later reads then give zeros or an empty string.
    // Callers can therefore read several fields in a row and check once before using them.
    bool ok = true;
    std::uint32_t u32() {
        std::uint8_t b[4] = {};
        raw(b, 4);
        // The top byte is widened to unsigned before the shift, so a value of 128 or more does not
        // run into the sign bit of an int.
        return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    }
    void raw(void* out, std::size_t n) {
        // Compares with what is left instead of adding to at_: at_ never passes n_, so the
        // subtraction cannot wrap, while a sum with a huge n could.
        if (!ok || n > n_ - at_) {
            ok = false;
            std::memset(out, 0, n);
            return;
        }
        std::memcpy(out, p_ + at_, n);
        at_ += n;
    }
    std::string text() {
        std::uint32_t len = u32();
        // The length comes from the other machine, so it is checked against the remaining bytes
        // before a string of that size is built.
        if (!ok || len > n_ - at_) {
            ok = false;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(p_ + at_), len);
        at_ += len;
        return s;
    }
    DpSessionDesc desc() {
        DpSessionDesc d;
        d.size = kDpSessionDescSize;
        d.flags = static_cast<DpSessionFlags>(u32());
        raw(&d.instance, 16);
        raw(&d.application, 16);
        d.maxPlayers = u32();
        d.currentPlayers = u32();
        raw(d.sessionName, 128);
        // The 128 bytes need not contain a terminator, so one is forced on the last.
        d.sessionName[127] = 0;
        return d;
    }
    // Takes all unread bytes. An 'M' packet carries no length for its message: whatever follows
    // the two ids is the message, possibly nothing.
    std::vector<std::uint8_t> rest() {
        std::vector<std::uint8_t> v(p_ + at_, p_ + n_);
        at_ = n_;
        return v;
    }

private:
    const std::uint8_t* p_;
    std::size_t n_;
    std::size_t at_ = 0;
};

// Queues the packet; it leaves at the next enet_host_flush or enet_host_service. ENet copies the
// bytes, so the Writer may go away, and it owns the packet only when the send succeeds, which is
// why a failed one is destroyed here.
void sendPacket(ENetPeer* peer, const Writer& w) {
    ENetPacket* packet = enet_packet_create(w.bytes.data(), w.bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    if (enet_peer_send(peer, 0, packet) != 0) enet_packet_destroy(packet);
}

Guid freshGuid() {
    std::random_device rd;
    Guid g;
    g.data1 = rd();
    g.data2 = static_cast<std::uint16_t>(rd());
    g.data3 = static_cast<std::uint16_t>(rd());
    for (auto& b : g.data4) b = static_cast<std::uint8_t>(rd());
    return g;
}

// Sessions are found by the search datagrams of session_search.h.
constexpr auto& kSearchBytes = detail::kSearchBytes;
using detail::answerable;
using detail::answerDatagram;
using detail::freshSearchNonce;
using detail::readAnswer;
using detail::readSearch;
using detail::searchDatagram;
using Nonce = detail::SearchNonce;
// A session answers at most this many searches a second, so that it cannot be made to flood.
constexpr int kMaxAnswersPerSecond = 32;
// Sessions a search lists at most.
constexpr std::size_t kMaxSessionsFound = 64;
// The search is sent this many times during the time-out, spread out, against lost datagrams.
constexpr int kSearchSends = 3;

// Where a search of the local network goes: each interface's broadcast address, and each loopback
// address. Network byte order.
std::vector<std::uint32_t> localSearchHosts() {
    std::vector<std::uint32_t> hosts;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return hosts;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_UP)) continue;
        const sockaddr* to = nullptr;
        if (i->ifa_flags & IFF_LOOPBACK) to = i->ifa_addr;
        else if ((i->ifa_flags & IFF_BROADCAST) && i->ifa_broadaddr) to = i->ifa_broadaddr;
        if (!to || to->sa_family != AF_INET) continue;
        const std::uint32_t h = reinterpret_cast<const sockaddr_in*>(to)->sin_addr.s_addr;
        if (std::find(hosts.begin(), hosts.end(), h) == hosts.end()) hosts.push_back(h);
    }
    freeifaddrs(list);
    return hosts;
}

// A player of either machine. Those of the other machine have local false and a null event,
// because their messages are sent over the network and not put into the inbox here.
struct Player {
    DpId id;
    DpName name;
    std::uint32_t flags;
    DpEvent* event;
    bool local;
};

// A message waiting in the inbox until receive takes it.
struct Queued {
    DpId from;
    DpId to;  // 0: every local player
    std::vector<std::uint8_t> bytes;
};

// The session whose service thread is running on this thread: the search answers need it.
class EnetDirectPlay;
thread_local EnetDirectPlay* servicingSession = nullptr;

class EnetDirectPlay final : public DirectPlay {
public:
    EnetDirectPlay() : wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~EnetDirectPlay() override {
        close();
        if (wake_ >= 0) ::close(wake_);
    }

    // The one connection: its address is empty, so the first search asks the player for the host.
    DpResult enumConnections(const Guid*,
                             const std::function<bool(const std::vector<std::uint8_t>&, const std::string&)>& callback,
                             DpEnumConnections) override {
        callback({}, "Local network connection");
        return DpResult::DP_OK;
    }

    // The address is "host:port", ":port" (search the local network on that port) or empty (ask).
    DpResult initializeConnection(const std::vector<std::uint8_t>& address, std::uint32_t) override {
        std::lock_guard lock(mutex_);
        setAddress(std::string(address.begin(), address.end()));
        return DpResult::DP_OK;
    }

    void setAddress(const std::string& address) {
        address_ = address;
        initialized_ = true;
        endSearch();
        asked_.reset();
    }

    DpResult enumSessions(const DpSessionDesc& filter, std::uint32_t timeoutMs,
                          const std::function<bool(const DpSessionDesc*)>& callback, std::uint32_t) override {
        if (!initialized_) return DpResult::DPERR_UNINITIALIZED;
        if (address_.empty() && !asked_) {
            asked_ = detail::askSessionAddress();
            if (!asked_) return DpResult::DPERR_USERCANCEL;
        }
        std::string hostName;
        std::uint16_t port = 0;
        if (!splitAddress(sessionAddress(), &hostName, &port)) {
            asked_.reset();  // the next search asks again
            return DpResult::DPERR_INVALIDPARAMS;
        }
        std::vector<ENetAddress> targets;
        if (hostName.empty()) {
            for (std::uint32_t h : localSearchHosts()) targets.push_back({h, port});
        } else {
            ENetAddress a{0, port};
            if (!enetReady() || enet_address_set_host(&a, hostName.c_str()) != 0) {
                asked_.reset();
                return DpResult::DPERR_INVALIDPARAMS;
            }
            targets.push_back(a);
        }
        if (!search(targets, !hostName.empty(), filter.application, timeoutMs ? timeoutMs : 1000))
            return DpResult::DPERR_GENERIC;
        for (const Found& f : found_)
            if (!callback(&f.desc)) return DpResult::DP_OK;
        callback(nullptr);
        return DpResult::DP_OK;
    }

    DpResult open(const DpSessionDesc& desc, DpOpen how) override { return openSession(desc, how, 3000); }

    // A join keeps trying to reach the host until waitMs have passed. A session found by the last
    // search is joined where it answered; otherwise at the connection's address.
    DpResult openSession(const DpSessionDesc& desc, DpOpen how, std::uint32_t waitMs) {
        if (desc.size != kDpSessionDescSize) return DpResult::DPERR_INVALIDPARAMS;
        if (host_) return DpResult::DPERR_ALREADYINITIALIZED;
        if (!initialized_) return DpResult::DPERR_UNINITIALIZED;
        if (!enetReady()) return DpResult::DPERR_GENERIC;
        ENetAddress addr;
        if (!parseAddress(sessionAddress(), &addr)) return DpResult::DPERR_INVALIDPARAMS;
        desc_ = desc;
        if (how == DpOpen::DPOPEN_CREATE) {
            addr.host = ENET_HOST_ANY;
            host_ = enet_host_create(&addr, 4, 1, 0, 0);
            if (!host_) return DpResult::DPERR_CANTCREATESESSION;
            host_->maximumPacketSize = kMaxPacketBytes;
            host_->intercept = interceptSearch;
            desc_.instance = freshGuid();
            sessionHost_ = true;
            nextId_ = kHostIdBase;
        } else {
            for (const Found& f : found_)
                if (f.desc.instance == desc.instance) addr = f.where;
            endSearch();
            DpResult r = join(addr, desc.instance, waitMs);
            if (r != DpResult::DP_OK) return r;
        }
        stop_ = false;
        service_ = std::thread([this] { serviceLoop(); });
        return DpResult::DP_OK;
    }

    DpResult close() override {
        endSearch();
        if (service_.joinable()) {
            stop_ = true;
            wakeService();
            service_.join();
        }
        if (!host_) return DpResult::DP_OK;
        if (member_) {
            for (const Player& p : players_)
                if (p.local) sendDestroyed(p.id);
            enet_peer_disconnect_later(member_, 1);
            ENetEvent ev;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
            while (std::chrono::steady_clock::now() < deadline) {
                int got = enet_host_service(host_, &ev, 10);
                if (got > 0 && ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(ev.packet);
                if (got > 0 && ev.type == ENET_EVENT_TYPE_DISCONNECT && ev.peer == member_) break;
            }
        }
        enet_host_destroy(host_);
        host_ = nullptr;
        member_ = nullptr;
        std::lock_guard lock(mutex_);
        players_.clear();
        inbox_.clear();
        return DpResult::DP_OK;
    }

    DpResult createPlayer(DpId* id, const DpName& name, DpEvent* event, const void*, std::uint32_t,
                          DpPlayerFlags flags) override {
        if (!id) return DpResult::DPERR_INVALIDPARAMS;
        std::lock_guard lock(mutex_);
        if (!host_) return DpResult::DPERR_NOCONNECTION;
        if (desc_.maxPlayers != 0 && players_.size() >= desc_.maxPlayers) return DpResult::DPERR_CANTADDPLAYER;
        Player p{nextId_++, name, static_cast<std::uint32_t>(flags), event, true};
        players_.push_back(p);
        *id = p.id;
        if (member_) {
            Writer w('C');
            w.u32(p.id);
            w.u32(p.flags);
            w.text(p.name.shortName);
            sendPacket(member_, w);
            flushAndWake();
        }
        // System messages that came before any player of ours existed are this player's.
        if (event && !inbox_.empty()) event->set();
        return DpResult::DP_OK;
    }

    DpResult destroyPlayer(DpId id) override {
        std::lock_guard lock(mutex_);
        for (auto it = players_.begin(); it != players_.end(); ++it) {
            if (it->id != id || !it->local) continue;
            players_.erase(it);
            if (member_ && host_) {
                sendDestroyed(id);
                flushAndWake();
            }
            return DpResult::DP_OK;
        }
        return DpResult::DPERR_INVALIDPLAYER;
    }

    // The callback works on a copy, outside the lock, so it may call back into this object; mutex_
    // is not recursive and would block such a call.
    DpResult enumPlayers(const Guid*,
                         const std::function<bool(DpId, std::uint32_t, const DpName&, std::uint32_t)>& callback,
                         std::uint32_t) override {
        std::vector<Player> copy;
        {
            std::lock_guard lock(mutex_);
            if (!host_) return DpResult::DPERR_NOCONNECTION;
            copy = players_;
        }
        for (const Player& p : copy)
            if (!callback(p.id, DPPLAYERTYPE_PLAYER, p.name, p.flags)) break;
        return DpResult::DP_OK;
    }

    DpResult send(DpId from, DpId to, DpSend, const void* data, std::uint32_t size) override {
        if (!data && size) return DpResult::DPERR_INVALIDPARAMS;
        if (size > kMaxMessageBytes) return DpResult::DPERR_SENDTOOBIG;
        std::lock_guard lock(mutex_);
        if (!host_) return DpResult::DPERR_NOCONNECTION;
        const Player* sender = find(from);
        const Player* target = find(to);
        if (!sender || !sender->local || !target) return DpResult::DPERR_INVALIDPLAYER;
        auto* bytes = static_cast<const std::uint8_t*>(data);
        if (target->local) {
            queue({from, to, std::vector<std::uint8_t>(bytes, bytes + size)});
            return DpResult::DP_OK;
        }
        if (!member_) return DpResult::DPERR_INVALIDPLAYER;
        Writer w('M');
        w.u32(from);
        w.u32(to);
        w.raw(data, size);
        sendPacket(member_, w);
        flushAndWake();
        return DpResult::DP_OK;
    }

    // Hands out the oldest message. With a null or too small buffer the message stays queued and
    // *size gets the length needed, so the game can ask, allocate and call again.
    DpResult receive(DpId* from, DpId* to, DpReceive, void* data, std::uint32_t* size) override {
        if (!from || !to || !size) return DpResult::DPERR_INVALIDPARAMS;
        std::lock_guard lock(mutex_);
        if (inbox_.empty()) return DpResult::DPERR_NOMESSAGES;
        Queued& q = inbox_.front();
        if (*size < q.bytes.size() || !data) {
            *size = static_cast<std::uint32_t>(q.bytes.size());
            return DpResult::DPERR_BUFFERTOOSMALL;
        }
        std::memcpy(data, q.bytes.data(), q.bytes.size());
        *size = static_cast<std::uint32_t>(q.bytes.size());
        *from = q.from;
        *to = q.to;
        // Messages for all local players are queued once and go to whoever receives first; the
        // first local player is named as the target. With no local player it stays 0.
        if (*to == 0)
            for (const Player& p : players_)
                if (p.local) {
                    *to = p.id;
                    break;
                }
        // Comes last, because q refers to the entry being removed.
        inbox_.pop_front();
        return DpResult::DP_OK;
    }

private:
    // Each attempt makes a new ENet host, connects for up to 500 ms, sends 'J' and waits for the
    // answer. The do loop tries at least once, even with waitMs 0. On success host_ stays open for
    // the service thread; on the other returns it is null.
    DpResult join(ENetAddress addr, const Guid& instance, std::uint32_t waitMs) {
        using clock = std::chrono::steady_clock;
        const auto deadline = clock::now() + std::chrono::milliseconds(waitMs);
        do {
            host_ = enet_host_create(nullptr, 1, 1, 0, 0);
            if (!host_) return DpResult::DPERR_GENERIC;
            host_->maximumPacketSize = kMaxPacketBytes;
            ENetPeer* peer = enet_host_connect(host_, &addr, 1, 0);
            ENetEvent ev;
            const auto tryEnd = clock::now() + std::chrono::milliseconds(500);
            bool connected = false;
            while (peer && clock::now() < tryEnd && clock::now() < deadline + std::chrono::milliseconds(500)) {
                if (enet_host_service(host_, &ev, 10) <= 0) continue;
                if (ev.type == ENET_EVENT_TYPE_CONNECT) {
                    connected = true;
                    break;
                }
                if (ev.type == ENET_EVENT_TYPE_DISCONNECT) break;
                if (ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(ev.packet);
            }
            if (connected) {
                // The host checks this instance against its own; an all-zero one is accepted for
                // any session.
                Writer w('J');
                w.raw(&instance, 16);
                sendPacket(peer, w);
                // The wait for an answer is not cut off at the deadline, so a join can last longer
                // than waitMs.
                const auto answerEnd = clock::now() + std::chrono::milliseconds(2000);
                while (clock::now() < answerEnd) {
                    if (enet_host_service(host_, &ev, 10) <= 0) continue;
                    if (ev.type == ENET_EVENT_TYPE_DISCONNECT) break;
                    if (ev.type != ENET_EVENT_TYPE_RECEIVE) continue;
                    Reader r(ev.packet->data, ev.packet->dataLength);
                    std::uint8_t kind = 0;
                    r.raw(&kind, 1);
                    // Stays in force when an 'A' packet turns out too short.
                    DpResult result = DpResult::DPERR_GENERIC;
                    bool answered = false;
                    if (kind == 'A') {
                        answered = true;
                        // The reads follow the order in which handlePacket writes the 'A' packet:
                        // id base, description, count, then id, flags and name per player.
                        nextId_ = r.u32();
                        DpSessionDesc d = r.desc();
                        std::uint32_t count = r.u32();
                        std::vector<Player> remote;
                        // The count comes from the other machine, so a short packet or 16 players
                        // end the loop whatever it says.
                        for (std::uint32_t i = 0; r.ok && i < count && i < 16; ++i) {
                            // Braces evaluate their values from left to right, so the id is read
                            // before the flags. With parentheses that order would not be
                            // guaranteed.
                            Player p{r.u32(), {}, r.u32(), nullptr, false};
                            p.name.shortName = r.text();
                            remote.push_back(p);
                        }
                        // Description, players and member are taken over only from a packet that
                        // could be read to the end.
                        if (r.ok) {
                            desc_ = d;
                            players_ = remote;
                            member_ = peer;
                            // Shortens ENet's patience: a machine that stops acknowledging is
                            // given up within about 3 seconds. The 0 keeps ENet's default for the
                            // first argument.
                            enet_peer_timeout(peer, 0, 1000, 3000);
                            result = DpResult::DP_OK;
                        }
                    } else if (kind == 'R') {
                        answered = true;
                        result = static_cast<DpResult>(r.u32());
                    }
                    enet_packet_destroy(ev.packet);
                    // An answer is final, even a refusal. Only a missing answer or a lost
                    // connection leads to another attempt.
                    if (answered) {
                        if (result == DpResult::DP_OK) return result;
                        enet_host_destroy(host_);
                        host_ = nullptr;
                        return result;
                    }
                }
            }
            enet_host_destroy(host_);
            host_ = nullptr;
            if (clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        } while (clock::now() < deadline);
        return DpResult::DPERR_NOSESSIONS;
    }

    // Needs mutex_ held. The pointer goes stale as soon as players_ changes.
    const Player* find(DpId id) const {
        for (const Player& p : players_)
            if (p.id == id) return &p;
        return nullptr;
    }

    // Needs mutex_ held. System messages are exempt from the limit, since losing one would leave
    // the game with a wrong list of players.
    void queue(Queued q) {
        if (q.from != DPID_SYSMSG && inbox_.size() >= kMaxInboxMessages) return;
        DpId to = q.to;
        inbox_.push_back(std::move(q));
        // Wakes the addressed player, or each local player that has an event when the target is 0.
        for (const Player& p : players_)
            if (p.local && p.event && (to == 0 || p.id == to)) p.event->set();
    }

    // Queues a notice for the game: type, player type, id and player count, 16 bytes in all, or
    // the type alone for a lost session. Callers change players_ first, so the count is the one
    // after the change.
    void queueSystem(std::uint32_t type, DpId id) {
        Writer w(' ');
        // Drops the kind byte, which belongs to packets only; the game expects the type at the
        // start.
        w.bytes.clear();
        w.u32(type);
        if (type != DPSYS_SESSIONLOST) {
            w.u32(DPPLAYERTYPE_PLAYER);
            w.u32(id);
            w.u32(static_cast<std::uint32_t>(players_.size()));
        }
        queue({DPID_SYSMSG, 0, std::move(w.bytes)});
    }

    // Callers make sure that member_ is set.
    void sendDestroyed(DpId id) {
        Writer w('D');
        w.u32(id);
        sendPacket(member_, w);
    }

    // The other machine is gone: its players leave the session.
    void dropMember(bool orderly) {
        bool hadPlayers = false;
        for (auto it = players_.begin(); it != players_.end();) {
            if (it->local) {
                ++it;
                continue;
            }
            // Kept before erase, which invalidates the entry.
            DpId id = it->id;
            it = players_.erase(it);
            queueSystem(DPSYS_DESTROYPLAYERORGROUP, id);
            hadPlayers = true;
        }
        // Leaves the place free, so a session host can take another joiner.
        member_ = nullptr;
        // Only a joiner whose link broke gets this, and only if the host had no players; otherwise
        // the destroy notices above already tell the game.
        if (!orderly && !sessionHost_ && !hadPlayers) queueSystem(DPSYS_SESSIONLOST, 0);
    }

    void handlePacket(ENetPeer* peer, const std::uint8_t* data, std::size_t size) {
        Reader r(data, size);
        std::uint8_t kind = 0;
        r.raw(&kind, 1);
        if (!r.ok) return;
        if (kind == 'J' && sessionHost_) {
            Guid instance;
            r.raw(&instance, 16);
            std::size_t local = 0;
            for (const Player& p : players_) local += p.local;
            Writer refuse('R');
            if (!r.ok || (instance != Guid{} && instance != desc_.instance)) {
                refuse.u32(static_cast<std::uint32_t>(DpResult::DPERR_NOSESSIONS));
            } else if ((member_ && member_ != peer) || (desc_.maxPlayers != 0 && local >= desc_.maxPlayers)) {
                refuse.u32(static_cast<std::uint32_t>(DpResult::DPERR_NONEWPLAYERS));
            } else {
                member_ = peer;
                enet_peer_timeout(peer, 0, 1000, 3000);
                Writer w('A');
                w.u32(kJoinerIdBase);
                DpSessionDesc d = desc_;
                d.currentPlayers = static_cast<std::uint32_t>(players_.size());
                w.desc(d);
                w.u32(static_cast<std::uint32_t>(players_.size()));
                for (const Player& p : players_) {
                    w.u32(p.id);
                    w.u32(p.flags);
                    w.text(p.name.shortName);
                }
                sendPacket(peer, w);
                return;
            }
            sendPacket(peer, refuse);
            return;
        }
        // Everything else is only taken from the machine that is in the session.
        if (peer != member_) return;
        if (kind == 'C') {
            Player p{r.u32(), {}, r.u32(), nullptr, false};
            p.name.shortName = r.text();
            if (!r.ok || p.id == DPID_SYSMSG || find(p.id)) return;
            if (desc_.maxPlayers != 0 && players_.size() >= desc_.maxPlayers) return;
            players_.push_back(p);
            queueSystem(DPSYS_CREATEPLAYERORGROUP, p.id);
        } else if (kind == 'D') {
            DpId id = r.u32();
            const Player* p = find(id);
            if (!r.ok || !p || p->local) return;
            std::erase_if(players_, [id](const Player& q) { return q.id == id; });
            queueSystem(DPSYS_DESTROYPLAYERORGROUP, id);
        } else if (kind == 'M') {
            DpId from = r.u32();
            DpId to = r.u32();
            const Player* sender = find(from);
            const Player* target = find(to);
            // A message must come from one of the other machine's players to one of ours.
            if (!r.ok || !sender || sender->local || !target || !target->local) return;
            queue({from, to, r.rest()});
        }
    }

    // The address sessions are looked for and created at: the connection's, or the one the player
    // gave when asked.
    const std::string& sessionAddress() const { return address_.empty() && asked_ ? *asked_ : address_; }

    // The search stays open between refreshes of the session list: the first search of a list sends
    // to every target kSearchSends times over the time-out and waits for it (a search of one host
    // ends at its answer); a refresh within kStandingSearchMs of the last one takes the answers that
    // came since, sends again and waits only kRefreshWaitMs, so a list dialog that refreshes is
    // never held up for the whole time-out. A session is listed while it answered one of the last
    // two searches. False when no socket could be made.
    bool search(const std::vector<ENetAddress>& targets, bool oneHost, const Guid& application, std::uint32_t timeoutMs) {
        using clock = std::chrono::steady_clock;
        const auto start = clock::now();
        const bool standing = searchFd_ >= 0 &&
                              std::equal(searchTargets_.begin(), searchTargets_.end(), targets.begin(), targets.end(),
                                         [](const ENetAddress& a, const ENetAddress& b) {
                                             return a.host == b.host && a.port == b.port;
                                         }) && searchApplication_ == application &&
                              start - lastSearch_ < std::chrono::milliseconds(kStandingSearchMs);
        if (!standing) {
            endSearch();
            searchFd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            if (searchFd_ < 0) return false;
            const int on = 1;
            setsockopt(searchFd_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
            searchNonce_ = freshSearchNonce();
            searchTargets_ = targets;
            searchApplication_ = application;
            found_.clear();
        }
        const std::uint32_t waitMs = standing ? std::min(timeoutMs, kRefreshWaitMs) : timeoutMs;
        // Refreshes that come quicker than kMinResendMs take answers without searching again, so a
        // list cannot search more often than the sessions answer.
        const int sendsNow = !standing ? kSearchSends : start - lastSend_ >= std::chrono::milliseconds(kMinResendMs) ? 1 : 0;
        if (sendsNow > 0) ++searchRound_;
        const auto deadline = start + std::chrono::milliseconds(waitMs);
        const auto sendEvery = std::chrono::milliseconds(std::max<std::uint32_t>(waitMs / std::max(sendsNow, 1), 1));
        bool answered = takeAnswers(oneHost);
        int sends = 0;
        while (!(oneHost && answered) && clock::now() < deadline) {
            if (sends < sendsNow && clock::now() >= start + sends * sendEvery) {
                sendSearch();
                ++sends;
            }
            const auto until = sends < sendsNow ? std::min(deadline, start + sends * sendEvery) : deadline;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - clock::now()).count();
            pollfd p{searchFd_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(std::max<long long>(left, 0)) + 1) > 0) answered |= takeAnswers(oneHost);
        }
        lastSearch_ = clock::now();
        const unsigned round = searchRound_;
        found_.erase(std::remove_if(found_.begin(), found_.end(), [round](const Found& f) { return f.round + 1 < round; }),
                     found_.end());
        return true;
    }

    void sendSearch() {
        lastSend_ = std::chrono::steady_clock::now();
        const std::vector<std::uint8_t> query = searchDatagram(searchNonce_, searchApplication_);
        for (const ENetAddress& t : searchTargets_) {
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_addr.s_addr = t.host;
            to.sin_port = htons(t.port);
            sendto(searchFd_, query.data(), query.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        }
    }

    // Reads every answer waiting on the search's socket into found_; true when one was read.
    bool takeAnswers(bool oneHost) {
        bool any = false;
        std::uint8_t buf[kSearchBytes + 1];
        sockaddr_in from{};
        socklen_t fromSize = sizeof from;
        ssize_t n;
        while ((n = recvfrom(searchFd_, buf, sizeof buf, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &fromSize)) >=
               0) {
            DpSessionDesc d;
            const bool good = fromSize == sizeof from && from.sin_family == AF_INET &&
                              readAnswer(buf, static_cast<std::size_t>(n), searchNonce_, &d) &&
                              d.application == searchApplication_;
            fromSize = sizeof from;
            if (!good) continue;
            const ENetAddress where{from.sin_addr.s_addr, ntohs(from.sin_port)};
            const auto known =
                std::find_if(found_.begin(), found_.end(), [&](const Found& f) { return f.desc.instance == d.instance; });
            if (known != found_.end()) {
                *known = {d, where, searchRound_};
            } else if (found_.size() < kMaxSessionsFound) {
                found_.push_back({d, where, searchRound_});
            } else {
                continue;
            }
            any = true;
            if (oneHost) break;
        }
        return any;
    }

    void endSearch() {
        if (searchFd_ >= 0) ::close(searchFd_);
        searchFd_ = -1;
    }

    // ENet hands every datagram to this first: searches are answered (or dropped) here, everything
    // else goes on to ENet.
    static int ENET_CALLBACK interceptSearch(ENetHost* host, ENetEvent*) {
        const auto kind = detail::searchKind(host->receivedData, host->receivedDataLength);
        if (kind == detail::SearchKind::None) return 0;
        if (kind == detail::SearchKind::Answer) return 1;
        if (servicingSession && servicingSession->host_ == host)
            servicingSession->answerSearch(host->receivedAddress, host->receivedData, host->receivedDataLength);
        return 1;
    }

    // Called with the lock held, on the service thread. Only a session with room for a player
    // answers, only well-formed searches of its own application, only to one machine, and only
    // so often.
    void answerSearch(const ENetAddress& from, const std::uint8_t* data, std::size_t size) {
        Nonce nonce;
        Guid application;
        if (!sessionHost_ || member_ || !readSearch(data, size, &nonce, &application) ||
            application != desc_.application || !answerable(from.host, from.port))
            return;
        if (desc_.maxPlayers != 0 && players_.size() >= desc_.maxPlayers) return;
        const auto now = std::chrono::steady_clock::now();
        if (now - answerWindow_ >= std::chrono::seconds(1)) {
            answerWindow_ = now;
            answersInWindow_ = 0;
        }
        if (answersInWindow_ >= kMaxAnswersPerSecond) return;
        ++answersInWindow_;
        DpSessionDesc d = desc_;
        d.currentPlayers = static_cast<std::uint32_t>(players_.size());
        std::vector<std::uint8_t> answer = answerDatagram(nonce, d);
        ENetBuffer buffer{answer.data(), answer.size()};
        enet_socket_send(host_->socket, &from, &buffer, 1);
    }

    // Sends what was queued at once, and tells the service thread that an answer is now awaited.
    void flushAndWake() {
        enet_host_flush(host_);
        wakeService();
    }

    void wakeService() {
        const std::uint64_t one = 1;
        if (wake_ >= 0) (void)!write(wake_, &one, sizeof one);
    }

    // Whether ENet waits for something that its timers resend or time out soon: a connection being
    // made or ended, data not yet acknowledged, acknowledgements not yet sent.
    bool deliveryPending() const {
        for (std::size_t i = 0; i < host_->peerCount; ++i) {
            ENetPeer& p = host_->peers[i];
            if (p.state == ENET_PEER_STATE_DISCONNECTED) continue;
            if (p.state != ENET_PEER_STATE_CONNECTED) return true;
            if (!enet_list_empty(&p.sentReliableCommands) || !enet_list_empty(&p.outgoingCommands) ||
                !enet_list_empty(&p.acknowledgements))
                return true;
        }
        return false;
    }

    // The session's service thread sleeps in poll() on the session's socket and the wake-up event:
    // it runs when a datagram arrives, when this machine has sent (so that ENet's resend timers are
    // served), and otherwise only as often as ENet's pings and time-outs need.
    void serviceLoop() {
        servicingSession = this;
        pollfd fds[2] = {{host_->socket, POLLIN, 0}, {wake_, POLLIN, 0}};
        while (!stop_) {
            int waitMs = kIdleServiceMs;
            {
                std::lock_guard lock(mutex_);
                ENetEvent ev;
                while (enet_host_service(host_, &ev, 0) > 0) {
                    if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
                        handlePacket(ev.peer, ev.packet->data, ev.packet->dataLength);
                        enet_packet_destroy(ev.packet);
                    } else if (ev.type == ENET_EVENT_TYPE_DISCONNECT && ev.peer == member_) {
                        dropMember(ev.data == 1);
                    }
                }
                if (deliveryPending()) waitMs = kDeliveryServiceMs;
            }
            if (stop_) break;
            fds[0].revents = fds[1].revents = 0;
            if (poll(fds, wake_ >= 0 ? 2 : 1, waitMs) > 0 && (fds[1].revents & POLLIN)) {
                std::uint64_t count = 0;
                (void)!read(wake_, &count, sizeof count);
            }
        }
        servicingSession = nullptr;
    }

    // How long the service thread sleeps at most: while ENet awaits an acknowledgement or a
    // connection, and otherwise (well within ENet's ping period and time-outs).
    static constexpr int kDeliveryServiceMs = 2;
    static constexpr int kIdleServiceMs = 100;

    std::mutex mutex_;
    ENetHost* host_ = nullptr;
    ENetPeer* member_ = nullptr;  // the other machine of the session
    bool sessionHost_ = false;
    std::string address_;
    bool initialized_ = false;
    std::optional<std::string> asked_;  // the player's answer to the address prompt
    // The sessions the search found, where each answered, and the search round that last heard it.
    struct Found {
        DpSessionDesc desc;
        ENetAddress where;
        unsigned round;
    };
    std::vector<Found> found_;
    // The open search (see search()).
    static constexpr std::uint32_t kStandingSearchMs = 10000;
    static constexpr std::uint32_t kRefreshWaitMs = 100;
    static constexpr std::uint32_t kMinResendMs = 250;
    int searchFd_ = -1;
    Nonce searchNonce_;
    std::vector<ENetAddress> searchTargets_;
    Guid searchApplication_{};
    std::chrono::steady_clock::time_point lastSearch_, lastSend_;
    unsigned searchRound_ = 0;
    std::chrono::steady_clock::time_point answerWindow_;
    int answersInWindow_ = 0;
    int wake_ = -1;  // eventfd that wakes the service thread
    DpSessionDesc desc_;
    std::vector<Player> players_;
    std::deque<Queued> inbox_;
    // Goes up with each player created here and is not lowered when one is destroyed, so ids are
    // not reused within a session.
    DpId nextId_ = kJoinerIdBase;
    std::thread service_;
    // Atomic, because close sets it without the lock while the service thread reads it.
    std::atomic<bool> stop_{false};
};

// Stands in for a lobby program: environment variables say whether to create or join a session,
// and where. With neither mode set, the methods answer DPERR_NOTLOBBIED.
class EnvLobby final : public DirectPlayLobby {
public:
    EnvLobby() {
        std::string mode = envOr("ZINDLE_LOBBY", "");
        if (mode == "create") settings_.flags = DpConnectionFlags::DPLCONNECTION_CREATESESSION;
        else if (mode == "join") settings_.flags = DpConnectionFlags::DPLCONNECTION_JOINSESSION;
        else return;
        lobbied_ = true;
        settings_.address = envOr("ZINDLE_LOBBY_ADDRESS", "127.0.0.1");
        settings_.session.size = kDpSessionDescSize;
        std::string name = envOr("ZINDLE_LOBBY_SESSION", "Zindle2X");
        // Copies at most 127 characters; longer names are cut.
        std::strncpy(settings_.session.sessionName, name.c_str(), sizeof settings_.session.sessionName - 1);
        settings_.playerName.shortName = envOr("ZINDLE_LOBBY_PLAYER", "Player");
    }

    DpResult getConnectionSettings(std::uint32_t, DpLobbyConnection* out, std::uint32_t* size) override {
        if (!lobbied_) return DpResult::DPERR_NOTLOBBIED;
        if (!size) return DpResult::DPERR_INVALIDPARAMS;
        // Called with a null or too small buffer, it reports the size needed, so the game can
        // allocate and ask again.
        if (!out || *size < sizeof(DpLobbyConnection)) {
            *size = sizeof(DpLobbyConnection);
            return DpResult::DPERR_BUFFERTOOSMALL;
        }
        *out = settings_;
        return DpResult::DP_OK;
    }

    DpResult setConnectionSettings(std::uint32_t, std::uint32_t, const DpLobbyConnection& c) override {
        if (!lobbied_) return DpResult::DPERR_NOTLOBBIED;
        settings_ = c;
        return DpResult::DP_OK;
    }

    // Opens the session described by the settings and hands over the connected object. On failure
    // *out is left as it was and the new object closes itself.
    DpResult connect(std::uint32_t flags, std::unique_ptr<DirectPlay>* out) override {
        if (!out) return DpResult::DPERR_INVALIDPARAMS;
        if (flags != 0) return DpResult::DPERR_INVALIDFLAGS;
        if (!lobbied_) return DpResult::DPERR_NOTLOBBIED;
        auto dp = std::make_unique<EnetDirectPlay>();
        dp->setAddress(settings_.address);
        bool create = (settings_.flags & DpConnectionFlags::DPLCONNECTION_CREATESESSION) != DpConnectionFlags::None;
        DpSessionDesc desc = settings_.session;
        // The settings may have been replaced through setConnectionSettings, and openSession
        // refuses any other size.
        desc.size = kDpSessionDescSize;
        // Waits longer than a plain open, 15 seconds against 3, so a joining game may be started
        // well before its host.
        DpResult r = dp->openSession(desc, create ? DpOpen::DPOPEN_CREATE : DpOpen::DPOPEN_JOIN, 15000);
        if (r != DpResult::DP_OK) return r;
        *out = std::move(dp);
        return DpResult::DP_OK;
    }

private:
    bool lobbied_ = false;
    DpLobbyConnection settings_;
};

}  // namespace

// The signal is remembered when nobody waits, and several calls before a wait count as one. A
// woken thread should therefore receive until DPERR_NOMESSAGES.
void DpEvent::set() {
    {
        std::lock_guard lock(mutex_);
        signalled_ = true;
    }
    // Notifies after the lock is released, so the woken thread does not run straight into it.
    cv_.notify_one();
}

void DpEvent::wait() {
    std::unique_lock lock(mutex_);
    // The condition covers a signal set before the wait and ignores spurious wakeups.
    cv_.wait(lock, [this] { return signalled_; });
    signalled_ = false;
}

// Returns false when the time runs out; 0 just checks. Success uses up the signal, as in wait.
bool DpEvent::waitFor(std::uint32_t milliseconds) {
    std::unique_lock lock(mutex_);
    if (!cv_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return signalled_; })) return false;
    signalled_ = false;
    return true;
}

// The object has no address yet: until initializeConnection supplies one, enumSessions and open
// return DPERR_UNINITIALIZED.
DpResult createDirectPlay(std::unique_ptr<DirectPlay>* out) {
    if (!out) return DpResult::DPERR_INVALIDPARAMS;
    if (!enetReady()) return DpResult::DPERR_GENERIC;
    *out = std::make_unique<EnetDirectPlay>();
    return DpResult::DP_OK;
}

// Succeeds without a lobby too; the game finds out from the object's methods.
DpResult createDirectPlayLobby(std::unique_ptr<DirectPlayLobby>* out) {
    if (!out) return DpResult::DPERR_INVALIDPARAMS;
    *out = std::make_unique<EnvLobby>();
    return DpResult::DP_OK;
}

const char* dpResultName(DpResult result) {
    switch (result) {
// Turns each listed enumerator into a case that returns its own spelling. A value not listed falls
// through to the return below the switch.
#define NAME(x) \
    case DpResult::x: return #x;
        NAME(DP_OK) NAME(DPERR_ALREADYINITIALIZED) NAME(DPERR_GENERIC) NAME(DPERR_OUTOFMEMORY) NAME(DPERR_INVALIDPARAMS) NAME(CLASS_E_NOAGGREGATION)
        NAME(DPERR_BUFFERTOOSMALL) NAME(DPERR_CANTADDPLAYER) NAME(DPERR_CANTCREATESESSION) NAME(DPERR_EXCEPTION)
        NAME(DPERR_INVALIDFLAGS) NAME(DPERR_INVALIDOBJECT) NAME(DPERR_INVALIDPLAYER) NAME(DPERR_NOCONNECTION)
        NAME(DPERR_NOMESSAGES) NAME(DPERR_NOSESSIONS) NAME(DPERR_SENDTOOBIG) NAME(DPERR_TIMEOUT) NAME(DPERR_BUSY)
        NAME(DPERR_USERCANCEL) NAME(DPERR_UNINITIALIZED) NAME(DPERR_NONEWPLAYERS) NAME(DPERR_CONNECTING)
        NAME(DPERR_INVALIDINTERFACE) NAME(DPERR_NOTLOBBIED) NAME(DPERR_NOTLOGGEDIN)
#undef NAME
    }
    return "DPERR_UNKNOWN";
}

std::ostream& operator<<(std::ostream& out, DpResult result) { return out << dpResultName(result); }

}  // namespace host
