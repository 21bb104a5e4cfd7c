// Headless menus and dialogs: the trace tells when a menu is attached and a dialog opens; the input
// script's `dialog <control-id> [text]` lines press the dialog's controls, and `dialog wait <ms>`
// keeps the dialog open (its timers running) that long first.
#include <algorithm>

#include "../src/trace.h"
#include "../src/ui_model.h"
#include "headless_backend.h"

namespace host::detail {

void HeadlessBackend::menuChanged(const MenuModel* menu, bool attached) {
    const int id = attached && menu ? menu->resourceId : 0;
    if (id == menuShown_) return;
    if (menuShown_) trace("menu detach " + std::to_string(menuShown_));
    if (id) trace("menu attach " + std::to_string(id));
    menuShown_ = id;
}

void HeadlessBackend::dialogOpened(const DialogState& dialog) {
    if (dialog.resourceId) trace("dialog " + std::to_string(dialog.resourceId));
}

int HeadlessBackend::dialogFrame(DialogState& dialog) {
    int id = 0;
    std::string text;
    // The platform's own dialogs need no script line: they take only a line naming one of their edit
    // boxes, and leave every other line to the program's dialog behind them.
    if (dialog.resourceId >= kPlatformDialogFirst) {
        const bool forIt = nextDialogAnswer(id) && std::any_of(dialog.controls.begin(), dialog.controls.end(),
                                                               [id](const ControlState& c) {
                                                                   return c.id == id && c.kind == ControlKind::Edit;
                                                               });
        if (!forIt) return -1;
    }
    if (!takeDialogAnswer(id, text)) {
        if (!dialogWaitRunning()) return -1;
        // A scripted wait: the dialog stays open while the clock moves on.
        idle();
        return 0;
    }
    for (auto& c : dialog.controls) {
        if (c.id == id && c.kind == ControlKind::Edit) c.text = text;
        // A list box's line names the entry clicked; a name it does not list leaves the selection.
        if (c.id == id && c.kind == ControlKind::ListBox) {
            const auto& items = dialog.listItems[id];
            if (std::find(items.begin(), items.end(), text) != items.end()) c.text = text;
        }
    }
    return id;
}

}  // namespace host::detail
