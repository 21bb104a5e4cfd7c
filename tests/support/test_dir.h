// Temporary directories for the tests, all under one root per test process that goes when it exits.
#pragma once
#include <string>

// A fresh directory <root>/<prefix>-XXXXXX, where the root is $TMPDIR (or /tmp)/zindle-tests-<pid>.
// The root and everything in it is removed when the process that made it exits.
std::string makeTestDir(const std::string& prefix);
