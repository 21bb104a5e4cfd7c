// A fresh game window for the platform tests: its own home (no registry, no options file), the
// game's resources, the main window with the game's window procedure, and the globals at start.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "app/main_window.h"
#include "backend.h"
#include "host/registry.h"
#include "host/system.h"
#include "host/window.h"
#include "platform/game_state.h"
#include "platform/input.h"
#include "platform/options.h"
#include "platform/pause.h"
#include "platform/startup.h"
#include "platform/window_proc.h"
#include "play/player.h"
#include "queue.h"
#include "resources/resources.h"
#include "settings.h"
#include "support/test_dir.h"

inline void writeTextFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

struct GameWindow : ::testing::Test {
    void SetUp() override {
        home = makeTestDir("unit");
        setenv("ZINDLE_HOME", home.c_str(), 1);
        setenv("ZINDLE_TRACE", tracePath().c_str(), 1);
        setInputScript("");
        registerGameResources();
        host::WindowClass wc{"Zindle2X", mainWndProc, 0, 101, "Zindle2X"};
        ASSERT_TRUE(host::registerClass(wc));
        mainWindow = host::createWindow("Zindle2X", "Zindle2X", host::WS_POPUP, 0, 0, 640, 480);
        ASSERT_NE(mainWindow, 0u);
        loadOptions();  // no file and no registry key: the defaults
        paused = attractMode = gamePlaying = continueOffer = 0;
        soundOn = musicOn = 1;
        commandCode = 0;
        skipPauseKey = enterLatch = 0;
        joystick1On = joystick2On = 0;
        players[0].inputCode = players[1].inputCode = 0;
        displayRect = host::Rect{0, 0, 640, 480};
    }
    void TearDown() override {
        host::detail::resetWindowState();
        host::detail::resetBackend();
        unsetenv("ZINDLE_INPUT");
        unsetenv("ZINDLE_TRACE");
        host::detail::reloadSettings();
    }

    // Starts a new headless backend that reads this input script.
    void setInputScript(const std::string& script) {
        const std::string path = home + "/input.txt";
        writeTextFile(path, script);
        setenv("ZINDLE_INPUT", path.c_str(), 1);
        host::detail::reloadSettings();
        host::detail::resetBackend();
    }

    // Takes key messages from the queue without dispatching them, so only the key state changes.
    static void holdKeys(std::initializer_list<int> keys) {
        for (int k : keys) host::detail::queueInput(host::WM_KEYDOWN, static_cast<host::WParam>(k), 1);
        host::Message m;
        while (host::detail::takeInputMessage(m)) {
        }
    }
    static void releaseKeys(std::initializer_list<int> keys) {
        for (int k : keys) host::detail::queueInput(host::WM_KEYUP, static_cast<host::WParam>(k), 1);
        host::Message m;
        while (host::detail::takeInputMessage(m)) {
        }
    }

    // Writes the options key's values (creating the key).
    static void setRegistry(std::initializer_list<std::pair<const char*, std::uint32_t>> values) {
        host::RegistryKey key = 0;
        ASSERT_EQ(host::regCreateKey(host::RegRoot::HKEY_LOCAL_MACHINE, "SOFTWARE\\Quillstone\\Zindle 2\\1.0", key),
                  host::RegResult::ERROR_SUCCESS);
        for (const auto& [name, value] : values) host::regSetDword(key, name, value);
        host::regCloseKey(key);
    }

    // The trace is opened once per process, so every test of a process shares one file.
    static const std::string& tracePath() {
        static const std::string path = makeTestDir("trace") + "/trace.txt";
        return path;
    }
    // The trace lines so far that contain `what`.
    static int traceCount(const std::string& what) {
        std::ifstream in(tracePath());
        int n = 0;
        for (std::string line; std::getline(in, line);) n += line.find(what) != std::string::npos;
        return n;
    }

    std::string home;
};
