/*
 * Stands in for the menu: an empty bar and no-op handlers.
 */
#include "frame/menu.h"

const std::vector<MenuEntry>& w1_menu() {
    static const std::vector<MenuEntry> bar;
    return bar;
}

void w1_command(int) {}

void w1_activate(bool) {}
