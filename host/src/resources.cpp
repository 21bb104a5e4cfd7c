/*
 * Keeps the resources a program registers and finds them again. Raw entries arrive as whole tables
 * and are searched by name and type under a mutex, while menu and dialog templates sit in two maps
 * keyed by id. The stores hold pointers and copy no entries or templates, so whatever is
 * registered has to stay in memory for as long as it can be found.
 */
#include "host/resources.h"

#include <strings.h>

#include <mutex>
#include <vector>

namespace host {
namespace {

struct Table {
    const ResourceEntry* entries;
    std::size_t count;
};

std::mutex tablesMutex;
std::vector<Table> tables;

}  // namespace

void addResources(const ResourceEntry* entries, std::size_t count) {
    std::lock_guard lock(tablesMutex);
    tables.push_back({entries, count});
}

void removeResources(const ResourceEntry* entries) {
    std::lock_guard lock(tablesMutex);
    // Tables match by array address: one added twice goes in a single call, and an unknown pointer
    // changes nothing.
    std::erase_if(tables, [&](const Table& t) { return t.entries == entries; });
}

bool findResource(const char* name, const char* type, const std::uint8_t** data, std::size_t* size) {
    if (!name || !type) return false;
    std::lock_guard lock(tablesMutex);
    // Walking backwards lets the table added last hide equal entries in earlier ones; within one
    // table the first match wins.
    for (auto t = tables.rbegin(); t != tables.rend(); ++t) {
        for (std::size_t i = 0; i < t->count; ++i) {
            const ResourceEntry& e = t->entries[i];
            if (strcasecmp(e.name, name) != 0 || strcasecmp(e.type, type) != 0) continue;
            if (data) *data = e.data;
            if (size) *size = e.size;
            return true;
        }
    }
    return false;
}

}  // namespace host

#include <map>

namespace host {
namespace {
std::map<int, const MenuTemplate*>& menus() {
    // A function-local static is built at its first use, so templates can be registered from
    // static initialisers in other source files.
    static std::map<int, const MenuTemplate*> m;
    return m;
}
std::map<int, const DialogTemplate*>& dialogs() {
    static std::map<int, const DialogTemplate*> d;
    return d;
}
}  // namespace

void registerMenuResource(const MenuTemplate& menu) { menus()[menu.id] = &menu; }
void registerDialogResource(const DialogTemplate& dialog) { dialogs()[dialog.id] = &dialog; }

const MenuTemplate* findMenuResource(int id) {
    auto it = menus().find(id);
    return it == menus().end() ? nullptr : it->second;
}

const DialogTemplate* findDialogResource(int id) {
    auto it = dialogs().find(id);
    return it == dialogs().end() ? nullptr : it->second;
}

}  // namespace host
