#include "host/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

#include "host/system.h"

namespace host {
namespace {

// The store as text, one section a key, like an exported registry file:
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Quillstone\Zindle 2\1.0]
//   "OPT_SOUND"=dword:00000001
//   "Path"="/home/me/zindle"
// The file is the user's: every line is written back as it stood (comments, blank lines, values of
// kinds we do not read, lines we cannot parse), and only the values we set are written anew.
struct Value {
    std::string name;
    RegType type = RegType::REG_NONE;
    std::string bytes;  // the DWORD's 4 bytes, or the text without its closing zero
};
struct Line {
    std::string text;  // the line as read; empty for a value set since
    bool isValue = false;
    Value value;
};
struct Key {
    std::string path;  // with its root's name in front
    std::string header;  // the section line as read; empty for a key made since
    std::vector<Line> lines;  // what follows the section line up to the next one
    template <typename F>
    void forEachValue(F f) {
        for (auto& l : lines) {
            if (l.isValue) f(l);
        }
    }
};
struct Store {
    std::vector<std::string> prelude;  // lines before the first section
    std::vector<Key> keys;
};

std::mutex storeMutex;  // threads of this process; other processes are kept out by the lock file
std::map<RegistryKey, std::string> openKeys;
RegistryKey nextKey = 1;

std::string lower(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

bool sameName(const std::string& a, const std::string& b) { return a.size() == b.size() && lower(a) == lower(b); }

const char* rootName(RegRoot root) {
    switch (root) {
    case RegRoot::HKEY_CLASSES_ROOT: return "HKEY_CLASSES_ROOT";
    case RegRoot::HKEY_CURRENT_USER: return "HKEY_CURRENT_USER";
    case RegRoot::HKEY_LOCAL_MACHINE: return "HKEY_LOCAL_MACHINE";
    case RegRoot::HKEY_USERS: return "HKEY_USERS";
    }
    return nullptr;
}

// "root\a\b" with empty parts and stray separators removed; "" for an unknown root.
std::string fullPath(RegRoot root, const std::string& path) {
    const char* r = rootName(root);
    if (!r) return {};
    std::string out = r;
    std::string part;
    for (char c : path + "\\") {
        if (c == '\\' || c == '/') {
            if (!part.empty()) out += "\\" + part;
            part.clear();
        } else {
            part += c;
        }
    }
    return out;
}

std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\\' || c == '"') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out;
}

// Reads a quoted text starting at s[i] == '"'; i ends after the closing quote.
bool unquote(const std::string& s, std::size_t& i, std::string& out) {
    if (i >= s.size() || s[i] != '"') return false;
    out.clear();
    for (++i; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            ++i;
            out += s[i] == 'n' ? '\n' : s[i];
        } else if (s[i] == '"') {
            ++i;
            return true;
        } else {
            out += s[i];
        }
    }
    return false;
}

// One value line; false when it is not a DWORD or text value we read.
bool parseValue(const std::string& line, Value& v) {
    std::size_t i = 0;
    if (!unquote(line, i, v.name) || i >= line.size() || line[i] != '=') return false;
    ++i;
    if (line.compare(i, 6, "dword:") == 0) {
        const std::string hex = line.substr(i + 6);
        if (hex.empty() || hex.size() > 8 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
            return false;
        }
        const auto d = static_cast<std::uint32_t>(std::strtoul(hex.c_str(), nullptr, 16));
        v.type = RegType::REG_DWORD;
        v.bytes.assign(reinterpret_cast<const char*>(&d), 4);
        return true;
    }
    if (!unquote(line, i, v.bytes) || i != line.size()) return false;
    v.type = RegType::REG_SZ;
    return true;
}

Store parse(const std::string& text) {
    Store store;
    std::istringstream in(text);
    for (std::string raw; std::getline(in, raw);) {
        std::string line = raw;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') {
            const auto close = line.rfind(']');
            if (close != std::string::npos && close >= 2) {
                store.keys.push_back(Key{line.substr(1, close - 1), raw, {}});
                continue;
            }
        }
        if (store.keys.empty()) {
            store.prelude.push_back(raw);
            continue;
        }
        Line l{raw, false, {}};
        if (!line.empty() && line[0] != ';') l.isValue = parseValue(line, l.value);
        store.keys.back().lines.push_back(std::move(l));
    }
    return store;
}

std::string valueLine(const Value& v) {
    std::string out = "\"" + escape(v.name) + "\"=";
    if (v.type == RegType::REG_DWORD) {
        std::uint32_t d = 0;
        std::memcpy(&d, v.bytes.data(), 4);
        char hex[16];
        std::snprintf(hex, sizeof hex, "%08x", d);
        return out + "dword:" + hex;
    }
    return out + "\"" + escape(v.bytes) + "\"";
}

std::string serialise(const Store& store) {
    std::string out;
    if (store.prelude.empty() && store.keys.empty()) return out;
    for (const auto& l : store.prelude) out += l + "\n";
    for (const auto& k : store.keys) {
        out += (k.header.empty() ? "[" + k.path + "]" : k.header) + "\n";
        for (const auto& l : k.lines) out += (l.text.empty() && l.isValue ? valueLine(l.value) : l.text) + "\n";
    }
    return out;
}

// A key made since the file was read: the store's heading when it is the first thing in the file,
// else a blank line before it.
void addKey(Store& store, const std::string& path) {
    if (store.keys.empty()) {
        if (store.prelude.empty()) store.prelude.push_back("; Zindle 2X per-user registry store");
        if (!store.prelude.back().empty()) store.prelude.push_back("");
    } else {
        auto& lines = store.keys.back().lines;
        if (lines.empty() || !lines.back().text.empty() || lines.back().isValue) lines.push_back(Line{});
    }
    store.keys.push_back(Key{path, {}, {}});
}

// Sets a value in place; a new name goes after the section's last value (before its trailing blank
// lines and comments).
void setValue(Key& k, const Value& nv) {
    bool replaced = false;
    k.forEachValue([&](Line& l) {
        if (!sameName(l.value.name, nv.name)) return;
        l.value.type = nv.type;
        l.value.bytes = nv.bytes;
        l.text.clear();
        replaced = true;
    });
    if (replaced) return;
    std::size_t at = k.lines.size();
    while (at > 0 && !k.lines[at - 1].isValue) --at;
    if (at == 0) {
        // No value yet: right after the section line, before whatever the section holds.
        while (at < k.lines.size() && !k.lines[at].text.empty() && k.lines[at].text[0] == ';') ++at;
    }
    k.lines.insert(k.lines.begin() + static_cast<std::ptrdiff_t>(at), Line{{}, true, nv});
}

// The store as last read, and the file it was read from: while that file is the same (inode, size and
// change times), a query takes this copy instead of reading and parsing it again. Writers here and in
// the other programs replace the file, so any write is seen.
struct ReadStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{}, changed{};
    bool operator==(const ReadStamp& o) const {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec;
    }
};
ReadStamp lastStamp;
Store lastStore;

Store readStore() {
    const int fd = ::open(registryPath().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return {};
    }
    const ReadStamp stamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
    if (stamp == lastStamp) {
        ::close(fd);
        return lastStore;
    }
    std::string text;
    char chunk[4096];
    ssize_t n = 0;
    while ((n = ::read(fd, chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR)) {
        if (n > 0) text.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    Store store = parse(text);
    if (n == 0) {  // read to its end: the copy stands for this file
        lastStamp = stamp;
        lastStore = store;
    }
    return store;
}

// Holds the store's lock file for one read-change-write, so two programs never lose each other's writes.
class StoreLock {
public:
    StoreLock() {
        ensureDirectory(homeDirectory());
        fd_ = ::open((registryPath() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ >= 0) {
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~StoreLock() {
        if (fd_ >= 0) ::close(fd_);  // closing drops the lock
    }
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

bool writeStore(const Store& store) {
    const std::string text = serialise(store);
    return writeFileAtomically(registryPath(), text.data(), text.size());
}

// A key exists when it has a section, or some key below it has one.
bool keyExists(const Store& store, const std::string& path) {
    const std::string want = lower(path);
    for (const auto& k : store.keys) {
        const std::string have = lower(k.path);
        if (have == want || (have.size() > want.size() && have.compare(0, want.size(), want) == 0 &&
                             have[want.size()] == '\\')) {
            return true;
        }
    }
    return false;
}

Key* findSection(Store& store, const std::string& path) {
    for (auto& k : store.keys) {
        if (sameName(k.path, path)) return &k;
    }
    return nullptr;
}

RegistryKey newHandle(const std::string& path) {
    const RegistryKey h = nextKey++;
    openKeys[h] = path;
    return h;
}

bool pathOf(RegistryKey key, std::string& path) {
    auto it = openKeys.find(key);
    if (it == openKeys.end()) return false;
    path = it->second;
    return true;
}

}  // namespace

std::string registryPath() { return homeDirectory() + "/registry.reg"; }

RegResult regOpenKey(RegRoot root, const std::string& path, RegistryKey& out) {
    std::lock_guard lock(storeMutex);
    out = 0;
    const std::string full = fullPath(root, path);
    if (full.empty()) return RegResult::ERROR_INVALID_HANDLE;
    if (full != rootName(root) && !keyExists(readStore(), full)) return RegResult::ERROR_FILE_NOT_FOUND;
    out = newHandle(full);
    return RegResult::ERROR_SUCCESS;
}

RegResult regCreateKey(RegRoot root, const std::string& path, RegistryKey& out) {
    std::lock_guard lock(storeMutex);
    out = 0;
    const std::string full = fullPath(root, path);
    if (full.empty()) return RegResult::ERROR_INVALID_HANDLE;
    StoreLock fileLock;
    if (!fileLock.held()) return RegResult::ERROR_ACCESS_DENIED;
    Store store = readStore();
    if (!keyExists(store, full)) {
        addKey(store, full);
        if (!writeStore(store)) return RegResult::ERROR_ACCESS_DENIED;
    }
    out = newHandle(full);
    return RegResult::ERROR_SUCCESS;
}

RegResult regCloseKey(RegistryKey key) {
    std::lock_guard lock(storeMutex);
    return openKeys.erase(key) ? RegResult::ERROR_SUCCESS : RegResult::ERROR_INVALID_HANDLE;
}

RegResult regFlushKey(RegistryKey key) {
    std::lock_guard lock(storeMutex);
    return openKeys.count(key) ? RegResult::ERROR_SUCCESS : RegResult::ERROR_INVALID_HANDLE;
}

RegResult regQueryValue(RegistryKey key, const std::string& name, RegType& type, void* data, std::uint32_t& size) {
    std::lock_guard lock(storeMutex);
    std::string path;
    if (!pathOf(key, path)) return RegResult::ERROR_INVALID_HANDLE;
    Store store = readStore();
    const Key* k = findSection(store, path);
    if (!k) return RegResult::ERROR_FILE_NOT_FOUND;
    for (const auto& l : k->lines) {
        if (!l.isValue || !sameName(l.value.name, name)) continue;
        const Value& v = l.value;
        type = v.type;
        // A text is given with its closing zero, as the platform gives it.
        const std::uint32_t need = static_cast<std::uint32_t>(v.bytes.size()) + (v.type == RegType::REG_SZ ? 1 : 0);
        const std::uint32_t room = size;
        size = need;
        if (!data) return RegResult::ERROR_SUCCESS;
        if (room < need) return RegResult::ERROR_MORE_DATA;
        std::memcpy(data, v.bytes.data(), v.bytes.size());
        if (v.type == RegType::REG_SZ) static_cast<char*>(data)[v.bytes.size()] = '\0';
        return RegResult::ERROR_SUCCESS;
    }
    return RegResult::ERROR_FILE_NOT_FOUND;
}

RegResult regSetValue(RegistryKey key, const std::string& name, RegType type, const void* data, std::uint32_t size) {
    std::lock_guard lock(storeMutex);
    std::string path;
    if (!pathOf(key, path)) return RegResult::ERROR_INVALID_HANDLE;
    if (!data && size > 0) return RegResult::ERROR_BAD_ARGUMENTS;
    Value nv{name, type, {}};
    if (type == RegType::REG_DWORD) {
        if (size != 4) return RegResult::ERROR_BAD_ARGUMENTS;
        nv.bytes.assign(static_cast<const char*>(data), 4);
    } else if (type == RegType::REG_SZ) {
        const char* text = static_cast<const char*>(data);
        nv.bytes.assign(text, text ? strnlen(text, size) : 0);
    } else {
        return RegResult::ERROR_BAD_ARGUMENTS;
    }
    StoreLock fileLock;
    if (!fileLock.held()) return RegResult::ERROR_ACCESS_DENIED;
    Store store = readStore();
    Key* k = findSection(store, path);
    if (!k) {
        // The key may exist only as the parent of another; a value gives it a section of its own.
        if (!keyExists(store, path)) return RegResult::ERROR_FILE_NOT_FOUND;
        addKey(store, path);
        k = &store.keys.back();
    }
    setValue(*k, nv);
    return writeStore(store) ? RegResult::ERROR_SUCCESS : RegResult::ERROR_ACCESS_DENIED;
}

RegResult regQueryDword(RegistryKey key, const std::string& name, std::uint32_t& value) {
    RegType type = RegType::REG_NONE;
    std::uint32_t d = 0, size = 4;
    const RegResult r = regQueryValue(key, name, type, &d, size);
    if (r != RegResult::ERROR_SUCCESS) return r;
    if (type != RegType::REG_DWORD || size != 4) return RegResult::ERROR_BAD_ARGUMENTS;
    value = d;
    return r;
}

RegResult regSetDword(RegistryKey key, const std::string& name, std::uint32_t value) {
    return regSetValue(key, name, RegType::REG_DWORD, &value, 4);
}

RegResult regQueryString(RegistryKey key, const std::string& name, std::string& value) {
    RegType type = RegType::REG_NONE;
    std::uint32_t size = 0;
    RegResult r = regQueryValue(key, name, type, nullptr, size);
    if (r != RegResult::ERROR_SUCCESS) return r;
    if (type != RegType::REG_SZ) return RegResult::ERROR_BAD_ARGUMENTS;
    std::vector<char> buf(size + 1, '\0');
    r = regQueryValue(key, name, type, buf.data(), size);
    if (r == RegResult::ERROR_SUCCESS) value = buf.data();
    return r;
}

RegResult regSetString(RegistryKey key, const std::string& name, const std::string& value) {
    return regSetValue(key, name, RegType::REG_SZ, value.c_str(), static_cast<std::uint32_t>(value.size() + 1));
}

}  // namespace host
