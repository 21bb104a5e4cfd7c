/*
 * Gives each fuzz process a throwaway folder and points the headless host at it through
 * environment variables. setUp has to run first, because the path helpers build on the folder name
 * it stores, and the file helpers then move inputs and results through that folder.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "resources/wave_resources.h"
#include "settings.h"

// The fuzz programs carry no sounds of their own: the WAVE harness lays its input over the lookup.
void registerWaveResources() {}

namespace fuzz {
namespace {
std::string runDir;

// The error_code overload keeps a failed removal from throwing inside an exit handler, which would
// end the process through std::terminate.
void removeRunDir() {
    std::error_code ec;
    if (!runDir.empty()) std::filesystem::remove_all(runDir, ec);
}
}  // namespace

void setUp() {
    const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/zindle-fuzz-XXXXXX";
    // mkdtemp overwrites the six X characters in place, so pattern afterwards holds the real
    // folder name.
    if (!mkdtemp(pattern.data())) std::abort();
    runDir = pattern;
    std::atexit(removeRunDir);
    std::filesystem::create_directories(home() + "/windows");
    std::filesystem::create_directories(bin());
    setenv("ZINDLE_HOST", "headless", 1);
    setenv("ZINDLE_HOME", home().c_str(), 1);
    unsetenv("ZINDLE_TRACE");
    unsetenv("ZINDLE_INPUT");
    unsetenv("ZINDLE_LOG");
    unsetenv("ZINDLE_FAULT");
    host::detail::reloadSettings();
}

const std::string& dir() { return runDir; }
std::string home() { return runDir + "/home"; }
std::string bin() { return runDir + "/bin"; }

void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    // Empty input skips the write, yet "wb" has already cut the file to zero length, so nothing
    // from an earlier input remains.
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

// A file that can't be opened reads as an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace fuzz
