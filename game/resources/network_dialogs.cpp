// The network set-up dialogs: the connection (103), the running sessions (104) and the new session's
// name (105); and the connection status (112), which nothing shows.
#include "resources/resources.h"

namespace {

using host::ControlKind;
using host::ControlTemplate;
using host::DialogTemplate;

constexpr ControlTemplate kServerSelectionControls[] = {
    {ControlKind::ListBox, 1000, "", 7, 7, 172, 61, host::WS_GROUP},
    {ControlKind::DefPushButton, 1, "OK", 41, 72, 50, 14, host::WS_GROUP},
    {ControlKind::PushButton, 2, "Cancel", 108, 72, 50, 14, 0},
};

// Id 1 creates a session here, while in the other two dialogs it is the OK button; joining has its
// own id 3.
constexpr ControlTemplate kSessionListControls[] = {
    {ControlKind::ListBox, 1000, "", 7, 7, 173, 61, host::WS_GROUP},
    {ControlKind::PushButton, 1, "Create Session", 15, 72, 50, 14, host::WS_GROUP},
    {ControlKind::PushButton, 3, "Join", 74, 72, 50, 14, 0},
    {ControlKind::PushButton, 2, "Cancel", 130, 72, 50, 14, 0},
};

constexpr ControlTemplate kCreateSessionControls[] = {
    {ControlKind::Edit, 1001, "", 7, 7, 126, 13, host::WS_GROUP},
    {ControlKind::PushButton, 1, "OK", 14, 28, 50, 14, host::WS_GROUP},
    {ControlKind::PushButton, 2, "Cancel", 78, 28, 50, 14, 0},
};

constexpr ControlTemplate kConnectionStatusControls[] = {
    {ControlKind::Text, 1010, "Finding game...", 7, 7, 141, 16, host::SS_CENTER},
};

// N is deduced from the array, so the stored count always fits it. Pass only arrays with static
// storage, since the template goes on referring to them.
template <std::size_t N>
constexpr DialogTemplate makeDialog(int id, const char* caption, int cx, int cy, const ControlTemplate (&controls)[N]) {
    return DialogTemplate{id, caption, 0, 0, cx, cy, controls, N};
}

const DialogTemplate kNetworkDialogs[] = {
    makeDialog(103, "Direct Play Server Selection", 187, 93, kServerSelectionControls),
    makeDialog(104, "Session list", 187, 93, kSessionListControls),
    makeDialog(105, "Create New Session", 142, 49, kCreateSessionControls),
    makeDialog(112, "Duel Connection Status", 162, 31, kConnectionStatusControls),
};

}  // namespace

const host::DialogTemplate& networkDialogResource(int id) {
    // Searched by id, so the order of the table matters only for the fallback.
    for (const auto& d : kNetworkDialogs) {
        if (d.id == id) return d;
    }
    // An unknown id gets the server selection dialog, 103, instead of an error.
    return kNetworkDialogs[0];
}
