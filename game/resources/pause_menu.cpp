// Menu 102, the pause menu, of each edition.
#include <array>

#include "platform/edition.h"
#include "resources/resources.h"

namespace {

using host::MenuEntry;
using K = host::MenuEntryKind;

// Room to spare: the longest menu, with the network item, takes 56 entries. Because the tables are
// built as constants, an entry past the 80th would stop the build.
constexpr std::size_t kMaxEntries = 80;

// A menu as a flat list: nesting exists only through the order of entries, so each popup() needs
// its own end().
struct MenuTable {
    std::array<MenuEntry, kMaxEntries> entries{};
    std::size_t count = 0;
    constexpr void add(K kind, const char* text = nullptr, int id = 0) { entries[count++] = MenuEntry{kind, text, id, 0}; }
    constexpr void popup(const char* text) { add(K::Popup, text); }
    constexpr void end() { add(K::EndPopup); }
    constexpr void item(const char* text, int id) { add(K::Item, text, id); }
    constexpr void separator() { add(K::Separator); }
};

constexpr MenuTable makePauseMenu(const EditionInfo& e) {
    MenuTable m;
    m.popup("&File");
    m.item("Game Start", 40001);
    m.item("Un-Pause", 40002);
    m.separator();
    // The separator goes with the item; otherwise editions without it would show two separators in
    // a row.
    if (e.menuHasNetwork) {
        m.item("Network", 40003);
        m.separator();
    }
    m.item(e.restartItemText, 40004);
    m.item("Reset to default option setting", 40005);
    m.separator();
    m.item("Exit", 40006);
    m.end();

    m.popup("&Options");
    m.popup("Game Mode");
    m.item("Zindle 2", 40028);
    m.item("Zindle 2X", 40029);
    m.end();
    m.popup("Game Level");
    m.item("EASY", 40007);
    m.item("NORMAL", 40008);
    m.item("HARD", 40009);
    m.end();
    m.popup("Credits");
    m.item("1", 40011);
    m.item("3", 40012);
    m.item("6", 40013);
    m.item("9", 40014);
    m.end();
    m.popup("Match Point");
    m.item("1", 40015);
    m.item("2", 40016);
    m.item("3", 40017);
    m.end();
    for (int p = 0; p < 2; ++p) {
        // Five consecutive ids per player: 40018 to 40022 for the first, 40023 to 40027 for the
        // second, so level 3 of player 2 is 40025.
        const int first = p == 0 ? 40018 : 40023;
        m.popup(p == 0 ? e.handicap1PText : e.handicap2PText);
        m.item("1 (EASY)", first);
        m.item("2", first + 1);
        m.item("3", first + 2);
        m.item("4", first + 3);
        m.item("5 (HARD)", first + 4);
        m.end();
    }
    m.item("Sound", 40032);
    m.item("Music", 40033);
    m.popup("Screen Resolution");
    m.item("(640\u00d7480)", 40034);
    m.item("(320\u00d7240)", 40035);
    m.end();
    // Closes "&Options"; the end before it closed only the resolution popup.
    m.end();

    m.popup("&About");
    m.item(e.aboutItemText, 40031);
    m.end();
    return m;
}

// kMenus points into these entries, so the tables must stay in static storage.
constexpr MenuTable kTables[3] = {makePauseMenu(kEditions[0]), makePauseMenu(kEditions[1]), makePauseMenu(kEditions[2])};
const host::MenuTemplate kMenus[3] = {
    {102, kTables[0].entries.data(), kTables[0].count},
    {102, kTables[1].entries.data(), kTables[1].count},
    {102, kTables[2].entries.data(), kTables[2].count},
};

}  // namespace

// An edition outside 0 to 2 gets the menu of edition 0.
const host::MenuTemplate& pauseMenuResource(int edition) { return kMenus[edition < 0 || edition > 2 ? 0 : edition]; }
