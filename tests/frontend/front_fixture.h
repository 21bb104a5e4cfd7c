// A fresh per-user home with the installer's keys, a clean message queue, and the trace lines the
// front end leaves (boxes, started programs, dialogs).
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "front_menu.h"
#include "front_options.h"
#include "front_resources.h"
#include "host/registry.h"
#include "host/window.h"
#include "queue.h"
#include "settings.h"
#include "trace.h"
#include "support/test_dir.h"

struct FrontEndTest : ::testing::Test {
    static inline std::vector<std::string> traced;
    static void tap(const std::string& line) { traced.push_back(line); }

    void SetUp() override {
        home = makeTestDir("front");
        setenv("ZINDLE_HOME", home.c_str(), 1);
        host::detail::reloadSettings();
        host::detail::resetWindowState();
        traced.clear();
        host::detail::setTraceTap(tap);
        frontend::setLanguage(frontend::Language::English);
        for (auto& e : frontend::frontKeyTable) e.currentKey = 0;
        frontend::musicFlag = frontend::cdRepeatFlag = frontend::soundFlag = 0;
        frontend::joystick1Flag = frontend::joystick2Flag = 0;
        frontend::windowsDir = home + "/windows/";
        frontend::frontDir = home + "/bin/";
    }
    void TearDown() override {
        host::detail::setTraceTap(nullptr);
        host::detail::resetWindowState();
    }

    // Creates a key with DWORD values (name, value) and text values.
    static void makeKey(const char* path, const std::vector<std::pair<std::string, std::uint32_t>>& dwords,
                        const std::vector<std::pair<std::string, std::string>>& texts = {}) {
        host::RegistryKey key = 0;
        ASSERT_EQ(host::regCreateKey(host::RegRoot::HKEY_LOCAL_MACHINE, path, key), host::RegResult::ERROR_SUCCESS);
        for (const auto& [n, v] : dwords) host::regSetDword(key, n, v);
        for (const auto& [n, v] : texts) host::regSetString(key, n, v);
        host::regCloseKey(key);
    }
    // A DWORD of the option key, or -1 when it is missing.
    static long long option(const char* name) {
        host::RegistryKey key = 0;
        if (host::regOpenKey(host::RegRoot::HKEY_LOCAL_MACHINE, frontend::kOptionKey, key) !=
            host::RegResult::ERROR_SUCCESS)
            return -1;
        std::uint32_t v = 0;
        const auto r = host::regQueryDword(key, name, v);
        host::regCloseKey(key);
        return r == host::RegResult::ERROR_SUCCESS ? static_cast<long long>(v) : -1;
    }
    static void press(int id) { host::detail::queueInput(host::WM_COMMAND, static_cast<host::WParam>(id), 0); }
    static void key(int vk, bool down) {
        host::detail::queueInput(down ? host::WM_KEYDOWN : host::WM_KEYUP, static_cast<host::WParam>(vk), 0);
    }
    static void tap(int vk) {
        key(vk, true);
        key(vk, false);
    }
    // Runs a dialog over what was queued; a close box after it keeps a wrong procedure from hanging.
    static host::LResult run(int id, frontend::DialogProc proc) {
        host::detail::queueInput(host::WM_CLOSE, 0, 0);
        return frontend::runDialog(*frontend::dialogTemplate(id), proc);
    }
    static std::vector<std::string> linesOf(const std::string& kind) {
        std::vector<std::string> out;
        for (const auto& l : traced)
            if (l.rfind(kind + " ", 0) == 0) out.push_back(l);
        return out;
    }

    std::string home;
};
