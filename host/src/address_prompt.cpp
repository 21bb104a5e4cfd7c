#include "address_prompt.h"

#include <cstdlib>

#include "host/dialog.h"
#include "host/resources.h"
#include "ui_model.h"

namespace host::detail {
namespace {

constexpr ControlTemplate kPromptControls[] = {
    {ControlKind::Text, -1, "Address of the host computer (empty: search the local network):", 7, 7, 172, 10, 0},
    {ControlKind::Edit, kAddressPromptEdit, "", 7, 20, 172, 13, WS_GROUP},
    {ControlKind::DefPushButton, IDOK, "OK", 41, 40, 50, 14, WS_GROUP},
    {ControlKind::PushButton, IDCANCEL, "Cancel", 98, 40, 50, 14, 0},
};
constexpr DialogTemplate kPrompt{kAddressPromptDialog, "Local network connection", 0, 0, 187, 60, kPromptControls,
                                 sizeof kPromptControls / sizeof kPromptControls[0]};

std::string answer;

LResult promptProc(WindowHandle dialog, std::uint32_t message, WParam wParam, LParam) {
    if (message == WM_INITDIALOG) {
        const char* preset = std::getenv("ZINDLE_DPLAY_ADDRESS");
        setDlgItemText(dialog, kAddressPromptEdit, preset ? preset : "");
        return 1;
    }
    if (message != WM_COMMAND) return 0;
    const int id = static_cast<int>(wParam & 0xFFFF);
    if (id == IDOK) {
        answer = getDlgItemText(dialog, kAddressPromptEdit);
        endDialog(dialog, IDOK);
    } else if (id == IDCANCEL) {
        endDialog(dialog, IDCANCEL);
    }
    return 1;
}

}  // namespace

std::optional<std::string> askSessionAddress() {
    registerDialogResource(kPrompt);
    answer.clear();
    if (dialogBox(0, kAddressPromptDialog, 0, promptProc) != IDOK) return std::nullopt;
    // Spaces around a typed address are no part of it.
    const auto first = answer.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    return answer.substr(first, answer.find_last_not_of(" \t") - first + 1);
}

}  // namespace host::detail
