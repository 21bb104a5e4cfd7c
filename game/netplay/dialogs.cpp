#include "netplay/dialogs.h"

#include <cstring>

#include "netplay/session.h"

void ServerSelectionDialog::init() {
    entries.clear();
    if (directPlay) {
        const auto r = directPlay->enumConnections(
            nullptr,
            [this](const std::vector<std::uint8_t>& address, const std::string& name) {
                entries.push_back({name, address});
                return true;
            },
            host::DpEnumConnections::DPCONNECTION_DIRECTPLAY);
        if (r != host::DpResult::DP_OK) showNetworkError("failed to enumerate DirectPlay");
    }
    selected = entries.empty() ? -1 : 0;
}

int ServerSelectionDialog::command(int id) {
    if (id == 2) return 0;
    if (id != 1 || selected < 0 || selected >= static_cast<int>(entries.size())) return -1;
    if (directPlay) directPlay->initializeConnection(entries[selected].address, 0);
    return 1;
}

void SessionListDialog::init() {
    timerRunning = true;
    refresh();
}

void SessionListDialog::refresh() {
    timerRunning = false;
    sessionDesc = host::DpSessionDesc{};
    sessionDesc.size = host::kDpSessionDescSize;
    sessionDesc.application = applicationGuid;
    entries.clear();
    if (directPlay) {
        const auto r = directPlay->enumSessions(sessionDesc, 0,
                                                [this](const host::DpSessionDesc* d) {
                                                    if (!d) return false;
                                                    entries.push_back(*d);
                                                    return true;
                                                },
                                                0);
        if (r != host::DpResult::DP_OK) showNetworkError(sessionErrorName(r));
    }
    selected = entries.empty() ? -1 : 0;
    timerRunning = true;
}

int SessionListDialog::command(int id) {
    timerRunning = false;
    if (id == 1) return 2;
    if (id == 2) return 0;
    if (id == 3) {
        if (selected < 0 || selected >= static_cast<int>(entries.size())) return -1;
        sessionDesc = entries[selected];
        return 1;
    }
    return -1;
}

int CreateSessionDialog::command(int id) {
    if (id == 2) return 0;
    if (id != 1 || text.empty()) return -1;
    std::memset(sessionName, 0, sizeof sessionName);
    std::strncpy(sessionName, text.c_str(), 127);
    return 1;
}

// Until the dialog runner is built the dialogs cannot be shown, and they end as cancelled.
int runServerSelectionDialog() { return 0; }
int runSessionListDialog() { return 0; }
int runCreateSessionDialog() { return 0; }
