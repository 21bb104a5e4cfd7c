/*
 * Turns environment variables into one Settings object, built when settings() is first called and
 * kept until reloadSettings() replaces it. A reference from settings() dangles after a reload, so
 * callers should fetch it anew. The fault queries read the same object.
 */
#include "settings.h"

#include <cstdlib>
#include <memory>
#include <sstream>

namespace host::detail {
namespace {

std::string envOr(const char* name, const std::string& fallback = "") {
    const char* v = std::getenv(name);
    // Only an unset variable gives the fallback. One set to empty text comes back empty, which is
    // why readSettings tests XDG_DATA_HOME for emptiness itself.
    return v ? std::string(v) : fallback;
}

Settings readSettings() {
    Settings s;
    s.headless = envOr("ZINDLE_HOST") == "headless";
    s.windowed = envOr("ZINDLE_WINDOWED") == "1";
    s.home = envOr("ZINDLE_HOME");
    if (s.home.empty()) {
        std::string data = envOr("XDG_DATA_HOME");
        if (data.empty()) data = envOr("HOME", "/tmp") + "/.local/share";
        s.home = data + "/zindle2";
    }
    s.tracePath = envOr("ZINDLE_TRACE");
    s.inputPath = envOr("ZINDLE_INPUT");
    s.capture = envOr("ZINDLE_CAPTURE");
    s.logPath = envOr("ZINDLE_LOG");
    s.winver = envOr("ZINDLE_WINVER", "NT 4.0");
    std::string run = envOr("ZINDLE_RUN_MS");
    if (!run.empty()) {
        char* end = nullptr;
        long long v = std::strtoll(run.c_str(), &end, 10);
        // The whole text must be a number of at least zero: "1500" sets 1500, while "15s" stops at
        // the s and leaves -1.
        if (end && *end == '\0' && v >= 0) s.runMs = v;
    }
    std::stringstream faults(envOr("ZINDLE_FAULT"));
    for (std::string f; std::getline(faults, f, ',');) {
        if (!f.empty()) s.faults.push_back(f);
    }
    return s;
}

std::unique_ptr<Settings>& current() {
    static std::unique_ptr<Settings> s;
    return s;
}

}  // namespace

const Settings& settings() {
    if (!current()) current() = std::make_unique<Settings>(readSettings());
    return *current();
}

void reloadSettings() { current() = std::make_unique<Settings>(readSettings()); }

bool faultActive(const std::string& name) {
    for (const auto& f : settings().faults) {
        if (f == name) return true;
    }
    return false;
}

std::vector<std::int64_t> faultFrames(const std::string& name) {
    std::vector<std::int64_t> frames;
    // With the name "no-cd", the entry "no-cd@120" yields 120; faultActive compares whole entries,
    // so that entry does not switch on plain "no-cd".
    const std::string prefix = name + "@";
    for (const auto& f : settings().faults) {
        if (f.compare(0, prefix.size(), prefix) != 0) continue;
        char* end = nullptr;
        long long v = std::strtoll(f.c_str() + prefix.size(), &end, 10);
        if (end && *end == '\0') frames.push_back(v);
    }
    return frames;
}

}  // namespace host::detail
