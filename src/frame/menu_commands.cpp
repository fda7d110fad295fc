// What the display window's menu items do, and its activation handling. All of it runs
// on the window thread.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>

#include "bus/bram.h"
#include "frame/frame.h"
#include "frame/menu.h"
#include "host/console.h"
#include "host/keys.h"
#include "host/profile.h"
#include "host/threads.h"
#include "host/window.h"
#include "monitor/cram_viewer.h"
#include "smpc/smpc.h"
#include "vdp1/vdp1.h"

const char* const version_caption = "Version info";
const char* const version_credit = "Torvane: a debugger and emulator of the two-SH-2 console";

const std::vector<FileFilter> bram_file_filters = {
    {"Internal Backpu Ram files {*.brm}", "*.brm"},
    {"All files {*.*}", "*.*"},
};

const char* const link_section = "help";
const char* const link_key_mirbelt = "mirbelt_world";
const char* const link_key_quenby = "quenby";
const char* const link_default = "README.md";

namespace {

// The machine objects exist from the end of the build until the teardown starts.
bool machine_ready(const char* item) {
    if ((init_flug.load() & 4) && !teardown_started()) return true;
    con.print("%s: the machine is not running\n", item);
    return false;
}

bool has_scheme(const std::string& s) {
    const size_t colon = s.find(':');
    if (colon == std::string::npos || colon < 2) return false;  // "C:\..." is a file name
    for (size_t i = 0; i < colon; ++i) {
        const char c = s[i];
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.')) return false;
    }
    return true;
}

bool is_file(const std::string& name) {
    struct stat st;
    return ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string file_url(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            url += char(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

void open_link(const char* item, const char* key) {
    std::string setting = profile_get_string(link_section, key, link_default, szInifilePath);
    if (setting.empty()) setting = link_default;
    const std::string address = link_address(setting);
    if (address.empty()) {
        con.print("%s: %s not found\n", item, setting.c_str());
        return;
    }
    window_port().open_url(address);
}

void exit_now() {
    // Every emulation thread stops and is joined before the process ends, so none runs
    // while the machine and its pages go away; nothing is saved.
    if (teardown_started()) return;
    for (int role = ROLE_COUNT - 1; role >= 0; --role) thread_stop_and_join(role);
    window_port().quit(0);
}
}  // namespace

std::string version_text() { return szVersion + "\n" + version_credit; }

std::string link_address(const std::string& setting) {
    if (has_scheme(setting)) return setting;
    std::string name = setting;
    for (char& c : name)
        if (c == '\\') c = '/';
    if (!name.empty() && name[0] == '/') return is_file(name) ? file_url(name) : std::string();
    // Relative: the program directory, then each directory above it (the program sits
    // in the build tree below the project).
    std::string dir = program_directory.empty() ? "." : program_directory;
    if (dir[0] != '/') {
        char cwd[4096];
        if (::getcwd(cwd, sizeof cwd)) dir = std::string(cwd) + (dir == "." ? "" : "/" + dir);
    }
    for (;;) {
        const std::string candidate = (dir == "/" ? "" : dir) + "/" + name;
        if (is_file(candidate)) return file_url(candidate);
        if (dir == "/" || dir.empty()) break;
        const size_t slash = dir.rfind('/');
        dir = slash == 0 ? "/" : dir.substr(0, slash);
    }
    return {};
}

void w1_command(int id) {
    switch (id) {
    case IDM_EXIT: exit_now(); break;
    case IDM_VERSION: window_port().message_box(version_text(), version_caption); break;
    case IDM_LINK_MIRBELT: open_link("MIRBELT WORLD", link_key_mirbelt); break;
    case IDM_LINK_QUENBY: open_link("Quenby", link_key_quenby); break;
    case IDM_RESET_BUTTON: smpc.VCF.fetch_or(SMPC::VCF_RESET_BUTTON); break;
    case IDM_BRAM_SAVE:
        if (machine_ready("Save")) bram.save();
        break;
    case IDM_BRAM_LOAD:
        if (machine_ready("Load")) bram.load();
        break;
    case IDM_BRAM_CHANGE:
        if (machine_ready("Cange")) bram.change(window_port().open_file_dialog("", bram_file_filters));
        break;
    case IDM_VIEW_CRAM: w3_cram_window(); break;
    case IDM_VDP1_EXEC:
        // The walk takes VDP1's walk lock, so it never overlaps the display thread's.
        if (machine_ready("Command Exec")) vdp1.command_exec();
        break;
    default: break;
    }
}

void w1_activate(bool active) { keys_activate(active); }
