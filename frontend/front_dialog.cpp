#include "front_dialog.h"

#include <map>

#include "backend.h"
#include "queue.h"
#include "trace.h"
#include "ui_model.h"

namespace frontend {
namespace {

// A control's template together with the state that changes while the dialog is open. Without a
// `proc`, its keys go to standardControlProc.
struct Control {
    ControlTemplate layout;
    std::string text;
    bool enabled = true;
    std::uint32_t checked = 0;
    ControlProc proc = nullptr;
};

struct Dialog {
    // Points to the caller's template, which must live until runDialog returns.
    const DialogTemplate* layout = nullptr;
    DialogProc proc = nullptr;
    std::vector<Control> controls;
    int focus = 0;  // control id with the focus, 0 none
    // Set by endDialog; the entry itself stays until the loop in runDialog has seen it.
    bool ended = false;
    host::LResult result = 0;
    std::string caption;
    host::detail::DialogState view;  // what the backend draws
};

// Dialogs can nest. A map keeps references to its other entries valid when one is added or erased,
// so an outer runDialog may hold on to its Dialog while an inner one comes and goes.
std::map<WindowHandle, Dialog> dialogs;

struct JoyCapture {
    // 0 means no capture. There is one capture for all dialogs, and a new one replaces it.
    WindowHandle dialog = 0;
    int periodMs = 20;
    std::uint64_t lastLook = 0;
    std::uint32_t buttons = 0;
} joyCapture;

// No joystick or a failed read counts as no button held.
std::uint32_t joystick1Buttons() {
    auto& b = host::detail::backend();
    std::int32_t x = 0, y = 0;
    std::uint32_t buttons = 0;
    if (b.joystickCount() < 1 || !b.readJoystick(0, x, y, buttons)) return 0;
    return buttons;
}

void pollJoystick() {
    if (!joyCapture.dialog) return;
    const std::uint64_t now = host::detail::backend().peekMillis();
    // With a period of 20 and the last look at 1000, a call at 1015 does nothing and one at 1020
    // reads the stick.
    if (now - joyCapture.lastLook < static_cast<std::uint64_t>(joyCapture.periodMs)) return;
    joyCapture.lastLook = now;
    const std::uint32_t buttons = joystick1Buttons();
    // Only buttons that have gone down since the last look: 01 before and 11 now gives 10. A held
    // button therefore posts one message, not one a period.
    const std::uint32_t pressed = buttons & ~joyCapture.buttons;
    joyCapture.buttons = buttons;
    if (pressed) host::postMessage(joyCapture.dialog, MM_JOY1BUTTONDOWN, pressed, 0);
}
WindowHandle nextDialogHandle = 0x7000;

// Returns the first control with the id, or null. The pointer holds while the dialog is open,
// because the controls are all added before its procedure first runs.
Control* find(WindowHandle dialog, int id) {
    auto it = dialogs.find(dialog);
    if (it == dialogs.end()) return nullptr;
    for (auto& c : it->second.controls)
        if (c.layout.id == id) return &c;
    return nullptr;
}

bool focusable(const Control& c) {
    // Ids of 0 and below cannot take the focus, since a focus of 0 stands for none.
    return c.enabled && c.layout.visible && c.layout.id > 0 &&
           (c.layout.kind == ControlKind::Button || c.layout.kind == ControlKind::DefaultButton ||
            c.layout.kind == ControlKind::CheckBox || c.layout.kind == ControlKind::Edit);
}

void moveFocus(Dialog& d, bool backwards) {
    const int n = static_cast<int>(d.controls.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (d.controls[i].layout.id == d.focus) at = i;
    for (int step = 1; step <= n; ++step) {
        // Wraps at both ends; the extra + n is there because % keeps the sign of a negative
        // number. Of 5 controls, forward from 4 gives 0, and backwards from 0 gives (-1 + 5) % 5 =
        // 4. The last step comes back to the start, so a lone focusable control keeps the focus.
        const int i = ((at + (backwards ? -step : step)) % n + n) % n;
        if (focusable(d.controls[i])) {
            d.focus = d.controls[i].layout.id;
            return;
        }
    }
}

// Falls back to IDOK even if no control has that id; command passes it on all the same, so Enter
// still reaches the dialog procedure.
int defaultButton(const Dialog& d) {
    for (const auto& c : d.controls)
        if (c.layout.kind == ControlKind::DefaultButton) return c.layout.id;
    return IDOK;
}

void command(WindowHandle h, Dialog& d, int id) {
    // A disabled control swallows the command. An id without a control goes through, which lets
    // Escape send IDCANCEL in a dialog that has no such button.
    if (Control* c = find(h, id); c && !c->enabled) return;
    // Toggled before the call, so the procedure already reads the new state.
    if (Control* c = find(h, id); c && c->layout.kind == ControlKind::CheckBox) c->checked ^= 1;
    d.proc(h, host::WM_COMMAND, static_cast<host::WParam>(id & 0xFFFF), 0);
}

// What the dialog manager does with input before the dialog procedure sees it.
void deliver(WindowHandle h, const host::Message& m) {
    // The handle must be that of an open dialog, as indexing the map would add an empty entry for
    // an unknown one. runDialog passes only its own handle or one it has just looked up.
    Dialog& d = dialogs[h];
    const std::uint32_t msg = m.message;
    const bool key = msg == host::WM_KEYDOWN || msg == host::WM_KEYUP || msg == host::WM_SYSKEYDOWN ||
                     msg == host::WM_SYSKEYUP || msg == host::WM_CHAR || msg == host::WM_SYSCOMMAND;
    if (key) {
        Control* focused = find(h, d.focus);
        // A control's own procedure takes the place of the standard one. It has to call
        // standardControlProc itself for the keys it leaves alone, or Tab, Enter and Escape stop
        // working there.
        if (focused && focused->proc) {
            focused->proc(h, focused->layout.id, msg, m.wParam, m.lParam);
            return;
        }
        // Reached with a focus of 0 too, so Enter and Escape work in a dialog where nothing can
        // take the focus.
        standardControlProc(h, d.focus, msg, m.wParam, m.lParam);
        return;
    }
    if (msg == host::WM_COMMAND) {
        // Goes through command so that disabled controls and check boxes are treated as they are
        // for keys.
        command(h, d, static_cast<int>(m.wParam & 0xFFFF));
        return;
    }
    d.proc(h, msg, m.wParam, m.lParam);
}

// The backend's picture of the dialog: an edit box is a button that takes the focus when clicked;
// brackets mark the control with the focus, where Enter, Space and the next key go.
host::detail::DialogState& mirror(Dialog& d) {
    using HK = host::ControlKind;
    d.view.caption = d.caption;
    // Rebuilt from nothing each time, so changes to text, focus, visibility or state show in the
    // next picture without any notice. Hidden and static controls are left out.
    d.view.controls.clear();
    for (const auto& c : d.controls) {
        if (!c.layout.visible || c.layout.kind == ControlKind::Static) continue;
        HK kind = HK::Text;
        std::string text = c.text;
        switch (c.layout.kind) {
        case ControlKind::Button:
        case ControlKind::DefaultButton:
            kind = c.layout.kind == ControlKind::Button ? HK::PushButton : HK::DefPushButton;
            if (c.layout.id == d.focus) text = "[ " + text + " ]";
            break;
        case ControlKind::CheckBox:
            kind = HK::CheckBox;
            if (c.layout.id == d.focus) text = "> " + text;
            break;
        case ControlKind::Group: kind = HK::GroupBox; break;
        case ControlKind::Picture:
            kind = HK::Bitmap;
            text = "#file:" + c.text;
            break;
        case ControlKind::Edit:
            kind = HK::PushButton;
            if (c.layout.id == d.focus) text = "[ " + text + " ]";
            break;
        default: break;
        }
        d.view.controls.push_back(host::detail::ControlState{kind, c.layout.id, text, c.layout.x, c.layout.y, c.layout.width,
                                                              c.layout.height, 0, c.checked != 0, c.enabled});
    }
    return d.view;
}

// A control the backend reports clicked: an edit box takes the focus, anything else is pressed.
void clicked(WindowHandle h, int id) {
    // An id of 0 or less means that nothing was clicked, the usual answer of an idle frame.
    if (id <= 0) return;
    Dialog& d = dialogs[h];
    Control* c = find(h, id);
    if (!c || !c->enabled) return;
    if (c->layout.kind == ControlKind::Edit) {
        d.focus = id;
        return;
    }
    d.focus = id;
    // The same toggle and message as in command; the enabled test has been made above.
    if (c->layout.kind == ControlKind::CheckBox) c->checked ^= 1;
    d.proc(h, host::WM_COMMAND, static_cast<host::WParam>(id & 0xFFFF), 0);
}

}  // namespace

host::LResult standardControlProc(WindowHandle dialog, int controlId, std::uint32_t message, host::WParam wParam,
                                  host::LParam) {
    auto it = dialogs.find(dialog);
    if (it == dialogs.end()) return 0;
    Dialog& d = it->second;
    // Only key presses act here. Releases and characters are dropped, so typing into an edit box
    // needs a control procedure.
    if (message != host::WM_KEYDOWN) return 0;
    const int vk = static_cast<int>(wParam & 0xFF);
    if (vk == VK_TAB) {
        // Shift held makes Tab go backwards.
        moveFocus(d, host::isKeyDown(VK_SHIFT));
    } else if (vk == VK_RETURN) {
        Control* c = find(dialog, controlId);
        // Enter presses the button that has the focus; from a check box or an edit box it presses
        // the default button instead.
        const bool button = c && (c->layout.kind == ControlKind::Button || c->layout.kind == ControlKind::DefaultButton);
        command(dialog, d, button ? controlId : defaultButton(d));
    } else if (vk == VK_ESCAPE) {
        command(dialog, d, IDCANCEL);
    } else if (vk == ' ') {
        Control* c = find(dialog, controlId);
        // In an edit box a space is text, not a press.
        if (c && c->layout.kind != ControlKind::Edit) command(dialog, d, controlId);
    }
    return 0;
}

host::LResult runDialog(const DialogTemplate& layout, DialogProc proc) {
    const WindowHandle h = nextDialogHandle++;
    Dialog& d = dialogs[h];
    d.layout = &layout;
    d.proc = proc;
    d.caption = layout.caption;
    for (const auto& c : layout.controls) d.controls.push_back(Control{c, c.text ? c.text : ""});
    host::detail::trace("dialog " + std::to_string(layout.id));
    for (auto& c : d.controls)
        if (focusable(c)) {
            d.focus = c.layout.id;
            break;
        }
    if (const int def = defaultButton(d); find(h, def) && focusable(*find(h, def))) d.focus = def;
    proc(h, host::WM_INITDIALOG, 0, 0);

    auto& backend = host::detail::backend();
    host::detail::DialogState& view = d.view;
    const bool drawn = layout.framed && backend.drawsBoxes();
    if (drawn) {
        view.caption = d.caption;
        view.cx = layout.width;
        view.cy = layout.height;
        view.handle = h;
        view.rawKeys = true;  // the runner below does the focus, Enter, Escape and the key capture
        backend.dialogOpened(view);
    }
    host::Message m;
    bool closeRequested = false;  // the window's close or SIGTERM: it ends the owners too
    while (!dialogs[h].ended) {
        if (!host::peekMessage(m)) {
            pollJoystick();
            d.proc(h, WM_ENTERIDLE, 0, 0);
            if (drawn) clicked(h, backend.dialogFrame(mirror(d)));
            continue;
        }
        if (m.message == host::WM_QUIT) {
            host::postQuitMessage(static_cast<int>(m.wParam));  // leave the quit for the outer loop
            break;
        }
        host::translateMessage(m);
        if (m.message == host::WM_CLOSE && m.window == host::detail::mainWindowHandle()) closeRequested = true;
        if (dialogs.count(m.window)) {
            deliver(m.window, m);
        } else if (m.window == 0 || m.message == host::WM_CLOSE || m.message == host::WM_COMMAND ||
                   m.message == host::WM_KEYDOWN || m.message == host::WM_KEYUP ||
                   m.message == host::WM_SYSKEYDOWN || m.message == host::WM_SYSKEYUP ||
                   m.message == host::WM_CHAR || m.message == MM_JOY1BUTTONDOWN) {
            // Input belongs to the active dialog, whatever window the host addressed it to.
            deliver(h, m);
        } else {
            host::dispatchMessage(m);
        }
    }
    if (drawn) backend.dialogClosed(view);
    const host::LResult result = dialogs[h].result;
    dialogs[h].proc(h, host::WM_DESTROY, 0, 0);
    dialogs.erase(h);
    if (closeRequested) host::detail::queueInput(host::WM_CLOSE, 0, 0);
    return result;
}

// Only marks the dialog; its controls stay usable until the procedure returns and the loop
// notices. A second call writes no trace line but does replace the result.
bool endDialog(WindowHandle dialog, host::LResult result) {
    auto it = dialogs.find(dialog);
    if (it == dialogs.end()) return false;
    if (!it->second.ended) host::detail::trace("dialog-end " + std::to_string(it->second.layout->id) + " " +
                                               std::to_string(result));
    it->second.ended = true;
    it->second.result = result;
    return true;
}

bool hasControl(WindowHandle dialog, int id) { return find(dialog, id) != nullptr; }

bool setDlgItemText(WindowHandle dialog, int id, const std::string& text) {
    Control* c = find(dialog, id);
    if (!c) return false;
    c->text = text;
    host::detail::trace("control " + std::to_string(id) + " " + host::detail::quoted(text));
    return true;
}

std::string getDlgItemText(WindowHandle dialog, int id) {
    Control* c = find(dialog, id);
    return c ? c->text : std::string{};
}

bool enableControl(WindowHandle dialog, int id, bool enabled) {
    Control* c = find(dialog, id);
    if (!c) return false;
    c->enabled = enabled;
    host::detail::trace("control " + std::to_string(id) + (enabled ? " enabled" : " disabled"));
    return true;
}

bool isControlEnabled(WindowHandle dialog, int id) {
    Control* c = find(dialog, id);
    return c && c->enabled;
}

bool checkDlgButton(WindowHandle dialog, int id, std::uint32_t state) {
    Control* c = find(dialog, id);
    if (!c) return false;
    // Any nonzero state is stored as 1, which keeps the toggle by ^= 1 correct.
    c->checked = state ? 1 : 0;
    return true;
}

std::uint32_t isDlgButtonChecked(WindowHandle dialog, int id) {
    Control* c = find(dialog, id);
    return c ? c->checked : 0;
}

void setFocusControl(WindowHandle dialog, int id) {
    auto it = dialogs.find(dialog);
    // Asks only that the control exists, not that it is focusable; an unknown id leaves the focus
    // where it was.
    if (it != dialogs.end() && find(dialog, id)) it->second.focus = id;
}

int focusControl(WindowHandle dialog) {
    auto it = dialogs.find(dialog);
    return it == dialogs.end() ? 0 : it->second.focus;
}

std::uint32_t buttonState(WindowHandle dialog, int id) { return focusControl(dialog) == id ? BST_FOCUS : 0; }

void setControlProc(WindowHandle dialog, int id, ControlProc proc) {
    if (Control* c = find(dialog, id)) c->proc = proc;
}

void joySetCapture(WindowHandle dialog, int periodMs) {
    joyCapture.dialog = dialog;
    joyCapture.periodMs = periodMs;
    // Counting from now makes the first look come a full period later.
    joyCapture.lastLook = host::detail::backend().peekMillis();
    joyCapture.buttons = joystick1Buttons();  // a button held already is no press
}

// Clearing the handle is enough, as pollJoystick tests it before anything else.
void joyReleaseCapture() { joyCapture.dialog = 0; }

void setDialogCaption(WindowHandle dialog, const std::string& caption) {
    auto it = dialogs.find(dialog);
    // A drawn dialog shows the new caption at its next idle frame, when mirror copies it.
    if (it != dialogs.end()) it->second.caption = caption;
}

}  // namespace frontend
