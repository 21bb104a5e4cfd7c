/*
 * Creates uniquely named directories under one root per process, and saves and restores
 * environment variables. The first makeTestDir call makes the root and registers its removal for
 * normal exit.
 */
#include "support/test_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace {

// The process that made the root; children forked by a test leave it alone when they exit.
pid_t rootOwner = 0;

std::string& rootPath() {
    static std::string path;
    return path;
}

void removeRoot() {
    if (getpid() != rootOwner) return;
    std::error_code ignored;
    std::filesystem::remove_all(rootPath(), ignored);
}

const std::string& root() {
    static const bool made = [] {
        const char* tmp = std::getenv("TMPDIR");
        const std::string base = tmp && *tmp ? tmp : "/tmp";
        // This call constructs the static path before atexit registers removeRoot. Exit handlers
        // and static destructors run in reverse order, so the string is still alive when
        // removeRoot uses it.
        rootPath() = base + "/zindle-tests-" + std::to_string(getpid());
        std::error_code ignored;
        std::filesystem::remove_all(rootPath(), ignored);  // a crashed run with the same pid left it
        std::filesystem::create_directories(rootPath());
        rootOwner = getpid();
        std::atexit(removeRoot);
        return true;
    }();
    (void)made;
    return rootPath();
}

}  // namespace

std::string makeTestDir(const std::string& prefix) {
    std::string pattern = root() + "/" + prefix + "-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so it needs a writable, null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) throw std::runtime_error("cannot make a test directory under " + root());
    return buffer.data();
}

SavedEnvironment::SavedEnvironment(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const char* v = std::getenv(name);
        // The flag tells an unset variable from one set to an empty string. The name is kept as a
        // pointer, so it must outlive this object, as a string literal does.
        saved_.push_back({name, v ? std::string(v) : std::string(), v != nullptr});
    }
}

SavedEnvironment::~SavedEnvironment() {
    for (const auto& s : saved_) {
        if (s.set) {
            setenv(s.name, s.value.c_str(), 1);
        } else {
            unsetenv(s.name);
        }
    }
}
