#include "netplay/transport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>

#include "netplay/session.h"
#include "netplay/vs_net.h"
#include "platform/clock.h"
#include "platform/game_state.h"

namespace {

using host::DpId;

std::vector<std::uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

std::vector<std::uint8_t> dataMessage(std::int32_t keyWord) {
    std::vector<std::uint8_t> m(12, 0);
    std::memcpy(m.data(), "data", 4);
    std::memcpy(m.data() + 8, &keyWord, 4);
    return m;
}

// A message of `size` bytes that starts with `word`.
std::vector<std::uint8_t> sized(const char* word, std::size_t size) {
    std::vector<std::uint8_t> m(size, 0);
    std::memcpy(m.data(), word, std::min(size, std::strlen(word)));
    return m;
}

struct KeyRings : ::testing::Test {
    void SetUp() override {
        resetNetSession();
        emptyKeyRings();
        ownPlayerId = 0x1000;
        peerPlayerId = 0x2000;
        paused = 0;
        netHandshakeOpen = 1;
    }
    void TearDown() override { netHandshakeOpen = 0; }
    void deliver(const std::vector<std::uint8_t>& m, DpId from = 0x2000) {
        deliverNetMessage(from, ownPlayerId, m.data(), m.size());
    }
};

}  // namespace

TEST(NetMessages, SizesOnTheWire) {
    const struct {
        const char* word;
        std::int32_t payload;
        std::int32_t size;
    } cases[] = {{"rnd", 512, 520}, {"send", 0, 4},  {"start", 0, 5},   {"OK", 0, 2},    {"data", 4, 12},
                 {"paused", 0, 6},  {"exitpse", 0, 7}, {"conti", 0, 5}, {"end", 0, 3}};
    for (const auto& c : cases) EXPECT_EQ(netMessageSize(c.word, c.payload), c.size) << c.word;
}

TEST_F(KeyRings, ReceivedMessagesAreFiledByTheirWord) {
    deliver(dataMessage(3 * 256 + 5));
    EXPECT_EQ(KeyBuf[0].free, 0);
    EXPECT_EQ(KeyBuf[0].frame, 3);
    EXPECT_EQ(KeyBuf[0].keyWord, 773);
    EXPECT_EQ(netMessageFlag, 1);

    // A "data" cut short, and any message from a player that is not the peer, change nothing.
    netMessageFlag = 0;
    deliver({'d', 'a', 't', 'a', 0, 0, 0, 0, 1});
    deliver(dataMessage(4 * 256), 0x3000);
    EXPECT_EQ(KeyBuf[1].free, 1);
    EXPECT_EQ(netMessageFlag, 0);

    deliver(bytesOf("paused"));
    EXPECT_EQ(paused, 1);
    EXPECT_EQ(netMessageFlag, 2);
    deliver(bytesOf("exitpse"));
    EXPECT_EQ(paused, 0);
    EXPECT_EQ(netMessageFlag, 0);

    // "rnd" is known by its first three characters, and only counts with its whole table.
    std::vector<std::uint8_t> table(520, 0);
    std::memcpy(table.data(), "rndXYZ", 6);
    deliver(std::vector<std::uint8_t>(table.begin(), table.begin() + 100));
    EXPECT_EQ(netMessageFlag, 0);
    deliver(table);
    EXPECT_EQ(netMessageFlag, 1);
    EXPECT_TRUE(netWordIs(receiveBuffer, sizeof receiveBuffer, "rnd"));
}

TEST_F(KeyRings, EveryKindOfBadMessageIsDroppedCountedAndEndsThePeerAtTheLimit) {
    // Keys of frames 1 and 2 filed, frame 1 taken: the window is frames 2..10.
    deliver(dataMessage(1 * 256 + 1));
    deliver(dataMessage(2 * 256 + 2));
    pushMyKey(1 * 256, 1);
    std::int32_t remote = 0, mine = 0;
    ASSERT_EQ(takeFrameKeys(1, remote, mine), 1);
    const struct {
        const char* what;
        std::vector<std::uint8_t> message;
    } bad[] = {
        {"empty", {}},
        {"table one byte short", sized("rnd", 519)},
        {"table one byte long", sized("rnd", 521)},
        {"key one byte short", sized("data", 11)},
        {"key one byte long", sized("data", 13)},
        {"over 544 bytes", sized("paused", 545)},
        {"code 6", dataMessage(3 * 256 + 6)},
        {"code 10", dataMessage(3 * 256 + 10)},
        {"code 72", dataMessage(3 * 256 + 72)},
        {"code 255", dataMessage(3 * 256 + 255)},
        {"a frame already taken", dataMessage(1 * 256 + 1)},
        {"frame 0", dataMessage(0 * 256 + 1)},
        {"a negative key word", dataMessage(-5 * 256 - 1)},
        {"one frame past the window", dataMessage(11 * 256 + 1)},
        {"far future", dataMessage(20000 * 256 + 1)},
        {"a second key for a frame", dataMessage(2 * 256 + 4)},
    };
    const KeySlot ringBefore[2] = {KeyBuf[0], KeyBuf[1]};
    int violations = 0;
    for (const auto& b : bad) {
        EXPECT_FALSE(peerMessageAcceptable(b.message.data(), b.message.size())) << b.what;
        deliver(b.message);
        EXPECT_EQ(peerViolationCount(), ++violations) << b.what;
        EXPECT_EQ(netMessageFlag, 1) << b.what << ": the last good message is still the one to read";
    }
    for (int i = 2; i < kKeyRingSlots; ++i) EXPECT_EQ(KeyBuf[i].free, 1) << "slot " << i;
    EXPECT_EQ(KeyBuf[1].keyWord, ringBefore[1].keyWord);

    // What a playing peer sends passes: the window's edges, every code, a whole table, 544 bytes.
    const std::vector<std::uint8_t> good[] = {dataMessage(3 * 256 + 0), dataMessage(4 * 256 + 5),
                                              dataMessage(5 * 256 + 11), dataMessage(10 * 256 + 71),
                                              sized("rnd", 520), sized("paused", 544), bytesOf("start")};
    for (const auto& g : good) EXPECT_TRUE(peerMessageAcceptable(g.data(), g.size())) << g.size();

    // A flood: only the first messages up to the limit count, then the peer is taken as gone,
    // a pause it started ends, and nothing more of it is taken.
    paused = 1;
    for (int i = 0; i < 20000; ++i) deliver(dataMessage((1000 + i) * 256 + 1));
    EXPECT_EQ(peerViolationCount(), PEER_VIOLATION_LIMIT);
    EXPECT_EQ(netMessageFlag, -1);
    EXPECT_EQ(paused, 0);
    deliver(dataMessage(3 * 256 + 1));
    deliver(bytesOf("paused"));
    EXPECT_EQ(KeyBuf[2].free, 1);
    EXPECT_EQ(netMessageFlag, -1);
    EXPECT_EQ(paused, 0);
}

TEST_F(KeyRings, PushAndTakeByFrame) {
    for (int f = 1; f <= kKeyRingSlots; ++f) ASSERT_EQ(pushRemoteKey(f * 256 + 2), 1);
    EXPECT_EQ(pushRemoteKey(21 * 256), 0);  // "push key overflow"

    ASSERT_EQ(pushMyKey(7 * 256 + 1, 7), 1);
    std::int32_t remote = 0, mine = 0;
    EXPECT_EQ(takeFrameKeys(7, remote, mine), 1);
    EXPECT_EQ(remote, 7 * 256 + 2);
    EXPECT_EQ(mine, 7 * 256 + 1);
    EXPECT_EQ(KeyBuf[6].free, 1);

    // The peer's key of a frame we have not keyed yet stays filed.
    emptyKeyRings();
    pushRemoteKey(1 * 256 + 2);
    EXPECT_EQ(takeFrameKeys(1, remote, mine), 0);
    EXPECT_EQ(KeyBuf[0].free, 0);
    // Our key of a frame the peer has not sent yet stays in my_data.
    emptyKeyRings();
    pushMyKey(2 * 256 + 3, 2);
    EXPECT_EQ(takeFrameKeys(2, remote, mine), 0);
    EXPECT_EQ(my_data[0].free, 0);
    EXPECT_EQ(my_data[0].frame, 2);
    for (int i = 0; i < kKeyRingSlots; ++i) pushMyKey(i, i);
    EXPECT_EQ(pushMyKey(99, 99), 0);
}

TEST_F(KeyRings, AnUnreadHandshakeWordIsNotOverwritten) {
    ASSERT_EQ(host::createDirectPlay(&directPlay), host::DpResult::DP_OK);
    // Messages reach handleNetMessages through the receive thread's queue; here the "start" must
    // wait behind an "OK" the main thread has not looked at, while a key passes.
    auto send = [](const std::vector<std::uint8_t>& m) { deliverNetMessage(0x2000, 0x1000, m.data(), m.size()); };
    send(bytesOf("OK"));
    send(dataMessage(256 + 1));
    EXPECT_TRUE(netWordIs(receiveBuffer, sizeof receiveBuffer, "OK"));
    EXPECT_EQ(KeyBuf[0].frame, 1);
    directPlay.reset();
}

namespace {

std::string freshAddress() { return "127.0.0.1:" + std::to_string(20000 + (getpid() * 13 + 7) % 30000); }

// The other machine, played by hand on a DirectPlay object of its own.
struct Peer {
    std::unique_ptr<host::DirectPlay> dp;
    host::DpEvent event;
    DpId id = 0;
    std::vector<std::uint8_t> receive() {
        for (int i = 0; i < 100; ++i) {
            std::uint8_t buf[600];
            std::uint32_t size = sizeof buf;
            DpId from = 0, to = 0;
            if (dp->receive(&from, &to, host::DpReceive::DPRECEIVE_ALL, buf, &size) == host::DpResult::DP_OK) {
                if (from != host::DPID_SYSMSG) return {buf, buf + size};
                continue;
            }
            event.waitFor(50);
        }
        return {};
    }
    void send(const std::vector<std::uint8_t>& m) {
        dp->send(id, ownPlayerId, host::DpSend::DPSEND_GUARANTEED, m.data(), static_cast<std::uint32_t>(m.size()));
    }
};

host::DpSessionDesc desc() {
    host::DpSessionDesc d;
    d.size = host::kDpSessionDescSize;
    d.application = applicationGuid;
    d.maxPlayers = 2;
    return d;
}

// The game's side joins a session that the peer hosts.
void openPair(Peer& peer) {
    const std::string address = freshAddress();
    const std::vector<std::uint8_t> a(address.begin(), address.end());
    ASSERT_EQ(host::createDirectPlay(&peer.dp), host::DpResult::DP_OK);
    peer.dp->initializeConnection(a, 0);
    ASSERT_EQ(peer.dp->open(desc(), host::DpOpen::DPOPEN_CREATE), host::DpResult::DP_OK);
    ASSERT_EQ(peer.dp->createPlayer(&peer.id, {"Me", ""}, &peer.event, nullptr, 0, host::DpPlayerFlags::None),
              host::DpResult::DP_OK);
    ASSERT_EQ(host::createDirectPlay(&directPlay), host::DpResult::DP_OK);
    directPlay->initializeConnection(a, 0);
    ASSERT_EQ(directPlay->open(desc(), host::DpOpen::DPOPEN_JOIN), host::DpResult::DP_OK);
    ASSERT_EQ(directPlay->createPlayer(&ownPlayerId, {"Me", ""}, &receiveEvent, nullptr, 0, host::DpPlayerFlags::None),
              host::DpResult::DP_OK);
    // The peer can address our player once it has heard of it.
    bool known = false;
    for (int i = 0; i < 200 && !known; ++i) {
        peer.dp->enumPlayers(nullptr, [&](DpId id, std::uint32_t, const host::DpName&, std::uint32_t) {
            known = known || id == ownPlayerId;
            return true;
        }, 0);
        if (!known) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(known);
    peerPlayerId = peer.id;
    peerPresent = 1;
    netMessageFlag = 0;
    markNetMessageHandled();
    startReceiveThread();
}

}  // namespace

TEST(NetHandshake, JoinerTakesTheHostsTableOverLoopback) {
    Peer host;
    openPair(host);
    std::int16_t table[256];
    for (int i = 0; i < 256; ++i) table[i] = static_cast<std::int16_t>(i * 37 - 500);
    std::vector<std::uint8_t> sizes;
    std::thread hostSide([&] {
        std::vector<std::uint8_t> rnd(520, 0);
        std::memcpy(rnd.data(), "rnd", 3);
        std::memcpy(rnd.data() + 8, table, 512);
        host.send(rnd);
        auto send = host.receive();
        sizes.push_back(static_cast<std::uint8_t>(send.size()));
        host.send(bytesOf("start"));
        auto ok = host.receive();
        sizes.push_back(static_cast<std::uint8_t>(ok.size()));
        host.send(dataMessage(256 + 4));
    });
    fillRndtable();
    EXPECT_TRUE(joinerRoundHandshake());
    hostSide.join();
    // The table's entries are taken masked to 0..32767, so a negative one can never reach a range mapping.
    for (int i = 0; i < 256; ++i) ASSERT_EQ(rndtable[i], table[i] & 0x7FFF) << i;
    EXPECT_EQ(sizes, (std::vector<std::uint8_t>{4, 2}));
    // The host's first key, sent right after our "OK", is in the ring the handshake emptied.
    std::int32_t remote = 0, mine = 0;
    pushMyKey(256, 1);
    for (int i = 0; i < 200 && !takeFrameKeys(1, remote, mine); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        handleNetMessages();
    }
    EXPECT_EQ(remote, 256 + 4);

    // The peer leaves while no game is played: the session is released quietly, later sends send
    // nothing, and the waits learn that the peer left.
    gamePlaying = 0;
    host.dp->close();
    for (int i = 0; i < 400 && directPlay; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        handleNetMessages();
    }
    EXPECT_FALSE(directPlay);
    EXPECT_EQ(peerPresent, 0);
    EXPECT_EQ(netMessageFlag, -1);
    sendNetMessage("end", 0);
    closeNetSession();
}

TEST(NetHandshake, HostResendsTheTableUntilItIsAcknowledged) {
    Peer joiner;
    openPair(joiner);
    fillRndtable();
    std::vector<std::string> seen;
    std::thread joinerSide([&] {
        // The first table goes unanswered; the host sends it again after the resend period.
        auto first = joiner.receive();
        auto second = joiner.receive();
        seen.push_back(std::string(first.begin(), first.begin() + 3) + std::to_string(first.size()));
        seen.push_back(std::string(second.begin(), second.begin() + 3) + std::to_string(second.size()));
        joiner.send(bytesOf("send"));
        for (auto m = joiner.receive(); !m.empty(); m = joiner.receive()) {
            if (m.size() == 5 && std::memcmp(m.data(), "start", 5) == 0) {
                seen.push_back("start");
                break;
            }
        }
        joiner.send(bytesOf("OK"));
    });
    EXPECT_TRUE(hostRoundHandshake());
    joinerSide.join();
    EXPECT_EQ(seen, (std::vector<std::string>{"rnd520", "rnd520", "start"}));
    closeNetSession();
    EXPECT_FALSE(directPlay);
}
