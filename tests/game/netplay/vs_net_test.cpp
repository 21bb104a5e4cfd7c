// The network VS loop's frames against a scripted peer in memory: the continue of a count-down is
// decided by the two key words of a frame, never by this machine's live keys.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <mutex>

#include "../flow/vs_fixture.h"
#include "../platform/platform_fixture.h"
#include "flow/round_events.h"
#include "flow/vs_mode.h"
#include "flow/vs_round.h"
#include "netplay/session.h"
#include "netplay/transport.h"
#include "netplay/vs_net.h"
#include "quiet_direct_play.h"

namespace {

using host::DpId;
using host::DpResult;

// The other machine: it answers each of our keys with its own key of the same frame, fire only in
// frame `fireFrame`.
struct ScriptedPeer : QuietDirectPlay {
    std::int32_t fireFrame = -1;
    std::mutex mutex;
    std::deque<std::vector<std::uint8_t>> inbox;

    DpResult send(DpId, DpId, host::DpSend, const void* data, std::uint32_t size) override {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        if (size != 12 || std::memcmp(bytes, "data", 4) != 0) return DpResult::DP_OK;
        std::int32_t ours;
        std::memcpy(&ours, bytes + 8, 4);
        const std::int32_t frame = ours / 256;
        const std::int32_t key = frame * 256 + (frame == fireFrame ? 1 : 0);
        std::vector<std::uint8_t> m(12, 0);
        std::memcpy(m.data(), "data", 4);
        std::memcpy(m.data() + 8, &key, 4);
        {
            std::lock_guard lock(mutex);
            inbox.push_back(m);
        }
        receiveEvent.set();
        return DpResult::DP_OK;
    }
    DpResult receive(DpId* from, DpId* to, host::DpReceive, void* data, std::uint32_t* size) override {
        std::lock_guard lock(mutex);
        if (inbox.empty()) return DpResult::DPERR_NOMESSAGES;
        std::memcpy(data, inbox.front().data(), inbox.front().size());
        *size = static_cast<std::uint32_t>(inbox.front().size());
        *from = 0x2000;
        *to = 0x1000;
        inbox.pop_front();
        return DpResult::DP_OK;
    }
};

struct NetCountDown : GameWindow {
    ScriptedPeer* peer = nullptr;
    void SetUp() override {
        GameWindow::SetUp();
        auto dp = std::make_unique<ScriptedPeer>();
        peer = dp.get();
        directPlay = std::move(dp);
        ownPlayerId = 0x1000;
        peerPlayerId = 0x2000;
        peerPresent = 1;
        startReceiveThread();
    }
    void TearDown() override {
        stopReceiveThread();
        directPlay.reset();
        peerPresent = 0;
        GameWindow::TearDown();
    }
    // A match just won by this machine's player: its count-down runs from frame 1; returns the
    // frame in which the round ended and its result.
    std::pair<std::int32_t, std::int32_t> playCountDown(bool asHost) {
        const vstest::ProgramDirWithMaps maps({0}, {}, "net_countdown");
        createFieldRegions();
        playMode = 2;
        matchPoint = 2;
        EXPECT_EQ(loadVsStage(), 1);
        emptyKeyRings();
        isHost = asHost ? 1 : 0;
        for (auto& p : players) {
            p.frameCount = 0;
            p.launcherReady = 0;
        }
        players[0].continueDeadline = CONTINUE_FRAMES;
        continueOffer = 1;
        gamePlaying = 0;
        roundResult = 0;
        EXPECT_TRUE(playNetRoundFrames(TwoFieldRules{false, {3, 3}}));
        return {players[0].frameCount, roundResult};
    }
};

}  // namespace

TEST_F(NetCountDown, TheContinueComesFromTheKeyWordsAndNeverFromTheLocalSecondPlayer) {
    // Player 2's keys of this keyboard are held all the time: in network play they are nobody's.
    holdKeys({96, 97, 99});
    struct Case {
        bool asHost;
        std::int32_t peerFires;
        std::int32_t wantFrame, wantResult;
    } cases[] = {
        {false, 40, 40, 0},                        // the peer's fire in frame 40 continues in frame 40
        {true, 75, 75, 0},
        {false, -1, CONTINUE_FRAMES + 10, 3},      // no fire: the count-down runs out
    };
    for (const auto& c : cases) {
        peer->fireFrame = c.peerFires;
        const auto [frame, result] = playCountDown(c.asHost);
        EXPECT_EQ(frame, c.wantFrame) << c.peerFires;
        EXPECT_EQ(result, c.wantResult) << c.peerFires;
    }
    releaseKeys({96, 97, 99});
}
