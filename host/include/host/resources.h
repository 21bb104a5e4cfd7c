// Stands in for the resources compiled into a program: data found by name and type, menus and dialog templates.
#pragma once
#include <cstddef>
#include <cstdint>

namespace host {

struct ResourceEntry {
    const char* type;  // "WAVE", ...
    const char* name;  // "SE00", ...
    const std::uint8_t* data;
    std::size_t size;
};

// Makes a program's table of resources known; the entries stay valid for the life of the program.
// A table added later is searched first.
void addResources(const ResourceEntry* entries, std::size_t count);
// Forgets a table added before (tests lay their own resources over the program's).
void removeResources(const ResourceEntry* entries);

// FindResource + LoadResource + LockResource + SizeofResource: the data of the resource of that
// name and type (names and types compare without regard to case), or false.
bool findResource(const char* name, const char* type, const std::uint8_t** data, std::size_t* size);
// Menu and dialog item states, with the platform's values.
inline constexpr std::uint32_t MF_BYCOMMAND = 0x0000;
inline constexpr std::uint32_t MF_ENABLED = 0x0000;
inline constexpr std::uint32_t MF_UNCHECKED = 0x0000;
inline constexpr std::uint32_t MF_GRAYED = 0x0001;
inline constexpr std::uint32_t MF_DISABLED = 0x0002;
inline constexpr std::uint32_t MF_CHECKED = 0x0008;

// A menu as its resource script lists it: popups open and close around their items.
enum class MenuEntryKind : std::uint8_t { Popup, EndPopup, Item, Separator };
struct MenuEntry {
    MenuEntryKind kind;
    const char* text;  // '&' marks the access key
    int id;            // command id of an item
    std::uint32_t flags = 0;  // MF_CHECKED, MF_GRAYED at load
};
struct MenuTemplate {
    int id;
    const MenuEntry* entries;
    std::size_t count;
};

// Dialog controls, placed in dialog units.
enum class ControlKind : std::uint8_t { PushButton, DefPushButton, RadioButton, CheckBox, GroupBox, Text, Icon, Bitmap, Edit, ListBox };
inline constexpr std::uint32_t WS_GROUP = 0x00020000u;  // starts a group of radio buttons
inline constexpr std::uint32_t WS_DISABLED = 0x08000000u;
inline constexpr std::uint32_t SS_CENTER = 0x00000001u;  // a static text centred in its box
struct ControlTemplate {
    ControlKind kind;
    int id;            // -1 for static controls
    const char* text;  // caption, or the resource number of an icon or bitmap as text ("108")
    int x, y, cx, cy;
    std::uint32_t style = 0;
};
struct DialogTemplate {
    int id;
    const char* caption;
    int x, y, cx, cy;
    const ControlTemplate* controls;
    std::size_t count;
};

// The program hands its tables over once at start-up; a later table of the same id replaces it.
void registerMenuResource(const MenuTemplate& menu);
void registerDialogResource(const DialogTemplate& dialog);
const MenuTemplate* findMenuResource(int id);
const DialogTemplate* findDialogResource(int id);

}  // namespace host
