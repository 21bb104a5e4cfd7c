// Temporary directories for the tests, all under one root per test process that goes when it exits.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

// A fresh directory <root>/<prefix>-XXXXXX, where the root is $TMPDIR (or /tmp)/zindle-tests-<pid>.
// The root and everything in it is removed when the process that made it exits.
std::string makeTestDir(const std::string& prefix);

// Environment variables as they were when it was made, put back when it goes.
class SavedEnvironment {
public:
    explicit SavedEnvironment(std::initializer_list<const char*> names);
    ~SavedEnvironment();
    SavedEnvironment(const SavedEnvironment&) = delete;
    SavedEnvironment& operator=(const SavedEnvironment&) = delete;

private:
    struct Saved {
        const char* name;
        std::string value;
        bool set;
    };
    std::vector<Saved> saved_;
};
