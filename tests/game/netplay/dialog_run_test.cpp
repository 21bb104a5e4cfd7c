// The network set-up dialogs shown through the dialog runner, answered by the input script.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../platform/platform_fixture.h"
#include "host/clock.h"
#include "netplay/dialogs.h"
#include "netplay/session.h"
#include "quiet_direct_play.h"

namespace {

using host::DpResult;

// Two connections and the sessions it is given; remembers the connection initialised.
struct FakeDirectPlay : QuietDirectPlay {
    std::vector<std::string> sessionNames;
    // A session created `lateAfterMs` after the first enumeration.
    std::string lateName;
    std::uint64_t lateAfterMs = 0, firstEnumAt = 0;
    std::vector<std::uint8_t> initialised;
    DpResult enumConnections(const host::Guid*,
                             const std::function<bool(const std::vector<std::uint8_t>&, const std::string&)>& callback,
                             host::DpEnumConnections) override {
        if (callback({1}, "Loopback")) callback({2}, "Internet TCP/IP");
        return DpResult::DP_OK;
    }
    DpResult initializeConnection(const std::vector<std::uint8_t>& address, std::uint32_t) override {
        initialised = address;
        return DpResult::DP_OK;
    }
    DpResult enumSessions(const host::DpSessionDesc& filter, std::uint32_t,
                          const std::function<bool(const host::DpSessionDesc*)>& callback, std::uint32_t) override {
        if (firstEnumAt == 0) firstEnumAt = host::millis();
        std::vector<std::string> names = sessionNames;
        if (!lateName.empty() && host::millis() - firstEnumAt >= lateAfterMs) names.push_back(lateName);
        for (std::size_t i = 0; i < names.size(); ++i) {
            host::DpSessionDesc d = filter;
            d.instance.data1 = static_cast<std::uint32_t>(i + 1);
            std::strncpy(d.sessionName, names[i].c_str(), sizeof d.sessionName - 1);
            if (!callback(&d)) return DpResult::DP_OK;
        }
        callback(nullptr);
        return DpResult::DP_OK;
    }
};

struct NetworkDialogRuns : GameWindow {
    FakeDirectPlay* fake = nullptr;
    void SetUp() override {
        GameWindow::SetUp();
        auto dp = std::make_unique<FakeDirectPlay>();
        fake = dp.get();
        fake->sessionNames = {"alpha", "beta"};
        directPlay = std::move(dp);
        sessionDesc = host::DpSessionDesc{};
        std::memset(sessionName, 0, sizeof sessionName);
    }
    void TearDown() override {
        directPlay.reset();
        GameWindow::TearDown();
    }
};

}  // namespace

TEST_F(NetworkDialogRuns, TheScriptPicksAConnectionAndJoinsASession) {
    // A name the list does not hold leaves the selection as it was.
    setInputScript("0 dialog 1000 Internet TCP/IP\n0 dialog 1\n0 dialog 1000 nowhere\n0 dialog 1000 beta\n0 dialog 3\n");
    const int shown103 = traceCount("dialog 103"), shown104 = traceCount("dialog 104");
    EXPECT_EQ(runServerSelectionDialog(), 1);
    EXPECT_EQ(fake->initialised, std::vector<std::uint8_t>{2});
    EXPECT_EQ(runSessionListDialog(), 1);
    EXPECT_STREQ(sessionDesc.sessionName, "beta");
    EXPECT_EQ(sessionDesc.instance.data1, 2u);
    EXPECT_EQ(traceCount("dialog 103"), shown103 + 1);
    EXPECT_EQ(traceCount("dialog 104"), shown104 + 1);
}

TEST_F(NetworkDialogRuns, EmptyListsAndNamesKeepTheDialogsOpenUntilAnAnswerEndsThem) {
    fake->sessionNames.clear();
    // Join with no session listed stays; Create Session; OK without a name stays, then the name.
    setInputScript("0 dialog 3\n0 dialog 1\n0 dialog 1\n0 dialog 1001 my room\n0 dialog 1\n");
    EXPECT_EQ(runSessionListDialog(), 2);
    EXPECT_EQ(runCreateSessionDialog(), 1);
    EXPECT_STREQ(sessionName, "my room");
    // Nobody answers: OK, then Cancel, and the dialog ends as cancelled.
    setInputScript("");
    EXPECT_EQ(runCreateSessionDialog(), 0);
}

// The list refreshes every three seconds until the first command, which ends the refreshing.
TEST_F(NetworkDialogRuns, TheSessionListShowsASessionCreatedAfterItOpened) {
    fake->lateName = "late";
    fake->lateAfterMs = 5000;
    setInputScript("0 dialog wait 7000\n0 dialog 1000 late\n0 dialog 3\n");
    EXPECT_EQ(runSessionListDialog(), 1);
    EXPECT_STREQ(sessionDesc.sessionName, "late");

    fake->firstEnumAt = 0;
    setInputScript("0 dialog 1000 beta\n0 dialog wait 7000\n0 dialog 1000 late\n0 dialog 3\n");
    EXPECT_EQ(runSessionListDialog(), 1);
    EXPECT_STREQ(sessionDesc.sessionName, "beta") << "the click on the list ended the refreshing";
}

TEST_F(NetworkDialogRuns, CreatingThroughTheDialogsOpensATwoPlayerSession) {
    setInputScript("0 dialog 1\n0 dialog 1001 hosted\n0 dialog 1\n");
    ASSERT_EQ(selectOrCreateSession(), 1);
    EXPECT_EQ(isHost, 1);
    EXPECT_STREQ(sessionDesc.sessionName, "hosted");
    EXPECT_EQ(sessionDesc.maxPlayers, 2u);
    closeDirectPlay();
}
