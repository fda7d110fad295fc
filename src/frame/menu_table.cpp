// The display window's menu bar: File, Option (backup RAM, VDP1, VDP2, reset button)
// and Help, with each item's text and command id.
#include "frame/menu.h"

namespace {
// Plain items carry their command id; separators and popups use id 0, and a popup takes its
// sub-items by move.
MenuEntry item(const char* text, int id) { return MenuEntry{text, id, false, {}}; }
MenuEntry separator() { return MenuEntry{"", 0, true, {}}; }
MenuEntry popup(const char* text, std::vector<MenuEntry> items) { return MenuEntry{text, 0, false, std::move(items)}; }

// Each submenu vector is copied into its popup, and the bar keeps the order File, Option, Help.
std::vector<MenuEntry> build_bar() {
    const std::vector<MenuEntry> file = {item("&Exit", IDM_EXIT)};
    const std::vector<MenuEntry> help = {
        item("&Version", IDM_VERSION),
        separator(),
        item("MIRBELT WORLD", IDM_LINK_MIRBELT),
        item("Quenby", IDM_LINK_QUENBY),
    };
    const std::vector<MenuEntry> vdp1 = {item("Command Exec", IDM_VDP1_EXEC)};
    const std::vector<MenuEntry> vdp2 = {item("View CRAM", IDM_VIEW_CRAM)};
    const std::vector<MenuEntry> bram = {
        item("Save", IDM_BRAM_SAVE),
        item("Load", IDM_BRAM_LOAD),
        item("Cange", IDM_BRAM_CHANGE),
    };
    const std::vector<MenuEntry> option = {
        popup("&Internal backup ram", bram),
        popup("vdp&1", vdp1),
        popup("vdp&2", vdp2),
        item("Push &Reset Button", IDM_RESET_BUTTON),
    };
    return {popup("&File", file), popup("&Option", option), popup("&Help", help)};
}
}  // namespace

// The bar is built on the first call only, as a function-local static, and every caller gets the
// same reference.
const std::vector<MenuEntry>& w1_menu() {
    static const std::vector<MenuEntry> bar = build_bar();
    return bar;
}
