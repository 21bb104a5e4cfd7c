/*
 * Runs both ends of a DirectPlay-style session inside one process, talking over the loopback
 * address. The fixture opens a session with one player; a test then calls join to find that
 * session from a second object and add the other player. From there messages, including the
 * system's own notices of players coming and going, are taken from a player's queue with the help
 * of its event. The lobby test reaches the same state another way, with connection settings taken
 * from environment variables.
 */
#include "host/dplay.h"

#include <gtest/gtest.h>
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
