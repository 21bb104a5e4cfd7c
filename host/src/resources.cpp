#include "host/resources.h"

#include <map>

namespace host {
namespace {
std::map<int, const MenuTemplate*>& menus() {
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
