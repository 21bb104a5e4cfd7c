// The registry store: any file is read, written and read again with nothing lost. A value is set in
// a key the input may or may not hold; afterwards every line of the input still stands, in order
// (only a line of the value set may change), the value reads back, and a second write changes nothing
// else.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "host/registry.h"

namespace {
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            out.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) out.push_back(line);
    return out;
}

// Every line of `before` that does not name the probe appears in `after`, in the same order.
bool keptInOrder(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    std::size_t at = 0;
    for (const auto& line : before) {
        std::string lower = line;
        for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (lower.find("fuzzprobe") != std::string::npos) continue;
        while (at < after.size() && after[at] != line) ++at;
        if (at == after.size()) return false;
        ++at;
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = host::registryPath();
    fuzz::writeFile(path, data, size);
    const std::string original(reinterpret_cast<const char*>(data), size);

    const bool otherKey = size > 0 && (data[0] & 1);
    const std::string keyPath = otherKey ? "SOFTWARE\\Quillstone\\Zindle 2\\1.0" : "A";
    host::RegistryKey key = 0;
    if (host::regCreateKey(host::RegRoot::HKEY_LOCAL_MACHINE, keyPath, key) != host::RegResult::ERROR_SUCCESS) {
        __builtin_trap();
    }
    if (host::regSetDword(key, "FuzzProbe", 0x12345678) != host::RegResult::ERROR_SUCCESS) __builtin_trap();
    std::uint32_t d = 0;
    if (host::regQueryDword(key, "FuzzProbe", d) != host::RegResult::ERROR_SUCCESS || d != 0x12345678) __builtin_trap();
    const std::string once = fuzz::readFile(path);
    if (!keptInOrder(linesOf(original), linesOf(once))) __builtin_trap();

    // Written again with the same value: the file stays as it is.
    if (host::regSetDword(key, "FuzzProbe", 0x12345678) != host::RegResult::ERROR_SUCCESS) __builtin_trap();
    if (fuzz::readFile(path) != once) __builtin_trap();
    std::string s;
    host::regQueryString(key, "Path", s);
    host::regCloseKey(key);
    return 0;
}
