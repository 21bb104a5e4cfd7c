// Stands in for modal dialogs made from dialog resources, and their controls.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/window.h"

namespace host {

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr std::uint32_t BST_UNCHECKED = 0;
inline constexpr std::uint32_t BST_CHECKED = 1;
inline constexpr std::uint32_t BN_CLICKED = 0;

// A dialog procedure: TRUE (1) when it handled the message.
using DialogProc = LResult (*)(WindowHandle dialog, std::uint32_t message, WParam wParam, LParam lParam);

// Runs a modal dialog: WM_INITDIALOG, then WM_COMMAND for every control pressed, until the procedure
// calls endDialog. Returns endDialog's result, or -1 when the program has no such dialog.
// Posted messages keep reaching the window procedure meanwhile; input belongs to the dialog.
LResult dialogBox(std::uintptr_t instance, int templateId, WindowHandle owner, DialogProc proc, LParam initParam = 0);
bool endDialog(WindowHandle dialog, LResult result);
// Checks `check` and clears the other radio buttons from `first` to `last`.
bool checkRadioButton(WindowHandle dialog, int first, int last, int check);
bool checkDlgButton(WindowHandle dialog, int id, std::uint32_t state);
std::uint32_t isDlgButtonChecked(WindowHandle dialog, int id);
bool setDlgItemText(WindowHandle dialog, int id, const std::string& text);
std::string getDlgItemText(WindowHandle dialog, int id);
// A dialog's timers: the modal loop sends WM_TIMER (wParam = the id) to the dialog procedure each
// time `milliseconds` of the clock have passed, until killTimer or the dialog's end. Setting an id
// that runs restarts it with the new period.
bool setTimer(WindowHandle dialog, WParam id, std::uint32_t milliseconds);
bool killTimer(WindowHandle dialog, WParam id);
// Called at every step of the modal loop of every dialog and message box (none when 0): the
// program's own work that must go on while one is open.
void setModalStepHook(void (*hook)());
// Fills a list box and selects entry `selected` (none when out of range); getDlgItemText then reads
// the selected entry's text, empty when none is selected.
bool setDlgListItems(WindowHandle dialog, int id, const std::vector<std::string>& items, int selected);

// The writing of the dialogs' and boxes' texts, so that they are drawn with a font that has its
// glyphs. Set before the first dialog opens.
enum class DialogScript { Latin, Japanese };
void setDialogScript(DialogScript script);

}  // namespace host
