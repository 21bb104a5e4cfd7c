// The live menus and dialogs that the backends draw: shared by the menu and dialog modules.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/dialog.h"
#include "host/resources.h"
#include "host/window.h"

namespace host::detail {

// Dialogs of the platform itself (not the program's resources) have ids from here on. A headless
// run answers them only with script lines that name one of their edit boxes; unanswered, they take
// OK as they stand.
inline constexpr int kPlatformDialogFirst = 0x7000;

struct MenuNode {
    MenuEntryKind kind = MenuEntryKind::Item;  // Popup, Item or Separator
    std::string text;
    int id = 0;
    bool checked = false;
    bool grayed = false;
    std::vector<MenuNode> children;  // a popup's items
};

struct MenuModel {
    int resourceId = 0;
    std::vector<MenuNode> bar;  // the top-level popups
};

// The menu attached to the main window, or nullptr.
const MenuModel* attachedMenu();
// The writing the program's dialogs are in (setDialogScript).
DialogScript dialogScript();

struct ControlState {
    ControlKind kind = ControlKind::Text;
    int id = -1;
    std::string text;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    std::uint32_t style = 0;
    bool checked = false;
    bool enabled = true;
};

struct DialogState {
    int resourceId = 0;  // 0 for a message box
    WindowHandle handle = 0;
    std::string caption;
    int cx = 0, cy = 0;  // dialog units
    std::vector<ControlState> controls;
    DialogProc proc = nullptr;
    bool ended = false;
    LResult result = 0;
    // Each list box's entries by control id; the control's `text` is the selected one.
    std::map<int, std::vector<std::string>> listItems;
    bool rawKeys = false;  // the program reads the keys itself: they go to its queue, not to the UI
    struct Timer {
        std::uint64_t period = 0, due = 0;  // milliseconds of the host clock
    };
    std::map<WParam, Timer> timers;
};

// A message box through the dialog runner (the headless backend answers it from the script).
BoxAnswer runMessageBox(const std::string& caption, const std::string& text, BoxButtons buttons);

}  // namespace host::detail
