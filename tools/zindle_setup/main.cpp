// zindle-setup: makes the registry entries an installer would have made, so a fresh machine starts
// the game without error boxes. Values that exist already are left as they are.
#include <cstdio>
#include <string>

#include "host/registry.h"
#include "host/system.h"

namespace {

struct Default {
    const char* name;
    std::uint32_t value;
};

// Sound, music and repeating music on, no joysticks, and the key sets 0 and 1 of the two players.
constexpr Default kOptionDefaults[] = {
    {"OPT_SOUND", 1}, {"OPT_MUSIC", 1},  {"OPT_CDR", 1},    {"OPT_JOY1", 0},  {"OPT_JOY2", 0},
    {"OPT_FIRE1", 32}, {"OPT_LEFT1", 37}, {"OPT_RIGHT1", 39}, {"OPT_UP1", 38}, {"OPT_DOWN1", 40},
    {"OPT_FIRE2", 96}, {"OPT_LEFT2", 97}, {"OPT_RIGHT2", 99}, {"OPT_UP2", 101}, {"OPT_DOWN2", 98},
};

constexpr const char* kOptionsKey = "SOFTWARE\\Quillstone\\Zindle 2\\1.0";
constexpr const char* kAppPathsKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\ZE2.EXE";
constexpr const char* kUninstallKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZE2DeinstKey";

// A text value, written unless the key holds it already; false when it cannot be written.
bool ensureText(const char* path, const char* name, const std::string& text) {
    host::RegistryKey key = 0;
    if (host::regCreateKey(host::RegRoot::HKEY_LOCAL_MACHINE, path, key) != host::RegResult::ERROR_SUCCESS) return false;
    std::string have;
    bool ok = host::regQueryString(key, name, have) == host::RegResult::ERROR_SUCCESS ||
              host::regSetString(key, name, text) == host::RegResult::ERROR_SUCCESS;
    host::regCloseKey(key);
    return ok;
}

}  // namespace

int main() {
    host::RegistryKey key = 0;
    if (host::regCreateKey(host::RegRoot::HKEY_LOCAL_MACHINE, kOptionsKey, key) != host::RegResult::ERROR_SUCCESS) {
        std::fprintf(stderr, "zindle-setup: cannot create the options key in %s\n", host::registryPath().c_str());
        return 1;
    }
    int failures = 0;
    for (const auto& d : kOptionDefaults) {
        std::uint32_t have = 0;
        if (host::regQueryDword(key, d.name, have) == host::RegResult::ERROR_SUCCESS) continue;
        if (host::regSetDword(key, d.name, d.value) != host::RegResult::ERROR_SUCCESS) ++failures;
    }
    host::regCloseKey(key);
    // The front end's Play starts the game from the App Paths entry; the uninstall entry marks
    // the game as installed.
    const std::string module = host::modulePath();
    const std::string programDir = module.substr(0, module.rfind('/') == std::string::npos ? 0 : module.rfind('/'));
    if (!ensureText(kAppPathsKey, "Path", programDir)) ++failures;
    if (!ensureText(kUninstallKey, "UninstallString", host::windowsDirectory() + "/uninst.EXE")) ++failures;
    if (failures) std::fprintf(stderr, "zindle-setup: %d values could not be written\n", failures);
    return failures ? 1 : 0;
}
