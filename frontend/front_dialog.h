// The front end's modal dialogs: controls made from a dialog template, a dialog procedure called
// with the init, command and key messages, and the focus moved by Tab.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/window.h"

namespace frontend {

enum class ControlKind { Button, DefaultButton, CheckBox, Edit, Static, Group, Label, Picture };

struct ControlTemplate {
    int id;  // -1 for labels and groups nobody addresses
    // Picture: shows the BMP file its text names, stretched over it (the main dialog's bitmap).
    ControlKind kind;
    const char* text;
    int x, y, width, height;  // dialog units
    bool visible = true;
};

struct DialogTemplate {
    int id;
    const char* caption;
    int width, height;
    std::vector<ControlTemplate> controls;
    bool framed = true;  // drawn as a dialog window; false for a popup that the program paints itself
};

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr std::uint32_t BM_GETSTATE = 0x00F2;
inline constexpr std::uint32_t BST_FOCUS = 0x0008;
inline constexpr std::uint32_t EM_SETSEL = 0x00B1;
inline constexpr std::uint32_t MM_JOY1BUTTONDOWN = 0x03B5;
// Sent to the dialog procedure whenever the modal loop finds no message waiting.
inline constexpr std::uint32_t WM_ENTERIDLE = 0x0121;
inline constexpr int VK_TAB = 0x09;
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_ESCAPE = 0x1B;

using WindowHandle = host::WindowHandle;
using DialogProc = host::LResult (*)(WindowHandle dialog, std::uint32_t message, host::WParam, host::LParam);
// A control's own window procedure put in front of the standard one (the edit boxes' key capture).
using ControlProc = host::LResult (*)(WindowHandle dialog, int controlId, std::uint32_t message, host::WParam,
                                      host::LParam);

// Runs the dialog modally until endDialog; returns endDialog's value (-1: no such template).
// The host's input messages go to the dialog while it runs; posted messages to their windows.
host::LResult runDialog(const DialogTemplate& dialogTemplate, DialogProc proc);
bool endDialog(WindowHandle dialog, host::LResult result);

bool hasControl(WindowHandle dialog, int id);
bool setDlgItemText(WindowHandle dialog, int id, const std::string& text);
std::string getDlgItemText(WindowHandle dialog, int id);
bool enableControl(WindowHandle dialog, int id, bool enabled);
bool isControlEnabled(WindowHandle dialog, int id);
bool checkDlgButton(WindowHandle dialog, int id, std::uint32_t state);
std::uint32_t isDlgButtonChecked(WindowHandle dialog, int id);  // 0 for a control it does not have
void setFocusControl(WindowHandle dialog, int id);
int focusControl(WindowHandle dialog);
// BM_GETSTATE of a button: BST_FOCUS when it has the focus.
std::uint32_t buttonState(WindowHandle dialog, int id);
void setControlProc(WindowHandle dialog, int id, ControlProc proc);
// The standard handling of a control message (what the edit box does without the capture).
host::LResult standardControlProc(WindowHandle dialog, int controlId, std::uint32_t message, host::WParam wParam,
                                  host::LParam lParam);
// Joystick capture: while a dialog holds it, a button of joystick 1 going down posts
// MM_JOY1BUTTONDOWN to that dialog; the buttons are looked at every periodMs.
void joySetCapture(WindowHandle dialog, int periodMs);
void joyReleaseCapture();
// The dialog's own caption.
void setDialogCaption(WindowHandle dialog, const std::string& caption);

}  // namespace frontend
