#include "host/dialog.h"

#include <map>

#include "backend.h"
#include "host/clock.h"
#include "queue.h"
#include "trace.h"
#include "ui_model.h"

namespace host {
namespace {

// The states are locals of the functions that call runModal(), so an entry must be erased before
// that caller returns.
std::map<WindowHandle, detail::DialogState*> openDialogs;
WindowHandle nextDialog = 0x4000;

detail::DialogState* find(WindowHandle dialog) {
    auto it = openDialogs.find(dialog);
    return it == openDialogs.end() ? nullptr : it->second;
}

detail::ControlState* control(detail::DialogState& d, int id) {
    for (auto& c : d.controls) {
        if (c.id == id) return &c;
    }
    return nullptr;
}

// Radio buttons form groups: a group starts at a control marked WS_GROUP (or the first control).
void checkInGroup(detail::DialogState& d, detail::ControlState& pressed) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < d.controls.size(); ++i) {
        if (&d.controls[i] == &pressed) at = i;
    }
    std::size_t first = at;
    while (first > 0 && !(d.controls[first].style & WS_GROUP)) --first;
    // The group runs up to the next WS_GROUP control. With groups starting at controls 0 and 3,
    // pressing control 4 clears the radio buttons from 3 on and leaves 0 to 2 alone.
    for (std::size_t i = first; i < d.controls.size(); ++i) {
        if (i > first && (d.controls[i].style & WS_GROUP)) break;
        if (d.controls[i].kind == ControlKind::RadioButton) d.controls[i].checked = false;
    }
    pressed.checked = true;
}

// Applies a press as a user would make it: a disabled control ignores it, and an edit field takes
// the text without notifying anyone. An id with no control is still passed on, which lets IDCANCEL
// work in a dialog that has no such button.
void press(detail::DialogState& d, int id, const std::string& text) {
    if (detail::ControlState* c = control(d, id)) {
        if (!c->enabled) return;
        if (c->kind == ControlKind::Edit) {
            c->text = text;
            return;
        }
        if (c->kind == ControlKind::RadioButton) checkInGroup(d, *c);
        if (c->kind == ControlKind::CheckBox) c->checked = !c->checked;
    }
    if (d.proc) {
        // The id is masked to the low word so that a negative one cannot spill into the
        // notification code above it.
        d.proc(d.handle, WM_COMMAND, static_cast<WParam>((BN_CLICKED << 16) | (static_cast<std::uint32_t>(id) & 0xFFFF)), 0);
    } else {
        // A message box ends with the button pressed.
        d.ended = true;
        d.result = id;
    }
}

// WM_TIMER for each timer that is due; the procedure may set or kill timers meanwhile.
void fireDueTimers(detail::DialogState& d) {
    if (d.timers.empty() || !d.proc) return;
    const std::uint64_t now = millis();
    // The ids are collected first because the procedure may change d.timers, which would upset a
    // loop running over the map.
    std::vector<WParam> due;
    for (const auto& [id, t] : d.timers)
        if (now >= t.due) due.push_back(id);
    for (WParam id : due) {
        auto it = d.timers.find(id);
        // An earlier call in this round may have killed this timer or set it anew.
        if (it == d.timers.end() || now < it->second.due) continue;
        // Counting from now means missed periods are not made up: a 100 ms timer that is 250 ms
        // late fires once and is next due 100 ms after now.
        it->second.due = now + it->second.period;
        d.proc(d.handle, WM_TIMER, id, 0);
        if (d.ended) return;
    }
}

// A close request (the window's close, SIGTERM) while the dialog is up: it is cancelled (a box gets
// its Cancel, No or OK), so the program goes on to end in order.
void answerClose(detail::DialogState& d) {
    if (!d.proc) {
        d.ended = true;
        d.result = control(d, IDCANCEL) ? IDCANCEL : control(d, 7) ? 7 : IDOK;
        return;
    }
    press(d, IDCANCEL, {});
    if (d.ended) return;
    d.ended = true;
    d.result = IDCANCEL;
}

// The modal loop: posted messages reach the window procedure; input is the dialog's own, except a
// close request, which ends the dialog and then goes on to the program's window.
void (*modalStepHook)() = nullptr;

void runModal(detail::DialogState& d, LParam initParam) {
    auto& b = detail::backend();
    d.handle = nextDialog++;
    openDialogs[d.handle] = &d;
    b.dialogOpened(d);
    if (d.proc) d.proc(d.handle, WM_INITDIALOG, 0, initParam);
    std::vector<Message> heldCloses;
    int unanswered = 0;
    while (!d.ended) {
        b.pumpEvents();
        Message m;
        while (detail::takeInputMessage(m)) {
            if (m.message == WM_CLOSE) heldCloses.push_back(m);
        }
        if (!heldCloses.empty()) {
            answerClose(d);
            break;
        }
        if (detail::takePostedMessage(m)) dispatchMessage(m);
        if (d.ended) break;
        if (modalStepHook) modalStepHook();
        fireDueTimers(d);
        if (d.ended) break;
        const int pressed = b.dialogFrame(d);
        if (pressed > 0) {
            press(d, pressed, control(d, pressed) ? control(d, pressed)->text : std::string());
        } else if (pressed < 0) {
            // Nobody answers: OK, then Cancel, then the dialog is closed for them.
            if (unanswered == 0) {
                press(d, IDOK, {});
            } else if (unanswered == 1) {
                press(d, IDCANCEL, {});
            } else {
                d.ended = true;
                d.result = IDCANCEL;
            }
            ++unanswered;
        }
    }
    b.dialogClosed(d);
    openDialogs.erase(d.handle);
    // What the dialog ended with: the texts of its edit boxes, then its result.
    if (d.resourceId) {
        for (const auto& c : d.controls)
            if (c.kind == ControlKind::Edit) detail::trace("control " + std::to_string(c.id) + " " + detail::quoted(c.text));
        detail::trace("dialog-end " + std::to_string(d.resourceId) + " " + std::to_string(d.result));
    }
    for (const auto& m : heldCloses) detail::queueInput(m.message, m.wParam, m.lParam);
}

}  // namespace

namespace {
DialogScript script = DialogScript::Latin;
}  // namespace

void setDialogScript(DialogScript s) { script = s; }

void setModalStepHook(void (*hook)()) { modalStepHook = hook; }

namespace detail {

DialogScript dialogScript() { return script; }

BoxAnswer runMessageBox(const std::string& caption, const std::string& text, BoxButtons buttons) {
    auto& b = backend();
    if (!b.drawsBoxes()) return b.messageBox(caption, text, buttons);
    detail::trace("box " + detail::quoted(caption) + " " + detail::quoted(text));
    DialogState d;
    d.caption = caption;
    d.cx = 200;
    d.cy = 60;
    d.controls.push_back(ControlState{ControlKind::Text, -1, text, 8, 8, 184, 24, 0, false, true});
    auto button = [&](int id, const char* label, int x, bool def) {
        d.controls.push_back(ControlState{def ? ControlKind::DefPushButton : ControlKind::PushButton, id, label, x, 40,
                                          50, 14, 0, false, true});
    };
    switch (buttons) {
    case BoxButtons::Ok: button(IDOK, "OK", 75, true); break;
    case BoxButtons::OkCancel: button(IDOK, "OK", 45, true), button(IDCANCEL, "Cancel", 105, false); break;
    case BoxButtons::YesNo: button(6, "Yes", 45, true), button(7, "No", 105, false); break;
    }
    runModal(d, 0);
    return static_cast<BoxAnswer>(d.result);
}

}  // namespace detail

LResult dialogBox(std::uintptr_t, int templateId, WindowHandle, DialogProc proc, LParam initParam) {
    const DialogTemplate* t = findDialogResource(templateId);
    // -1 tells the caller that no dialog was shown.
    if (!t || !proc) return -1;
    detail::DialogState d;
    d.resourceId = templateId;
    d.caption = t->caption ? t->caption : "";
    d.cx = t->cx;
    d.cy = t->cy;
    for (std::size_t i = 0; i < t->count; ++i) {
        const ControlTemplate& c = t->controls[i];
        d.controls.push_back(detail::ControlState{c.kind, c.id, c.text ? c.text : "", c.x, c.y, c.cx, c.cy, c.style,
                                                  false, (c.style & WS_DISABLED) == 0});
    }
    d.proc = proc;
    runModal(d, initParam);
    return d.result;
}

bool endDialog(WindowHandle dialog, LResult result) {
    detail::DialogState* d = find(dialog);
    if (!d) return false;
    // This only marks the end; runModal() leaves its loop later, so the handle still works for the
    // rest of the procedure.
    d->ended = true;
    d->result = result;
    return true;
}

bool setTimer(WindowHandle dialog, WParam id, std::uint32_t milliseconds) {
    detail::DialogState* d = find(dialog);
    if (!d) return false;
    // Setting an id that is already in use replaces its period and starts it afresh.
    d->timers[id] = {milliseconds, millis() + milliseconds};
    return true;
}

bool killTimer(WindowHandle dialog, WParam id) {
    detail::DialogState* d = find(dialog);
    return d && d->timers.erase(id) > 0;
}

bool checkRadioButton(WindowHandle dialog, int first, int last, int check) {
    detail::DialogState* d = find(dialog);
    if (!d) return false;
    for (auto& c : d->controls) {
        // Goes by the id range alone and ignores WS_GROUP; if check is outside the range, the
        // whole range ends up unchecked.
        if (c.id >= first && c.id <= last) c.checked = c.id == check;
    }
    return true;
}

bool checkDlgButton(WindowHandle dialog, int id, std::uint32_t state) {
    detail::DialogState* d = find(dialog);
    detail::ControlState* c = d ? control(*d, id) : nullptr;
    if (!c) return false;
    c->checked = state == BST_CHECKED;
    return true;
}

std::uint32_t isDlgButtonChecked(WindowHandle dialog, int id) {
    detail::DialogState* d = find(dialog);
    detail::ControlState* c = d ? control(*d, id) : nullptr;
    // An unknown dialog or control reads as unchecked.
    return c && c->checked ? BST_CHECKED : BST_UNCHECKED;
}

bool setDlgItemText(WindowHandle dialog, int id, const std::string& text) {
    detail::DialogState* d = find(dialog);
    detail::ControlState* c = d ? control(*d, id) : nullptr;
    if (!c) return false;
    c->text = text;
    return true;
}

std::string getDlgItemText(WindowHandle dialog, int id) {
    detail::DialogState* d = find(dialog);
    detail::ControlState* c = d ? control(*d, id) : nullptr;
    return c ? c->text : std::string();
}

bool setDlgListItems(WindowHandle dialog, int id, const std::vector<std::string>& items, int selected) {
    detail::DialogState* d = find(dialog);
    detail::ControlState* c = d ? control(*d, id) : nullptr;
    if (!c || c->kind != ControlKind::ListBox) return false;
    d->listItems[id] = items;
    // The selected item is kept as the control's text, so getDlgItemText() returns it; an index
    // out of range selects nothing.
    c->text = selected >= 0 && selected < static_cast<int>(items.size()) ? items[selected] : std::string();
    return true;
}

}  // namespace host
