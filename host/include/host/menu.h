// Stands in for window menus: loaded from a resource, attached to the window, checked and greyed.
#pragma once
#include <cstdint>

#include "host/resources.h"
#include "host/window.h"

namespace host {

using MenuHandle = std::uintptr_t;  // 0 = none

// A new menu from the program's menu resource; 0 when there is none of that id.
MenuHandle loadMenu(std::uintptr_t instance, int resourceId);
// Attaches a menu to the window (0 detaches); the menu bar shows over the picture while attached.
bool setMenu(WindowHandle window, MenuHandle menu);
MenuHandle getMenu(WindowHandle window);
bool destroyMenu(MenuHandle menu);
// Sets an item's check mark (MF_CHECKED / MF_UNCHECKED); the previous state, or -1 when no item has the id.
std::int32_t checkMenuItem(MenuHandle menu, std::uint32_t id, std::uint32_t flags);
// Enables or greys an item (MF_ENABLED / MF_GRAYED); the previous state, or -1 when no item has the id.
std::int32_t enableMenuItem(MenuHandle menu, std::uint32_t id, std::uint32_t flags);
// The item's MF_CHECKED and MF_GRAYED bits, or -1 when no item has the id.
std::int32_t getMenuState(MenuHandle menu, std::uint32_t id, std::uint32_t flags = MF_BYCOMMAND);
bool drawMenuBar(WindowHandle window);

}  // namespace host
