#include "netplay/dialogs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "netplay/session.h"

TEST(NetworkDialogs, ButtonsEndTheDialogsOnlyWithWhatTheyNeed) {
    ServerSelectionDialog servers;
    EXPECT_EQ(servers.command(1), -1);  // OK with an empty list stays open
    EXPECT_EQ(servers.command(2), 0);

    SessionListDialog sessions;
    sessions.timerRunning = true;
    EXPECT_EQ(sessions.command(3), -1);  // Join with nothing selected stays open...
    EXPECT_FALSE(sessions.timerRunning);  // ...and the list is no longer refreshed
    host::DpSessionDesc d;
    d.size = host::kDpSessionDescSize;
    std::strcpy(d.sessionName, "room");
    sessions.entries.push_back(d);
    sessions.selected = 0;
    EXPECT_EQ(sessions.command(3), 1);
    EXPECT_STREQ(sessionDesc.sessionName, "room");
    EXPECT_EQ(sessions.command(1), 2);
    EXPECT_EQ(sessions.command(2), 0);

    CreateSessionDialog create;
    EXPECT_EQ(create.command(1), -1);  // an empty name keeps it open
    create.text = std::string(200, 'x');
    EXPECT_EQ(create.command(1), 1);
    EXPECT_EQ(std::strlen(sessionName), 127u);
}
