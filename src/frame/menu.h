// The display window's menu bar, its commands and its activation handling
// (placeholder until the menu lands: an empty bar, commands that do nothing).
#pragma once
#include <vector>

#include "host/window.h"

// The menu bar of the display window, attached when the window is created.
const std::vector<MenuEntry>& w1_menu();

// A menu command (its id), on the window thread.
void w1_command(int id);

// The display window was activated (true) or deactivated (false).
void w1_activate(bool active);
