// The display window's menu bar, its commands and its activation handling.
//
// The bar reads File, Option, Help; Option holds the backup RAM, VDP1 and VDP2
// sub-menus and the reset button. Every command runs on the window thread.
#pragma once
#include <string>
#include <vector>

#include "host/window.h"

// Command ids of the menu items (the pop-ups have none).
enum MenuCommand : int {
    IDM_EXIT = 0x1110,           // File / Exit
    IDM_VERSION = 0x1210,        // Help / Version
    IDM_LINK_QUENBY = 0x1222,    // Help / Quenby
    IDM_LINK_MIRBELT = 0x1223,   // Help / MIRBELT WORLD
    IDM_RESET_BUTTON = 0x1320,   // Option / Push Reset Button
    IDM_BRAM_SAVE = 0x1331,      // Option / Internal backup ram / Save
    IDM_BRAM_LOAD = 0x1332,      // Option / Internal backup ram / Load
    IDM_BRAM_CHANGE = 0x1333,    // Option / Internal backup ram / Cange
    IDM_VIEW_CRAM = 0x1341,      // Option / vdp2 / View CRAM
    IDM_VDP1_EXEC = 0x1351,      // Option / vdp1 / Command Exec
};

// The menu bar of the display window, attached when the window is created.
const std::vector<MenuEntry>& w1_menu();

// A menu command (its id), on the window thread. Ids that are no item do nothing.
void w1_command(int id);

// The display window was activated (true) or deactivated (false): the input devices
// are acquired or unacquired.
void w1_activate(bool active);

// The version box: its caption and its text (the version name, then the credit line).
extern const char* const version_caption;
extern const char* const version_credit;
std::string version_text();

// The backup RAM file dialog's filters: description and pattern.
extern const std::vector<FileFilter> bram_file_filters;

// The two web-link items: the ini section and keys that hold their addresses, and
// their default (the project's README). An address with a scheme ("https://...") is
// opened as it is; anything else is a file name, taken against the program directory
// (and, when not there, against each directory above it) and opened as a file URL.
extern const char* const link_section;
extern const char* const link_key_mirbelt;
extern const char* const link_key_quenby;
extern const char* const link_default;
// The address a link setting opens, or "" (with a console line) when its file is missing.
std::string link_address(const std::string& setting);
