#include "host/dplay.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

using namespace host;

namespace {

// Each test program and each test gets its own port, so parallel runs never meet.
std::string freshAddress() {
    static int next = 0;
    // Keeps the port within 20000 to 49999. With process id 1000 the first call gives 20000 + 7000
    // = 27000 and the second 27131, so tests in one program get different ports as well.
    int port = 20000 + (getpid() * 7 + next++ * 131) % 30000;
    return "127.0.0.1:" + std::to_string(port);
}

// Used both to create the session and to search for it, so the two sides agree on the application
// id. The limit of two players is what the test with a third machine runs into.
DpSessionDesc sessionDesc() {
    DpSessionDesc d;
    d.size = kDpSessionDescSize;
    d.flags = DpSessionFlags::DPSESSION_KEEPALIVE | DpSessionFlags::DPSESSION_MIGRATEHOST;
    d.application.data1 = 0x6D2F1A30;
    d.maxPlayers = 2;
    std::strcpy(d.sessionName, "test");
    return d;
}

std::unique_ptr<DirectPlay> connected(const std::string& address) {
    std::unique_ptr<DirectPlay> dp;
    EXPECT_EQ(createDirectPlay(&dp), DpResult::DP_OK);
    // The address goes over as its bare characters, without a terminating zero.
    dp->initializeConnection(std::vector<std::uint8_t>(address.begin(), address.end()), 0);
    return dp;
}

// On any result other than DP_OK, bytes stays empty.
struct Received {
    DpResult result;
    DpId from = 0, to = 0;
    std::vector<std::uint8_t> bytes;
};

// Waits on the player's event until a message can be taken.
Received receiveOne(DirectPlay& dp, DpEvent& event) {
    Received r{DpResult::DPERR_NOMESSAGES, 0, 0, {}};
    // Tries to receive before waiting, so a message that is already queued is taken at once. Any
    // result but DPERR_NOMESSAGES ends the loop, and 50 tries bound the wait when nothing comes.
    for (int i = 0; i < 50 && r.result == DpResult::DPERR_NOMESSAGES; ++i) {
        std::uint8_t buf[600];
        // Set again for each try, because receive takes the buffer's capacity here and writes back
        // the message's length.
        std::uint32_t size = sizeof buf;
        r.result = dp.receive(&r.from, &r.to, DpReceive::DPRECEIVE_ALL, buf, &size);
        if (r.result == DpResult::DP_OK) r.bytes.assign(buf, buf + size);
        else event.waitFor(100);
    }
    return r;
}

// Reads a 32-bit field from a message; memcpy allows any alignment. A message too short for the
// field gives 0, so the comparison in the test fails instead of reading past the end.
std::uint32_t word(const std::vector<std::uint8_t>& b, std::size_t at) {
    std::uint32_t v = 0;
    if (b.size() >= at + 4) std::memcpy(&v, b.data() + at, 4);
    return v;
}

struct SessionPair : ::testing::Test {
    void SetUp() override {
        address = freshAddress();
        host = connected(address);
        joiner = connected(address);
        ASSERT_EQ(host->open(sessionDesc(), DpOpen::DPOPEN_CREATE), DpResult::DP_OK);
        // The host's player exists before anyone joins, so a joiner can find it in the list of
        // players.
        ASSERT_EQ(host->createPlayer(&hostId, {"Me", ""}, &hostEvent, nullptr, 0, DpPlayerFlags::DPPLAYER_SERVERPLAYER),
                  DpResult::DP_OK);
    }
    // Finds the session, joins it and adds a player. The description is copied out of the callback
    // because the pointer belongs to the enumeration, and open needs the description that was
    // found, not the one searched for.
    void join() {
        bool seen = false;
        ASSERT_EQ(joiner->enumSessions(sessionDesc(), 0,
                                       [&](const DpSessionDesc* d) {
                                           if (d) {
                                               EXPECT_STREQ(d->sessionName, "test");
                                               chosen = *d;
                                               seen = true;
                                           }
                                           // A null description marks the end of a search round;
                                           // returning false then stops the search, where true
                                           // would go on looking.
                                           return d != nullptr;
                                       },
                                       0),
                  DpResult::DP_OK);
        ASSERT_TRUE(seen);
        ASSERT_EQ(joiner->open(chosen, DpOpen::DPOPEN_JOIN), DpResult::DP_OK);
        // Both players are called "Me": names may repeat, since ids tell the players apart.
        ASSERT_EQ(joiner->createPlayer(&joinerId, {"Me", ""}, &joinerEvent, nullptr, 0, DpPlayerFlags::None),
                  DpResult::DP_OK);
    }
    std::string address;
    std::unique_ptr<DirectPlay> host, joiner;
    DpEvent hostEvent, joinerEvent;
    DpId hostId = 0, joinerId = 0;
    DpSessionDesc chosen;
};

}  // namespace

TEST_F(SessionPair, JoinerAppearsMessagesArriveInOrderAndLeavingIsReported) {
    join();
    Received created = receiveOne(*host, hostEvent);
    ASSERT_EQ(created.result, DpResult::DP_OK);
    // Notices from the system come from DPID_SYSMSG, not from a player. Their first word is the
    // kind of notice, and the word at offset 8 is the id of the player concerned.
    EXPECT_EQ(created.from, DPID_SYSMSG);
    EXPECT_EQ(word(created.bytes, 0), DPSYS_CREATEPLAYERORGROUP);
    EXPECT_EQ(word(created.bytes, 8), joinerId);

    // The joiner finds the host's player among the session's players.
    DpId other = 0;
    joiner->enumPlayers(nullptr, [&](DpId id, std::uint32_t, const DpName&, std::uint32_t) {
        if (id != joinerId) other = id;
        return true;
    }, 0);
    EXPECT_EQ(other, hostId);

    for (int i = 0; i < 20; ++i) {
        std::uint8_t msg[12] = {'d', 'a', 't', 'a'};
        // Byte 8 carries the sequence number, so the loop below notices a lost, repeated or
        // swapped message.
        msg[8] = static_cast<std::uint8_t>(i);
        ASSERT_EQ(joiner->send(joinerId, hostId, DpSend::DPSEND_GUARANTEED, msg, sizeof msg), DpResult::DP_OK);
    }
    for (int i = 0; i < 20; ++i) {
        Received r = receiveOne(*host, hostEvent);
        ASSERT_EQ(r.result, DpResult::DP_OK);
        EXPECT_EQ(r.from, joinerId);
        EXPECT_EQ(r.to, hostId);
        ASSERT_EQ(r.bytes.size(), 12u);
        EXPECT_EQ(r.bytes[8], i);
    }

    // A message larger than the buffer stays queued and tells the size it needs.
    std::vector<std::uint8_t> big(700, 7);
    ASSERT_EQ(host->send(hostId, joinerId, DpSend::DPSEND_GUARANTEED, big.data(), 700), DpResult::DP_OK);
    // Waits for the event first, as receive is called just once here and does not go through
    // receiveOne.
    joinerEvent.waitFor(2000);
    std::uint8_t small[16];
    std::uint32_t size = sizeof small;
    DpId from = 0, to = 0;
    EXPECT_EQ(joiner->receive(&from, &to, DpReceive::DPRECEIVE_ALL, small, &size), DpResult::DPERR_BUFFERTOOSMALL);
    EXPECT_EQ(size, 700u);

    // Two different refusals: the first names a receiver that does not exist, the second a sender
    // that belongs to the other machine.
    EXPECT_EQ(joiner->send(joinerId, 0x7777, DpSend::DPSEND_GUARANTEED, small, 4), DpResult::DPERR_INVALIDPLAYER);
    EXPECT_EQ(joiner->send(hostId, hostId, DpSend::DPSEND_GUARANTEED, small, 4), DpResult::DPERR_INVALIDPLAYER);

    joiner->close();
    // Closing without destroying the player first still tells the host, which then no longer
    // accepts the id as a receiver.
    Received gone = receiveOne(*host, hostEvent);
    ASSERT_EQ(gone.result, DpResult::DP_OK);
    EXPECT_EQ(word(gone.bytes, 0), DPSYS_DESTROYPLAYERORGROUP);
    EXPECT_EQ(word(gone.bytes, 8), joinerId);
    EXPECT_EQ(host->send(hostId, joinerId, DpSend::DPSEND_GUARANTEED, small, 4), DpResult::DPERR_INVALIDPLAYER);
}

TEST_F(SessionPair, ASessionOfTwoTakesNoThirdMachineAndNoThirdPlayer) {
    join();
    auto third = connected(address);
    // Both places are taken, so the refusal comes at open, before the third machine could try to
    // create a player. The host itself is bound by the same limit below.
    EXPECT_EQ(third->open(chosen, DpOpen::DPOPEN_JOIN), DpResult::DPERR_NONEWPLAYERS);
    DpId extra = 0;
    EXPECT_EQ(host->createPlayer(&extra, {"Me", ""}, nullptr, nullptr, 0, DpPlayerFlags::None),
              DpResult::DPERR_CANTADDPLAYER);
}

TEST(DirectPlayLobby, ConnectionSettingsComeFromTheEnvironment) {
    std::unique_ptr<DirectPlayLobby> lobby;
    unsetenv("ZINDLE_LOBBY");
    ASSERT_EQ(createDirectPlayLobby(&lobby), DpResult::DP_OK);
    std::uint32_t size = 0;
    EXPECT_EQ(lobby->getConnectionSettings(0, nullptr, &size), DpResult::DPERR_NOTLOBBIED);

    std::string address = freshAddress();
    setenv("ZINDLE_LOBBY", "create", 1);
    setenv("ZINDLE_LOBBY_ADDRESS", address.c_str(), 1);
    setenv("ZINDLE_LOBBY_PLAYER", "Alice", 1);
    // A lobby object takes its settings when it is created. This one keeps "create" although the
    // variable changes to "join" on the next line, and all three variables are gone before either
    // object is used.
    ASSERT_EQ(createDirectPlayLobby(&lobby), DpResult::DP_OK);
    setenv("ZINDLE_LOBBY", "join", 1);
    std::unique_ptr<DirectPlayLobby> joinLobby;
    ASSERT_EQ(createDirectPlayLobby(&joinLobby), DpResult::DP_OK);
    unsetenv("ZINDLE_LOBBY");
    unsetenv("ZINDLE_LOBBY_ADDRESS");
    unsetenv("ZINDLE_LOBBY_PLAYER");

    // Without a structure to fill, the call reports DPERR_BUFFERTOOSMALL; the earlier
    // DPERR_NOTLOBBIED meant there were no settings at all.
    EXPECT_EQ(lobby->getConnectionSettings(0, nullptr, &size), DpResult::DPERR_BUFFERTOOSMALL);
    DpLobbyConnection c;
    ASSERT_EQ(lobby->getConnectionSettings(0, &c, &size), DpResult::DP_OK);
    EXPECT_EQ(c.flags, DpConnectionFlags::DPLCONNECTION_CREATESESSION);
    EXPECT_EQ(c.playerName.shortName, "Alice");
    // The changed settings have to be handed back before connect, which creates the session from
    // them.
    c.session.maxPlayers = 2;
    ASSERT_EQ(lobby->setConnectionSettings(0, 0, c), DpResult::DP_OK);

    // The joiner may start first: it keeps looking for the host for a while.
    std::unique_ptr<DirectPlay> joined;
    // Starts as an error so that success has to come from connect. The thread writes it, and it is
    // read after joinerThread.join().
    DpResult joinResult = DpResult::DPERR_GENERIC;
    std::thread joinerThread([&] { joinResult = joinLobby->connect(0, &joined); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::unique_ptr<DirectPlay> hosted;
    ASSERT_EQ(lobby->connect(0, &hosted), DpResult::DP_OK);
    joinerThread.join();
    ASSERT_EQ(joinResult, DpResult::DP_OK);
    DpId a = 0, b = 0;
    EXPECT_EQ(hosted->createPlayer(&a, {"Alice", ""}, nullptr, nullptr, 0, DpPlayerFlags::None), DpResult::DP_OK);
    EXPECT_EQ(joined->createPlayer(&b, {"Bob", ""}, nullptr, nullptr, 0, DpPlayerFlags::None), DpResult::DP_OK);
    EXPECT_NE(a, b);
}

// ---- Finding sessions on the local network ----

namespace {

constexpr std::size_t kSearchBytes = 200;
const Guid kGame{0x6D2F1A30, 0x3B7C, 0x11D2, {0x9E, 0x45, 0x00, 0xA0, 0xC9, 0xD3, 0xE8, 0xF1}};

int freshPort() {
    static int next = 0;
    return 20000 + (getpid() * 11 + 5000 + next++ * 197) % 30000;
}

DpSessionDesc gameSession(const char* name) {
    DpSessionDesc d = sessionDesc();
    d.application = kGame;
    std::strcpy(d.sessionName, name);
    return d;
}

std::unique_ptr<DirectPlay> hostAt(int port, const char* name) {
    auto dp = connected(":" + std::to_string(port));
    EXPECT_EQ(dp->open(gameSession(name), DpOpen::DPOPEN_CREATE), DpResult::DP_OK);
    return dp;
}

std::vector<DpSessionDesc> searchAt(DirectPlay& dp) {
    std::vector<DpSessionDesc> found;
    bool ended = false;
    EXPECT_EQ(dp.enumSessions(gameSession(""), 600,
                              [&](const DpSessionDesc* d) {
                                  if (!d) ended = true;
                                  else found.push_back(*d);
                                  return d != nullptr;
                              },
                              0),
              DpResult::DP_OK);
    EXPECT_TRUE(ended);
    return found;
}

std::vector<std::uint8_t> bytes(const void* p, std::size_t n) {
    auto* b = static_cast<const std::uint8_t*>(p);
    return {b, b + n};
}

// A search as the game sends it, with the application and nonce given.
std::vector<std::uint8_t> search(const Guid& application, std::uint8_t nonce = 7) {
    std::vector<std::uint8_t> s = bytes("Zdl2seek", 8);
    const std::uint32_t version = 1;
    auto v = bytes(&version, 4);
    s.insert(s.end(), v.begin(), v.end());
    s.insert(s.end(), 16, nonce);
    auto a = bytes(&application, 16);
    s.insert(s.end(), a.begin(), a.end());
    s.resize(kSearchBytes, 0);
    return s;
}

struct UdpSocket {
    explicit UdpSocket(int port = 0) {
        fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    }
    ~UdpSocket() { ::close(fd); }
    void sendTo(const std::vector<std::uint8_t>& b, const sockaddr_in& to) const {
        sendto(fd, b.data(), b.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
    void sendTo(const std::vector<std::uint8_t>& b, int port) const {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(static_cast<std::uint16_t>(port));
        sendTo(b, to);
    }
    // The next datagram within `ms`, and where it came from; empty when none came.
    std::vector<std::uint8_t> receive(int ms, sockaddr_in* from = nullptr) const {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, ms) <= 0) return {};
        std::vector<std::uint8_t> b(70000);
        sockaddr_in f{};
        socklen_t n = sizeof f;
        const ssize_t got = recvfrom(fd, b.data(), b.size(), 0, reinterpret_cast<sockaddr*>(&f), &n);
        if (from) *from = f;
        b.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        return b;
    }
    int fd;
};

}  // namespace

// Searched with no host named, a session of this game on this machine answers, and the session
// found is joined where it answered.
TEST(SessionSearch, ASessionOnTheLocalNetworkIsFoundAndJoined) {
    const int port = freshPort();
    auto host = hostAt(port, "room");
    DpEvent hostEvent;
    DpId hostId = 0, joinerId = 0;
    ASSERT_EQ(host->createPlayer(&hostId, {"Me", ""}, &hostEvent, nullptr, 0, DpPlayerFlags::DPPLAYER_SERVERPLAYER),
              DpResult::DP_OK);
    auto joiner = connected(":" + std::to_string(port));
    const auto found = searchAt(*joiner);
    ASSERT_EQ(found.size(), 1u) << "each session is listed once, however many ways the search reached it";
    EXPECT_STREQ(found[0].sessionName, "room");
    EXPECT_EQ(found[0].maxPlayers, 2u);
    ASSERT_EQ(joiner->open(found[0], DpOpen::DPOPEN_JOIN), DpResult::DP_OK);
    ASSERT_EQ(joiner->createPlayer(&joinerId, {"Me", ""}, nullptr, nullptr, 0, DpPlayerFlags::None), DpResult::DP_OK);
    Received created = receiveOne(*host, hostEvent);
    EXPECT_EQ(word(created.bytes, 0), DPSYS_CREATEPLAYERORGROUP);
    EXPECT_EQ(word(created.bytes, 8), joinerId);
    // A session with both its players has no room: it no longer answers.
    auto third = connected(":" + std::to_string(port));
    EXPECT_TRUE(searchAt(*third).empty());
}

// The list dialog searches again every few seconds: a refresh lists the sessions that still answer,
// one that opened since, and drops one that has closed once it has missed two searches.
TEST(SessionSearch, RefreshesFollowSessionsThatOpenAndClose) {
    const int port = freshPort();
    auto joiner = connected(":" + std::to_string(port));
    // Refreshes a little apart, as the dialog's are (a search goes out at most every 250 ms).
    const auto refresh = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return searchAt(*joiner);
    };
    EXPECT_TRUE(searchAt(*joiner).empty());
    auto host = hostAt(port, "room");
    ASSERT_EQ(refresh().size(), 1u);
    ASSERT_EQ(refresh().size(), 1u);
    host->close();
    refresh();
    EXPECT_TRUE(refresh().empty());
}

// The session answers only a well-formed search of its own game, with one answer no longer than
// the search, and nothing a stranger sends to its port disturbs it.
TEST(SessionSearch, OnlyWellFormedSearchesOfThisGameAreAnswered) {
    const int port = freshPort();
    auto host = hostAt(port, "room");
    Guid otherGame = kGame;
    otherGame.data1 ^= 1;
    auto versionTwo = search(kGame);
    versionTwo[8] = 2;
    auto padded = search(kGame);
    padded.back() = 1;
    auto longer = search(kGame);
    longer.push_back(0);
    auto shorter = search(kGame);
    shorter.pop_back();
    auto answerLike = search(kGame);
    std::memcpy(answerLike.data(), "Zdl2here", 8);
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> bad = {
        {"other game", search(otherGame)}, {"version 2", versionTwo},  {"padding not zero", padded},
        {"one byte long", longer},         {"one byte short", shorter}, {"magic only", bytes("Zdl2seek", 8)},
        {"an answer", answerLike},         {"empty", {}},               {"random", std::vector<std::uint8_t>(200, 0xA5)},
    };
    UdpSocket stranger;
    for (const auto& [what, datagram] : bad) {
        stranger.sendTo(datagram, port);
        EXPECT_TRUE(stranger.receive(150).empty()) << what;
    }
    stranger.sendTo(search(kGame, 9), port);
    const auto answer = stranger.receive(2000);
    ASSERT_EQ(answer.size(), kSearchBytes);
    EXPECT_EQ(std::memcmp(answer.data(), "Zdl2here", 8), 0);
    EXPECT_EQ(answer[12], 9) << "the answer carries the search's nonce";
    // The session still takes its player after all that.
    auto joiner = connected("127.0.0.1:" + std::to_string(port));
    const auto found = searchAt(*joiner);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(joiner->open(found[0], DpOpen::DPOPEN_JOIN), DpResult::DP_OK);
}

// A searcher lists only answers to its own search that tell of a session of its game with room.
TEST(SessionSearch, OnlyWellFormedAnswersToThisSearchAreListed) {
    const int port = freshPort();
    UdpSocket fake(port);
    auto searcher = connected(":" + std::to_string(port));
    std::vector<DpSessionDesc> found;
    std::thread searching([&] { found = searchAt(*searcher); });
    sockaddr_in from{};
    const auto query = fake.receive(2000, &from);
    ASSERT_EQ(query.size(), kSearchBytes);
    EXPECT_EQ(std::memcmp(query.data(), "Zdl2seek", 8), 0);

    // An answer: magic, version, the search's nonce, then the session (flags, instance, application,
    // players, name).
    auto answer = [&](const char* name, auto change) {
        std::vector<std::uint8_t> a(query.begin(), query.begin() + 28);
        std::memcpy(a.data(), "Zdl2here", 8);
        DpSessionDesc d = gameSession(name);
        d.instance.data1 = static_cast<std::uint32_t>(std::strlen(name)) + 1;
        d.currentPlayers = 1;
        change(a, d);
        std::vector<std::uint8_t> desc(4 + 16 + 16 + 4 + 4 + 128);
        std::memcpy(desc.data(), &d.flags, 4);
        std::memcpy(desc.data() + 4, &d.instance, 16);
        std::memcpy(desc.data() + 20, &d.application, 16);
        std::memcpy(desc.data() + 36, &d.maxPlayers, 4);
        std::memcpy(desc.data() + 40, &d.currentPlayers, 4);
        std::memcpy(desc.data() + 44, d.sessionName, 128);
        a.insert(a.end(), desc.begin(), desc.end());
        return a;
    };
    auto same = [](std::vector<std::uint8_t>&, DpSessionDesc&) {};
    auto longName = answer("x", [](std::vector<std::uint8_t>&, DpSessionDesc& d) { std::memset(d.sessionName, 'n', 128); });
    auto trailing = answer("trailing", same);
    trailing.push_back(0);
    const std::vector<std::vector<std::uint8_t>> answers = {
        answer("wrong nonce", [](std::vector<std::uint8_t>& a, DpSessionDesc&) { a[12] ^= 0xFF; }),
        answer("wrong magic", [](std::vector<std::uint8_t>& a, DpSessionDesc&) { a[7] = 'X'; }),
        answer("other game", [](std::vector<std::uint8_t>&, DpSessionDesc& d) { d.application.data1 ^= 1; }),
        answer("no instance", [](std::vector<std::uint8_t>&, DpSessionDesc& d) { d.instance = Guid{}; }),
        answer("full", [](std::vector<std::uint8_t>&, DpSessionDesc& d) { d.currentPlayers = 2; }),
        trailing,
        std::vector<std::uint8_t>(query.begin(), query.begin() + 40),
        answer("good", same),
        answer("good", same),  // the same session twice
        longName,
    };
    for (const auto& a : answers) fake.sendTo(a, from);
    searching.join();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_STREQ(found[0].sessionName, "good");
    EXPECT_EQ(std::string(found[1].sessionName), std::string(127, 'n')) << "a name without its end is cut";
}
