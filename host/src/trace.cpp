#include "trace.h"

#include <cstdio>
#include <mutex>

#include "backend.h"
#include "settings.h"

namespace host::detail {
namespace {

std::mutex traceMutex;
std::FILE* traceFile = nullptr;
bool traceOpened = false;
void (*traceTap)(const std::string&) = nullptr;

std::string tracePath;  // the path traceFile was opened for

// The trace file of the current settings, opened at the first line written (and again when the
// settings name another file: the tests change them).
std::FILE* file() {
    const auto& path = settings().tracePath;
    if (traceOpened && path == tracePath) return traceFile;
    if (traceFile) std::fclose(traceFile);
    traceFile = nullptr;
    traceOpened = true;
    tracePath = path;
    if (!path.empty()) traceFile = std::fopen(path.c_str(), "w");
    return traceFile;
}

}  // namespace

void trace(const std::string& kindAndFields) {
    std::lock_guard lock(traceMutex);
    if (traceTap) traceTap(kindAndFields);
    std::FILE* f = file();
    if (!f) return;
    std::fprintf(f, "%llu %s\n", static_cast<unsigned long long>(backend().peekMillis()), kindAndFields.c_str());
    std::fflush(f);
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

bool traceRead() {
    std::lock_guard lock(traceMutex);
    return traceTap || file();
}

void setTraceTap(void (*tap)(const std::string&)) {
    std::lock_guard lock(traceMutex);
    traceTap = tap;
}

void flushTrace() {
    std::lock_guard lock(traceMutex);
    if (traceFile) std::fflush(traceFile);
}

}  // namespace host::detail
