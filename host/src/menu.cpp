/*
 * Keeps menus as trees of nodes behind numeric handles, and tells the backend which one the main
 * window shows. loadMenu builds a tree from a resource, setMenu attaches it, and the item
 * functions find entries by id and change their flags in the tree. Those changes send no notice
 * themselves; drawMenuBar does that. The attached handle is either 0 or a key in the map, which is
 * why destroyMenu clears it.
 */
#include "host/menu.h"

#include <map>
#include <memory>

#include "backend.h"
#include "queue.h"
#include "ui_model.h"

namespace host {
namespace {

// The models are held by pointer because find, attachedMenu and the backend calls hand out raw
// addresses; these end with destroyMenu.
std::map<MenuHandle, std::unique_ptr<detail::MenuModel>> menus;
MenuHandle nextMenu = 0x1000;
MenuHandle attached = 0;

detail::MenuModel* find(MenuHandle menu) {
    auto it = menus.find(menu);
    return it == menus.end() ? nullptr : it->second.get();
}

// Searches depth first and returns the first match. Popups are searched but never match by their
// own id.
detail::MenuNode* findItem(std::vector<detail::MenuNode>& nodes, std::uint32_t id) {
    for (auto& n : nodes) {
        if (n.kind == MenuEntryKind::Item && static_cast<std::uint32_t>(n.id) == id) return &n;
        if (auto* c = findItem(n.children, id)) return c;
    }
    return nullptr;
}

void notifyIfAttached(MenuHandle menu) {
    if (menu && menu == attached) detail::backend().menuChanged(find(menu), true);
}

}  // namespace

namespace detail {
const MenuModel* attachedMenu() { return attached ? find(attached) : nullptr; }
}  // namespace detail

MenuHandle loadMenu(std::uintptr_t, int resourceId) {
    const MenuTemplate* t = findMenuResource(resourceId);
    if (!t) return 0;
    auto model = std::make_unique<detail::MenuModel>();
    model->resourceId = resourceId;
    // A stack of the child lists being filled, with the bar at the bottom. Only the innermost list
    // grows, so the nodes that own the other open lists don't move and these pointers stay valid.
    std::vector<std::vector<detail::MenuNode>*> open{&model->bar};
    for (std::size_t i = 0; i < t->count; ++i) {
        const MenuEntry& e = t->entries[i];
        if (e.kind == MenuEntryKind::EndPopup) {
            // The bar itself is never popped, so a surplus EndPopup is ignored.
            if (open.size() > 1) open.pop_back();
            continue;
        }
        detail::MenuNode n;
        n.kind = e.kind;
        n.text = e.text ? e.text : "";
        n.id = e.id;
        n.checked = (e.flags & MF_CHECKED) != 0;
        n.grayed = (e.flags & (MF_GRAYED | MF_DISABLED)) != 0;
        open.back()->push_back(n);
        if (e.kind == MenuEntryKind::Popup) open.push_back(&open.back()->back().children);
    }
    const MenuHandle h = nextMenu++;
    menus[h] = std::move(model);
    return h;
}

bool setMenu(WindowHandle window, MenuHandle menu) {
    if (!isWindow(window) || (menu && !find(menu))) return false;
    if (window != detail::mainWindowHandle()) return false;
    const MenuHandle before = attached;
    attached = menu;
    // The backend hears of a removal only when nothing takes the old menu's place; a swap sends
    // just the new menu.
    if (before && !menu) detail::backend().menuChanged(find(before), false);
    if (menu) detail::backend().menuChanged(find(menu), true);
    return true;
}

MenuHandle getMenu(WindowHandle window) { return window == detail::mainWindowHandle() ? attached : 0; }

bool destroyMenu(MenuHandle menu) {
    if (!find(menu)) return false;
    if (menu == attached) {
        // Comes before the erase, so the backend is given a model that still exists.
        detail::backend().menuChanged(find(menu), false);
        attached = 0;
    }
    menus.erase(menu);
    return true;
}

std::int32_t checkMenuItem(MenuHandle menu, std::uint32_t id, std::uint32_t flags) {
    detail::MenuModel* m = find(menu);
    detail::MenuNode* n = m ? findItem(m->bar, id) : nullptr;
    if (!n) return -1;
    const std::int32_t before = n->checked ? static_cast<std::int32_t>(MF_CHECKED) : 0;
    // Flags without MF_CHECKED clear the mark. The result is the earlier state, or -1 for an
    // unknown menu or item.
    n->checked = (flags & MF_CHECKED) != 0;
    return before;
}

std::int32_t enableMenuItem(MenuHandle menu, std::uint32_t id, std::uint32_t flags) {
    detail::MenuModel* m = find(menu);
    detail::MenuNode* n = m ? findItem(m->bar, id) : nullptr;
    if (!n) return -1;
    const std::int32_t before = n->grayed ? static_cast<std::int32_t>(MF_GRAYED) : 0;
    // Both flags end up as one grayed state, so an item disabled with MF_DISABLED is later
    // reported as MF_GRAYED.
    n->grayed = (flags & (MF_GRAYED | MF_DISABLED)) != 0;
    return before;
}

std::int32_t getMenuState(MenuHandle menu, std::uint32_t id, std::uint32_t) {
    detail::MenuModel* m = find(menu);
    detail::MenuNode* n = m ? findItem(m->bar, id) : nullptr;
    // Test for -1 before masking the result, as it has every flag bit set.
    if (!n) return -1;
    return static_cast<std::int32_t>((n->checked ? MF_CHECKED : 0) | (n->grayed ? MF_GRAYED : 0));
}

bool drawMenuBar(WindowHandle window) {
    if (window != detail::mainWindowHandle() || !attached) return false;
    notifyIfAttached(attached);
    return true;
}

}  // namespace host
