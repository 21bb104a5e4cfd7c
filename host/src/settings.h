// The run-time settings of the host layer, read once from the environment.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace host::detail {

struct Settings {
    bool headless = false;       // ZINDLE_HOST=headless
    bool windowed = false;       // ZINDLE_WINDOWED=1
    std::string home;            // ZINDLE_HOME or the XDG default
    std::string tracePath;       // ZINDLE_TRACE
    std::string inputPath;       // ZINDLE_INPUT
    std::string capture;         // ZINDLE_CAPTURE
    std::string logPath;         // ZINDLE_LOG ("-" = standard error)
    std::int64_t runMs = -1;     // ZINDLE_RUN_MS, -1 when unset
    std::vector<std::string> faults;  // ZINDLE_FAULT, split at commas
    std::string winver;          // ZINDLE_WINVER: the platform the version word reports ("NT 4.0")
};

const Settings& settings();
// Re-reads the environment (tests change it between cases).
void reloadSettings();

// True when ZINDLE_FAULT names this fault exactly ("dsound-init", "no-cd", ...).
bool faultActive(const std::string& name);
// The frames named by "<name>@<frame>" entries of ZINDLE_FAULT.
std::vector<std::int64_t> faultFrames(const std::string& name);

}  // namespace host::detail
