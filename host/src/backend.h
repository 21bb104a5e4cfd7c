// The one interface that the SDL and headless backends implement. The choice is made once, at the
// first use, from ZINDLE_HOST; nothing outside the backends asks which one runs.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "audio_backend.h"
#include "host/window.h"

namespace host::detail {

struct MenuModel;
struct DialogState;

class Backend {
public:
    virtual ~Backend() = default;

    // ---- clock ----
    // The 64-bit millisecond clock. Reading it may advance a virtual clock (headless).
    virtual std::uint64_t millis() = 0;
    // The same clock without advancing it (trace stamps, internal checks).
    virtual std::uint64_t peekMillis() = 0;
    // Called whenever the game reads the clock, so a busy wait keeps the window responsive.
    virtual void onClockRead() {}
    // Sleeps until the clock reaches ms (of peekMillis) or an event comes; the virtual clock of a
    // headless run never sleeps.
    virtual void sleepUntil(std::uint64_t ms) { (void)ms; }
    // A log line was just traced (headless: a driver talking to the run may answer it).
    virtual void afterLog() {}

    // ---- window and events ----
    // The program's one window, of that class (its name is the desktop's window class, its icon
    // the window's icon).
    virtual bool openWindow(const WindowClass& windowClass, const std::string& caption) = 0;
    virtual void closeWindow() = 0;
    // Turns waiting platform events (and scripted input) into queued messages.
    virtual void pumpEvents() = 0;
    // Nothing is queued: give the processor back until something can have changed (an event, or
    // the next tick of the clock the programs wait on).
    virtual void idle() = 0;
    // Ends the main thread's wait in idle() early (called from other threads).
    virtual void wake() {}
    virtual void setCursorVisible(bool visible) = 0;
    virtual BoxAnswer messageBox(const std::string& caption, const std::string& text, BoxButtons buttons) = 0;
    virtual int screenWidth() = 0;
    virtual int screenHeight() = 0;

    // ---- display ----
    // Shows one frame of RGB565 pixels (width x height, rows packed). Counts presented frames.
    virtual void present(const std::uint16_t* pixels, int width, int height) = 0;
    // Shows the window's own picture (GDI's, while its surface is in front) in place of the last
    // frame; not a presented frame.
    virtual void paintWindow(const std::uint16_t* pixels, int width, int height) { (void)pixels, (void)width, (void)height; }
    // Presented frames so far (the input script's frame numbers count these).
    virtual std::int64_t presentedFrames() const = 0;
    // The display mode's size (640x480 or 320x240): the logical size the frames are shown at.
    virtual void setDisplayMode(int, int) {}
    // Waits for the start of the vertical blank (the renderer's vsync does it where there is one).
    virtual void waitForVerticalBlank() {}
    // True once when the video surfaces were lost since the last call (the frame about to be shown
    // cannot be).
    virtual bool takeSurfaceLoss() { return false; }

    // ---- audio ----
    // The audio output: sound buffers' channels and the CD's tracks (audio_backend.h).
    virtual AudioBackend& audio() = 0;

    // ---- input devices ----
    // Joysticks attached now; each reads raw axes (-32768..32767) and raw button numbers (bit n of
    // `buttons` is button n). False when the joystick is gone.
    virtual int joystickCount() { return 0; }
    virtual bool readJoystick(int index, std::int32_t& x, std::int32_t& y, std::uint32_t& buttons) {
        (void)index, (void)x, (void)y, (void)buttons;
        return false;
    }
    // Brings the program's window to the front with the keyboard focus.
    virtual void raiseWindow() {}
    // Whether the program's window is the active one (devices can be acquired only then).
    virtual bool windowActive() { return true; }

    // ---- dialogs and menus ----
    // The main window's menu was attached, changed or redrawn, or detached (nullptr).
    virtual void menuChanged(const MenuModel* menu, bool attached) { (void)menu, (void)attached; }
    // A modal dialog (or message box) opens and closes.
    virtual void dialogOpened(const DialogState& dialog) { (void)dialog; }
    virtual void dialogClosed(const DialogState& dialog) { (void)dialog; }
    // One round of an open dialog: draws it and returns the id of the control pressed (0 when none
    // this round). Edits may change their text. -1 when nobody will answer (no script line).
    virtual int dialogFrame(DialogState& dialog) {
        (void)dialog;
        return -1;
    }
    // Whether message boxes are drawn by dialogFrame; otherwise messageBox above shows them.
    virtual bool drawsBoxes() { return false; }

    // Ends everything the backend opened; the process exits right after.
    virtual void shutdown() = 0;
};

Backend& backend();
// Test hook: drops the current backend so the next use makes a new one from the settings.
void resetBackend();

std::unique_ptr<Backend> makeSdlBackend();
std::unique_ptr<Backend> makeHeadlessBackend();

// The hash of a frame's 320x240 RGB565 pixels (a 640x480 frame is read at every other pixel): each row's
// pixels four to a 64-bit word, the first in the low bits; from 0xcbf29ce484222325, each word does
// h = (h ^ word) * 0x100000001b3, then h ^= h >> 32.
std::uint64_t frameHash(const std::uint16_t* pixels, int width, int height);
// The trace line "frame <n> <hash>" of a presented frame, hashed only when the trace is read.
void traceFrame(std::int64_t n, const std::uint16_t* pixels, int width, int height);

}  // namespace host::detail
