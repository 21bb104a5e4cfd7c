#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "host/keys.h"
#include "host/window.h"
#include "queue.h"
#include "window_finder.h"

namespace {

std::vector<std::uint32_t> seen;

// Reached through dispatchMessage; a message that is merely peeked leaves nothing in seen.
host::LResult recordingProc(host::WindowHandle, std::uint32_t message, host::WParam, host::LParam) {
    seen.push_back(message);
    return 0;
}

struct Queue : ::testing::Test {
    void SetUp() override {
        // Clears classes, windows and queued messages a former test may have left, so it comes
        // before the class is registered.
        host::detail::resetWindowState();
        seen.clear();
        ASSERT_TRUE(host::registerClass({"Test", recordingProc, 0, 0, ""}));
        window = host::createWindow("Test", "Test", host::WS_POPUP, 0, 0, 640, 480);
        ASSERT_NE(window, 0u);
    }
    void TearDown() override { host::detail::resetWindowState(); }
    host::WindowHandle window = 0;
};

}  // namespace

// Posts from another thread, as a receive thread does.
void postFromThread(host::WindowHandle window, std::uint32_t message) {
    std::thread([=] { host::postMessage(window, message, 0, 0); }).join();
}

// One message a peek, posted ones first; right after one that another thread posted, input that
// waits goes once, so a thread that keeps posting never starves the keys and the close box.
TEST_F(Queue, PostedMessagesFirstWithInputBetweenThoseOfOtherThreads) {
    constexpr std::uint32_t P1 = host::WM_USER + 1, P2 = host::WM_USER + 2, P3 = host::WM_USER + 3;
    constexpr std::uint32_t T1 = host::WM_USER + 11, T2 = host::WM_USER + 12, T3 = host::WM_USER + 13;
    constexpr std::uint32_t KEY = host::WM_KEYDOWN, CLOSE = host::WM_CLOSE;
    struct Case {
        const char* name;
        std::vector<std::uint32_t> input, posted;  // posted: T* from another thread, P* from this one
        std::vector<std::uint32_t> order;
    };
    const Case cases[] = {
        {"posted only", {}, {P1, T1, P2}, {P1, T1, P2}},
        {"input only", {KEY, CLOSE}, {}, {KEY, CLOSE}},
        {"this thread's posts all come first", {KEY, CLOSE}, {P1, P2, P3}, {P1, P2, P3, KEY, CLOSE}},
        {"input between another thread's posts", {KEY, CLOSE}, {T1, T2, T3}, {T1, KEY, T2, CLOSE, T3}},
        {"input runs out", {KEY}, {T1, T2, T3}, {T1, KEY, T2, T3}},
        {"mixed", {KEY, CLOSE}, {P1, T1, P2, T2}, {P1, T1, KEY, P2, T2, CLOSE}},
    };
    for (const auto& c : cases) {
        for (auto m : c.input) host::detail::queueInput(m, host::VK_SPACE, 1);
        for (auto m : c.posted) {
            if (m >= T1) postFromThread(window, m);
            else host::postMessage(window, m, 0, 0);
        }
        std::vector<std::uint32_t> order;
        host::Message m;
        while (host::peekMessage(m)) order.push_back(m.message);
        EXPECT_EQ(order, c.order) << c.name;
    }
    // A thread that posts again after every message taken: the close box still comes next.
    host::detail::queueInput(CLOSE, 0, 0);
    postFromThread(window, T1);
    std::vector<std::uint32_t> order;
    host::Message m;
    for (int i = 0; i < 3 && host::peekMessage(m); ++i) {
        order.push_back(m.message);
        postFromThread(window, T1);
    }
    EXPECT_EQ(order, (std::vector<std::uint32_t>{T1, CLOSE, T1}));
    while (host::peekMessage(m)) {
    }
    // A key's character, posted when the key is translated, comes before the next key.
    host::detail::queueInput(KEY, 'A', 1);
    host::detail::queueInput(KEY, 'B', 1);
    postFromThread(window, T1);
    order.clear();
    while (host::peekMessage(m)) {
        order.push_back(m.message);
        host::translateMessage(m);
    }
    EXPECT_EQ(order, (std::vector<std::uint32_t>{T1, KEY, host::WM_CHAR, KEY, host::WM_CHAR}));
}

TEST_F(Queue, KeyStateFollowsTakenKeyMessages) {
    host::detail::queueInput(host::WM_KEYDOWN, host::VK_LEFT, 1);
    host::detail::queueInput(host::WM_KEYUP, host::VK_LEFT, 1);
    host::Message m;
    EXPECT_FALSE(host::isKeyDown(host::VK_LEFT));  // nothing taken yet
    ASSERT_TRUE(host::peekMessage(m, host::Peek::NoRemove));
    EXPECT_FALSE(host::isKeyDown(host::VK_LEFT));  // looking is not taking
    ASSERT_TRUE(host::peekMessage(m));
    std::uint8_t state[256];
    host::getKeyboardState(state);
    // The array is indexed by virtual key, and the top bit of an entry says the key is down.
    EXPECT_EQ(state[host::VK_LEFT] & 0x80, 0x80);
    ASSERT_TRUE(host::peekMessage(m));
    EXPECT_FALSE(host::isKeyDown(host::VK_LEFT));
}

TEST_F(Queue, DispatchReachesTheWindowProcedureAndQuitComesLast) {
    // Quit is asked for before the close is posted, yet it is held back until the queue has
    // nothing else. It arrives once, with the exit code 3 in wParam.
    host::postQuitMessage(3);
    host::postMessage(window, host::WM_CLOSE, 0, 0);
    host::Message m;
    ASSERT_TRUE(host::peekMessage(m));
    host::dispatchMessage(m);
    EXPECT_EQ(seen.back(), host::WM_CLOSE);
    ASSERT_TRUE(host::peekMessage(m));
    EXPECT_EQ(m.message, host::WM_QUIT);
    EXPECT_EQ(m.wParam, 3u);
    EXPECT_FALSE(host::peekMessage(m));
}

TEST_F(Queue, CursorIsAShowCounter) {
    // The counter starts at 0 and the call returns its new value, so two hides take two shows to
    // undo.
    EXPECT_EQ(host::showCursor(false), -1);
    EXPECT_EQ(host::showCursor(false), -2);
    EXPECT_EQ(host::showCursor(true), -1);
    EXPECT_EQ(host::showCursor(true), 0);
}

TEST(KeyMap, ScancodesToVirtualKeys) {
    struct Case { int scancode, vk; };
    // USB HID usages: 4 'A', 30 '1', 39 '0', 40 Enter, 41 Escape, 44 Space, 72 Pause, 79..82 arrows,
    // 98 keypad 0, 89 keypad 1, 224/228 both Ctrl keys, 51 ';', 56 '/'.
    const Case cases[] = {{4, 'A'},  {29, 'Z'},  {30, '1'},  {39, '0'},  {40, 0x0D}, {41, 0x1B}, {44, 0x20},
                          {72, 0x13}, {80, 0x25}, {82, 0x26}, {79, 0x27}, {81, 0x28}, {98, 0x60}, {89, 0x61},
                          {97, 0x69}, {224, 0x11}, {228, 0x11}, {51, 186}, {56, 191}, {53, 192}, {47, 219},
                          {52, 222}, {45, 189}, {46, 187}, {54, 188}, {55, 190}, {49, 220}, {48, 221},
                          {84, 0x6F}, {85, 0x6A}, {86, 0x6D}, {87, 0x6B}, {88, 0x0D}, {99, 0x6E}, {58, 0x70},
                          {0, 0}};
    // Several scancodes may share a key: 40 and 88, the two Enter keys, both give 0x0D. Scancode 0
    // has no key and gives 0.
    for (const auto& c : cases) EXPECT_EQ(host::virtualKeyFromScancode(c.scancode), c.vk) << c.scancode;
}

TEST_F(Queue, TranslatedKeysGiveTheirCharacters) {
    struct Case { int vk; bool shift; int ch; };
    // A ch of 0 marks a key without a character, for which translateMessage must return false.
    const Case cases[] = {{'A', false, 'a'}, {'A', true, 'A'}, {'3', false, '3'}, {'3', true, '#'},
                          {186, false, ';'}, {222, true, '"'}, {0x61, false, '1'}, {host::VK_LEFT, false, 0}};
    for (const auto& c : cases) {
        // Shift goes in first, so it has been taken and counts as down by the time the key behind
        // it is translated: 3 then gives #.
        if (c.shift) host::detail::queueInput(host::WM_KEYDOWN, host::VK_SHIFT, 1);
        host::detail::queueInput(host::WM_KEYDOWN, static_cast<host::WParam>(c.vk), 1);
        host::Message m;
        while (host::peekMessage(m)) {
            if (m.message == host::WM_KEYDOWN && m.wParam != static_cast<host::WParam>(host::VK_SHIFT)) {
                // Translating queues a WM_CHAR, which this same loop takes on a later turn and
                // checks below.
                EXPECT_EQ(host::translateMessage(m), c.ch != 0) << c.vk;
            }
            if (m.message == host::WM_CHAR) {
                EXPECT_EQ(static_cast<int>(m.wParam), c.ch) << c.vk;
            }
        }
        // Shift is released and the queue emptied, or the next case would be translated as if it
        // were still held.
        if (c.shift) host::detail::queueInput(host::WM_KEYUP, host::VK_SHIFT, 1);
        while (host::peekMessage(m)) {
        }
    }
}

// Another program asking for the main window is answered by the pumps of a program that only waits
// (an answer that does not come before the asker's own time limit counts as none).
TEST(Finder, AWaitingProgramAnswersAnotherAtOnce) {
    char home[] = "/tmp/zindle-finder-XXXXXX";
    ASSERT_NE(mkdtemp(home), nullptr);
    setenv("ZINDLE_HOME", home, 1);
    host::detail::resetWindowState();
    ASSERT_TRUE(host::registerClass({"ZE2Start", recordingProc, 0, 0, ""}));
    ASSERT_NE(host::createWindow("ZE2Start", "Zindle", host::WS_POPUP, 0, 0, 640, 480), 0u);
    struct Case { const char* caption; bool raise; bool answer; };
    for (const Case c : {Case{"Zindle", false, true}, Case{"Other", false, false}, Case{"Zindle", true, true}}) {
        std::atomic<int> answer{-1};
        std::thread asker([&] { answer = host::detail::askWindow("ZE2Start", c.caption, c.raise); });
        host::Message m;
        while (answer < 0) host::peekMessage(m, host::Peek::NoRemove);
        asker.join();
        EXPECT_EQ(answer, c.answer) << c.caption;
    }
    host::detail::resetWindowState();
    std::filesystem::remove_all(home);
}
