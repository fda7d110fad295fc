#include "frame/menu.h"
#include "host/keys.h"

const std::vector<MenuEntry>& w1_menu() {
    static const std::vector<MenuEntry> bar;
    return bar;
}

void w1_command(int) {}

// Activation acquires the input devices, deactivation unacquires them (and
// releases every key).
void w1_activate(bool active) { keys_activate(active); }
