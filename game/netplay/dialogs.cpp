/*
 * Lets the player pick a connection, then join a running session or name a new one, in three modal
 * dialogs over the full-screen game. Each dialog's logic is a plain struct that fills its entries
 * and turns a button into an end code. The dialog procedures copy the controls' state into that
 * struct, pass on the command and close the window when the code is not negative. The results
 * travel through the shared directPlay, sessionDesc and sessionName, which the session code reads
 * afterwards.
 */
#include "netplay/dialogs.h"

#include <cstring>

#include "host/dialog.h"
#include "host/window.h"
#include "netplay/session.h"
#include "platform/display.h"
#include "platform/startup.h"

void ServerSelectionDialog::init() {
    entries.clear();
    if (directPlay) {
        // Returning true from the callback keeps the enumeration going. Name and address are
        // stored together, since command needs the address of the entry picked by name.
        const auto r = directPlay->enumConnections(
            nullptr,
            [this](const std::vector<std::uint8_t>& address, const std::string& name) {
                entries.push_back({name, address});
                return true;
            },
            host::DpEnumConnections::DPCONNECTION_DIRECTPLAY);
        if (r != host::DpResult::DP_OK) showNetworkError("failed to enumerate DirectPlay");
    }
    // With nothing found the selection is -1, which makes command refuse button 1 and keep the
    // dialog open.
    selected = entries.empty() ? -1 : 0;
}

int ServerSelectionDialog::command(int id) {
    // Cancel is tested before the selection, so it works on an empty list too.
    if (id == 2) return 0;
    if (id != 1 || selected < 0 || selected >= static_cast<int>(entries.size())) return -1;
    if (directPlay) directPlay->initializeConnection(entries[selected].address, 0);
    return 1;
}

void SessionListDialog::init() {
    timerRunning = true;
    refresh();
}

// timerRunning is off while the enumeration runs and on again once the list is complete. The
// description used for the search carries only the size and this game's application id, so
// sessions of other programs are not listed. It is the shared sessionDesc, which each refresh
// overwrites.
void SessionListDialog::refresh() {
    timerRunning = false;
    sessionDesc = host::DpSessionDesc{};
    sessionDesc.size = host::kDpSessionDescSize;
    sessionDesc.application = applicationGuid;
    entries.clear();
    if (directPlay) {
        const auto r = directPlay->enumSessions(sessionDesc, 0,
                                                [this](const host::DpSessionDesc* d) {
                                                    // DirectPlay passes a null description when its
                                                    // search time is up; returning false then ends the
                                                    // enumeration instead of starting another wait.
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

// The button ids and the end codes differ: button 1 ends with 2 (create) and button 3 with 1
// (join). Join copies the chosen entry into sessionDesc, where selectOrCreateSession opens it.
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
    // The buffer is cleared first and at most 127 of its 128 bytes are copied, so the name is
    // terminated even when it is cut: of 130 characters the first 127 remain.
    std::memset(sessionName, 0, sizeof sessionName);
    std::strncpy(sessionName, text.c_str(), 127);
    return 1;
}

namespace {

constexpr int kListBox = 1000;
constexpr int kNameEdit = 1001;
constexpr host::WParam kRefreshTimer = 1;

// The dialog being shown; a dialog procedure has no other way to reach its logic.
ServerSelectionDialog* servers = nullptr;
SessionListDialog* sessions = nullptr;
CreateSessionDialog* creating = nullptr;

// The low 16 bits carry the control's id and the high 16 bits the notification code. A list box
// notification therefore arrives as id 1000, which the command methods answer with -1.
int commandId(host::WParam wParam) { return static_cast<int>(wParam & 0xFFFF); }

// The list box shows the entries' names with the logic's selection; the selection made in it comes
// back by name (the first entry of that name).
template <typename Entries, typename NameOf>
void fillList(host::WindowHandle dialog, const Entries& entries, int selected, NameOf nameOf) {
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(nameOf(e));
    host::setDlgListItems(dialog, kListBox, names, selected);
}

template <typename Entries, typename NameOf>
int listSelection(host::WindowHandle dialog, const Entries& entries, int selected, NameOf nameOf) {
    const std::string chosen = host::getDlgItemText(dialog, kListBox);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (nameOf(entries[i]) == chosen) return static_cast<int>(i);
    }
    // When no entry has the text shown, as with an empty list, the earlier selection stands.
    return selected;
}

std::string connectionName(const ServerSelectionDialog::Entry& e) { return e.name; }
std::string sessionEntryName(const host::DpSessionDesc& d) {
    // The length is limited to the array, so a name that fills it without a terminator is not read
    // past its end.
    return std::string(d.sessionName, strnlen(d.sessionName, sizeof d.sessionName));
}

// A negative code means the dialog stays open; 0 and above become the result of dialogBox.
void endWith(host::WindowHandle dialog, int end) {
    if (end >= 0) host::endDialog(dialog, end);
}

host::LResult serverSelectionDlgProc(host::WindowHandle dialog, std::uint32_t message, host::WParam wParam,
                                     host::LParam) {
    if (message == host::WM_INITDIALOG) {
        servers->init();
        fillList(dialog, servers->entries, servers->selected, connectionName);
        return 1;
    }
    if (message != host::WM_COMMAND) return 0;
    // The list's selection is fetched before the command runs, because command works only on the
    // struct's index.
    servers->selected = listSelection(dialog, servers->entries, servers->selected, connectionName);
    endWith(dialog, servers->command(commandId(wParam)));
    return 1;
}

host::LResult sessionListDlgProc(host::WindowHandle dialog, std::uint32_t message, host::WParam wParam,
                                 host::LParam) {
    if (message == host::WM_INITDIALOG) {
        host::setTimer(dialog, kRefreshTimer, SESSION_REFRESH_MS);
        sessions->init();
        fillList(dialog, sessions->entries, sessions->selected, sessionEntryName);
        return 1;
    }
    if (message == host::WM_TIMER) {
        if (wParam != kRefreshTimer) return 0;
        // The enumeration may take a while: the period counts from its end.
        host::killTimer(dialog, kRefreshTimer);
        // A command clears timerRunning, so a tick that still arrives after it neither refreshes
        // the list nor sets the timer again.
        if (!sessions->timerRunning) return 1;
        sessions->refresh();
        fillList(dialog, sessions->entries, sessions->selected, sessionEntryName);
        host::setTimer(dialog, kRefreshTimer, SESSION_REFRESH_MS);
        return 1;
    }
    if (message != host::WM_COMMAND) return 0;
    // The first command of any kind ends the refreshing.
    host::killTimer(dialog, kRefreshTimer);
    sessions->selected = listSelection(dialog, sessions->entries, sessions->selected, sessionEntryName);
    endWith(dialog, sessions->command(commandId(wParam)));
    return 1;
}

host::LResult createSessionDlgProc(host::WindowHandle dialog, std::uint32_t message, host::WParam wParam,
                                   host::LParam) {
    // The focus stays on the name's edit, the dialog's first control.
    if (message == host::WM_INITDIALOG) return 0;
    if (message != host::WM_COMMAND) return 0;
    // The text is read afresh on each command, so command sees what stands in the edit at that
    // moment.
    creating->text = host::getDlgItemText(dialog, kNameEdit);
    endWith(dialog, creating->command(commandId(wParam)));
    return 1;
}

// A dialog over the full-screen display: the desktop's surface and cursor while it is open, then the
// game's screen back.
int runFullScreenDialog(int id, host::DialogProc proc) {
    host::showCursor(true);
    // The desktop's surface has to be in front before the dialog opens, or the dialog would lie
    // behind the game's picture. After it closes, the steps below hide the cursor again and bring
    // back the game's screen.
    flipToGdiSurface();
    destroyImeWindow();
    const host::LResult end = host::dialogBox(appInstance, id, mainWindow, proc);
    destroyImeWindow();
    host::redrawWindow(mainWindow, host::RDW_FRAME);
    host::showCursor(false);
    resAll();
    restoreScreenFromKeep();
    return static_cast<int>(end);
}

}  // namespace

// The logic object lives on this stack frame. The pointer is set before the modal call and cleared
// after it, so the procedure has a valid object for as long as the dialog is open.
int runServerSelectionDialog() {
    ServerSelectionDialog dialog;
    servers = &dialog;
    const int end = runFullScreenDialog(103, serverSelectionDlgProc);
    servers = nullptr;
    return end;
}

// Returns 1 with the session to join in sessionDesc, 2 to create a new one, or 0 when cancelled.
int runSessionListDialog() {
    SessionListDialog dialog;
    sessions = &dialog;
    const int end = runFullScreenDialog(104, sessionListDlgProc);
    sessions = nullptr;
    return end;
}

int runCreateSessionDialog() {
    CreateSessionDialog dialog;
    creating = &dialog;
    const int end = runFullScreenDialog(105, createSessionDlgProc);
    creating = nullptr;
    return end;
}
