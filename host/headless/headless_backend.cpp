#include "headless_backend.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "../src/common_events.h"
#include "../src/queue.h"
#include "../src/settings.h"
#include "../src/trace.h"

namespace host::detail {

std::unique_ptr<Backend> makeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

HeadlessBackend::HeadlessBackend() : capture_(settings().capture), lossFrames_(faultFrames("surface-lost")) {
    installTerminationHandler();
    const auto& path = settings().inputPath;
    if (path.empty()) return;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) {
        // Opening a pipe for reading blocks until the other side opens it for writing.
        conversation_ = std::fopen(path.c_str(), "r");
        if (!conversation_) std::fprintf(stderr, "ZINDLE_INPUT: cannot read %s\n", path.c_str());
        converse();  // the script so far, before the first frame
        return;
    }
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "ZINDLE_INPUT: cannot read %s\n", path.c_str());
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> errors;
    script_ = parseInputScript(text.str(), &errors);
    for (const auto& e : errors) std::fprintf(stderr, "ZINDLE_INPUT: skipped %s\n", e.c_str());
}

void HeadlessBackend::afterLog() {
    // Only the main thread stops: the script is its own, and a driver answers its screens.
    if (!conversation_ || std::this_thread::get_id() != mainThread_) return;
    // Traced before the blocking read, so the line comes ahead of the pause it announces.
    trace("wait");
    converse();
}

// Blocks on the pipe until a "go" line or its end. At the end conversation_ becomes null, which
// turns later calls, and afterLog, into no-ops.
void HeadlessBackend::converse() {
    if (!conversation_) return;
    char* line = nullptr;
    std::size_t size = 0;
    for (;;) {
        const ssize_t n = ::getline(&line, &size, conversation_);
        if (n < 0) {
            std::fclose(conversation_);
            conversation_ = nullptr;
            break;
        }
        std::string text(line, static_cast<std::size_t>(n));
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        if (text == "go") break;
        if (text.compare(0, 4, "end ") == 0) {
            setRunLimit(std::strtoll(text.c_str() + 4, nullptr, 10));
            continue;
        }
        std::vector<std::string> errors;
        // The search starts at nextEvent_, so fired events keep their places and an event for a
        // past frame still lands among the pending ones, to fire at the next pump.
        for (const ScriptEvent& e : parseInputScript(text, &errors)) {
            // Later than every event already due at its frame, in the order the driver sent them.
            const auto at = std::upper_bound(script_.begin() + static_cast<std::ptrdiff_t>(nextEvent_), script_.end(), e,
                                             [](const ScriptEvent& x, const ScriptEvent& y) { return x.frame < y.frame; });
            script_.insert(at, e);
        }
        for (const auto& e : errors) std::fprintf(stderr, "ZINDLE_INPUT: skipped %s\n", e.c_str());
    }
    // getline allocates this buffer and grows it as needed across the loop, so it is freed once,
    // after both ways out.
    std::free(line);
}

bool HeadlessBackend::openWindow(const WindowClass&, const std::string&) { return !faultActive("window-create"); }

void HeadlessBackend::pumpEvents() {
    // Needs script_ sorted by frame, since it stops at the first event not yet due. Events for
    // frame 0 fire before anything is presented.
    while (nextEvent_ < script_.size() && script_[nextEvent_].frame <= frames_) {
        fire(script_[nextEvent_++]);
    }
    pumpCommonEvents();
}

void HeadlessBackend::fire(const ScriptEvent& e) {
    using K = ScriptEvent::Kind;
    switch (e.kind) {
    case K::Key:
        // A key release carries repeat count 1 with bits 30 and 31 set, as Windows marks a key
        // that was down and is now going up.
        queueInput(e.b ? WM_KEYDOWN : WM_KEYUP, static_cast<WParam>(e.a), e.b ? 1 : static_cast<LParam>(0xC0000001u));
        break;
    case K::Char:
        queueInput(WM_CHAR, static_cast<unsigned char>(e.text[0]), 1);
        break;
    case K::Click: {
        // Packs x in the low word and y in the high word: a click at 100, 50 gives 0x00320064.
        const LParam pos = (e.a & 0xFFFF) | ((e.b & 0xFFFF) << 16);
        queueInput(WM_MOUSEMOVE, 0, pos);
        queueInput(WM_LBUTTONDOWN, 1, pos);
        queueInput(WM_LBUTTONUP, 0, pos);
        break;
    }
    case K::Menu:
        queueInput(WM_COMMAND, static_cast<WParam>(e.a & 0xFFFF), 0);
        break;
    case K::Dialog:
    case K::DialogWait:
        // Waits share the queue with the answers, so each wait holds back just what follows it.
        dialogAnswers_.push_back(e);
        break;
    case K::JoyButton:
    case K::JoyAxis:
        joystickEvents_.push_back(e);
        break;
    case K::Close:
        queueInput(WM_CLOSE, 0, 0);
        break;
    }
}

// Returns false both when no answer is queued and while a wait runs; dialogFrame tells the two
// apart through dialogWaitRunning. A wait is timed from the first request that finds it in front,
// not from its script frame: 500 ms first met at clock 2000 ends at 2500.
bool HeadlessBackend::takeDialogAnswer(int& controlId, std::string& text) {
    pumpEvents();
    if (dialogAnswers_.empty()) return false;
    if (dialogAnswers_.front().kind == ScriptEvent::Kind::DialogWait) {
        // The answers behind a wait are held until that much of the clock has passed.
        if (!dialogWaitRunning_) {
            dialogWaitRunning_ = true;
            dialogWaitEnd_ = clock_ + static_cast<std::uint64_t>(dialogAnswers_.front().a);
        }
        if (clock_ < dialogWaitEnd_) return false;
        dialogWaitRunning_ = false;
        dialogAnswers_.pop_front();
        // The next entry may be another wait, so it goes through the same checks.
        return takeDialogAnswer(controlId, text);
    }
    controlId = dialogAnswers_.front().a;
    text = dialogAnswers_.front().text;
    dialogAnswers_.pop_front();
    return true;
}

bool HeadlessBackend::nextDialogAnswer(int& controlId) {
    pumpEvents();
    if (dialogAnswers_.empty() || dialogAnswers_.front().kind == ScriptEvent::Kind::DialogWait) return false;
    controlId = dialogAnswers_.front().a;
    return true;
}

BoxAnswer HeadlessBackend::messageBox(const std::string& caption, const std::string& text, BoxButtons) {
    trace("box " + quoted(caption) + " " + quoted(text));
    int id = 0;
    std::string ignored;
    if (takeDialogAnswer(id, ignored)) {
        // These are the Windows button ids for Cancel, Yes and No; other ids count as Ok, as does
        // having no answer.
        switch (id) {
        case 2: return BoxAnswer::Cancel;
        case 6: return BoxAnswer::Yes;
        case 7: return BoxAnswer::No;
        default: return BoxAnswer::Ok;
        }
    }
    return BoxAnswer::Ok;
}

void HeadlessBackend::present(const std::uint16_t* pixels, int width, int height) {
    // Counted before use, so the first frame is number 1 in the trace and in capture file names.
    ++frames_;
    // A frame is hashed and kept only for whoever reads it: the trace, a capture, a test.
    traceFrame(frames_, pixels, width, height);
    if (keepFrames_) lastFrame_.assign(pixels, pixels + static_cast<std::size_t>(width) * height);
    capture_.offer(frames_, pixels, width, height);
}

bool HeadlessBackend::takeSurfaceLoss() {
    // The flip that would show frame n reports the loss; the frame after it is shown as frame n.
    const auto due = std::find(lossFrames_.begin(), lossFrames_.end(), frames_ + 1);
    if (due == lossFrames_.end()) return false;
    // Each entry is used up when reported, so the repeated flip can go through.
    lossFrames_.erase(due);
    return true;
}

}  // namespace host::detail
