// The connection, session list and new-session dialogs (103, 104, 105): what each one lists and how
// its buttons end it. The run functions show them over the full-screen display.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/dplay.h"

extern host::DpSessionDesc sessionDesc;
extern char sessionName[128];

inline constexpr int SESSION_REFRESH_MS = 3000;

// Dialog 103: the connections, entry 0 selected.
struct ServerSelectionDialog {
    struct Entry {
        std::string name;
        std::vector<std::uint8_t> address;
    };
    std::vector<Entry> entries;
    int selected = -1;
    void init();
    // Button 1 or 2; the dialog's end (1 connection initialised, 0 cancelled), or -1 to stay open.
    int command(int id);
};

// Dialog 104: the running sessions of this game, refreshed every three seconds until the first command.
struct SessionListDialog {
    std::vector<host::DpSessionDesc> entries;
    int selected = -1;
    bool timerRunning = false;
    void init();
    void refresh();
    // Any command stops the refreshing; 1 Join, 2 Create Session, 0 Cancel, -1 stay open.
    int command(int id);
};

// Dialog 105: the new session's name.
struct CreateSessionDialog {
    std::string text;
    // Button 1 takes the name (at most 127 characters; empty keeps the dialog open), 2 cancels.
    int command(int id);
};

int runServerSelectionDialog();
int runSessionListDialog();
int runCreateSessionDialog();
