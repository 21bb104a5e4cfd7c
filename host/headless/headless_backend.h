// Headless backend: no window and no audio device, a virtual clock, scripted input, a trace.
#pragma once
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../src/backend.h"
#include "capture.h"
#include "input_script.h"

namespace host::detail {

class HeadlessBackend : public Backend {
public:
    HeadlessBackend();

    std::uint64_t millis() override { return ++clock_; }
    std::uint64_t peekMillis() override { return clock_; }

    bool openWindow(const WindowClass& windowClass, const std::string& caption) override;
    void closeWindow() override {}
    void pumpEvents() override;
    void idle() override { ++clock_; }
    void afterLog() override;
    void setCursorVisible(bool) override {}
    BoxAnswer messageBox(const std::string& caption, const std::string& text, BoxButtons buttons) override;
    int screenWidth() override { return 640; }
    int screenHeight() override { return 480; }

    void present(const std::uint16_t* pixels, int width, int height) override;
    std::int64_t presentedFrames() const override { return frames_; }
    bool takeSurfaceLoss() override;
    // Test hook: from now on the last presented frame is kept, as lastFrame() returns it.
    void keepFrames() { keepFrames_ = true; }
    const std::vector<std::uint16_t>& lastFrame() const { return lastFrame_; }

    AudioBackend& audio() override;

    void shutdown() override {}

    int joystickCount() override;
    bool readJoystick(int index, std::int32_t& x, std::int32_t& y, std::uint32_t& buttons) override;

    void menuChanged(const MenuModel* menu, bool attached) override;
    void dialogOpened(const DialogState& dialog) override;
    int dialogFrame(DialogState& dialog) override;

    // Scripted answers to boxes and dialogs ("dialog <control-id> [text]") that are due.
    bool takeDialogAnswer(int& controlId, std::string& text);
    // The control the next due answer names, without taking it; false when none is due or a wait
    // comes first.
    bool nextDialogAnswer(int& controlId);
    // A "dialog wait <ms>" holds the answers behind it.
    bool dialogWaitRunning() const { return dialogWaitRunning_; }

private:
    void fire(const ScriptEvent& e);
    // A conversation (ZINDLE_INPUT is a pipe): reads script lines until "go"; "end <ms>" moves the
    // run limit. The end of the pipe ends the conversation and the run goes on alone.
    void converse();

    std::unique_ptr<AudioBackend> audio_;
    std::uint64_t clock_ = 0;
    std::int64_t frames_ = 0;
    std::vector<ScriptEvent> script_;
    std::size_t nextEvent_ = 0;
    std::FILE* conversation_ = nullptr;  // the input pipe while a driver talks to the run
    std::thread::id mainThread_ = std::this_thread::get_id();
    std::deque<ScriptEvent> dialogAnswers_;
    bool dialogWaitRunning_ = false;
    std::uint64_t dialogWaitEnd_ = 0;
    std::deque<ScriptEvent> joystickEvents_;  // due joystick events, for the joystick module
    FrameCapture capture_;
    std::vector<std::uint16_t> lastFrame_;
    bool keepFrames_ = false;
    std::vector<std::int64_t> lossFrames_;  // ZINDLE_FAULT=surface-lost@<frame>, each fired once
    struct JoyRaw {
        std::int32_t x = 0, y = 0;
        std::uint32_t buttons = 0;
    };
    std::vector<JoyRaw> joys_;  // one per joystick the script names, from the start
    bool joysCounted_ = false;
    int menuShown_ = 0;  // resource id of the attached menu, 0 when none
};

}  // namespace host::detail
