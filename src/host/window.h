// The window port: what the machine asks of the windowing system. The Qt front end
// implements it; every call is safe from any thread and never waits on the GUI (the
// file dialog, which must return a choice, is the one exception and is for the window
// thread only). Without a front end (tests) a port that does nothing stands in.
//
// Texts handed to the port are UTF-8.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One entry of a menu: a plain item (id != 0), a separator, or a pop-up (items not
// empty). '&' marks the mnemonic letter of the text.
struct MenuEntry {
    std::string text;
    int id = 0;
    bool separator = false;
    std::vector<MenuEntry> items;
};

// One filter of the file-open dialog: its description and a pattern ("*.brm").
struct FileFilter {
    std::string description;
    std::string pattern;
};

// Drawing on a window while the front end paints it (other windows than the display
// window: the colour RAM viewer).
class WindowCanvas {
public:
    virtual ~WindowCanvas() = default;
    virtual void fill_rect(int x, int y, int width, int height, uint8_t red, uint8_t green, uint8_t blue) = 0;
    // One line of text in a fixed-pitch font of cell_width x cell_height pixels per
    // character, its top-left corner at x, y, in the system's button text colour.
    virtual void draw_text(int x, int y, const std::string& text, int cell_width, int cell_height) = 0;
};
// Paints window number `window` (on the window thread, whenever the front end repaints
// it); `closed` tells that it has closed (the user closed it, or close_window).
using WindowPaintHook = void (*)(int window, WindowCanvas& canvas);
using WindowClosedHook = void (*)(int window);

class WindowPort {
public:
    virtual ~WindowPort() = default;

    // The display window: created once from the splash window, with its title, the
    // size of its client area and its menu bar.
    virtual bool create_display(const std::string& /*title*/, int /*width*/, int /*height*/,
                                const std::vector<MenuEntry>& /*menu*/) { return true; }
    virtual void set_title(const std::string& /*title*/) {}
    virtual void set_client_size(int /*width*/, int /*height*/) {}
    virtual void set_menu(const std::vector<MenuEntry>& /*menu*/) {}
    // Asks for a repaint of the display window's client area.
    virtual void invalidate() {}
    // A composed frame: width x height pixels of 4 bytes (blue, green, red, unused),
    // rows pitch bytes apart. The port copies it before returning.
    virtual void present_frame(const uint8_t* /*pixels*/, int /*width*/, int /*height*/, int /*pitch*/) {}

    // Another window with a fixed client size, painted by `paint`. Returns its number
    // (> 0) at once; the window appears from the message loop. 0: no such window.
    virtual int open_window(const std::string& /*title*/, int /*width*/, int /*height*/,
                            WindowPaintHook /*paint*/, WindowClosedHook /*closed*/) { return 0; }
    virtual void close_window(int /*window*/) {}
    // Asks for a repaint of such a window.
    virtual void invalidate_window(int /*window*/) {}

    // The splash window, up from start-up until the machine is built.
    virtual void close_splash() {}

    // A message box with an OK button; returns at once. Headless, the text goes to
    // standard error.
    virtual void message_box(const std::string& /*text*/, const std::string& /*caption*/) {}
    // A start-up failure: a box captioned "ERROR" (standard error when headless), then
    // the process exits with code -1.
    virtual void fatal_error(const std::string& /*text*/) {}
    // The file-open dialog: the chosen file's full name, or "" when cancelled or when
    // there is no display to show it on. Window thread only.
    virtual std::string open_file_dialog(const std::string& /*title*/,
                                         const std::vector<FileFilter>& /*filters*/) { return {}; }
    // Opens a web address in the user's browser.
    virtual void open_url(const std::string& /*url*/) {}

    // Asks the window thread to take the machine down (the monitor's quit, a surplus
    // thread, the close box). Returns at once.
    virtual void request_teardown() {}
    // Ends the message loop; the program then exits with code.
    virtual void quit(int /*code*/) {}
};

// The port in use; a do-nothing port until a front end installs its own.
WindowPort& window_port();
void set_window_port(WindowPort* port);

// Key events of the display window, for the input devices: Qt's key code (the values
// of Qt::Key), the key's position as its XKB keycode (the Linux input code + 8, as X
// and Wayland give it; 0 where the platform gives none) and whether the key went down
// or up. Auto-repeat never gets here. null = no listener.
using KeyHook = void (*)(int key, uint32_t native_scan_code, bool pressed);
void set_key_hook(KeyHook hook);
KeyHook key_hook();

// A text from the ini file (Shift-JIS or UTF-8) as UTF-8: valid UTF-8 stays as it is,
// anything else is taken as Shift-JIS (the Windows code page 932).
std::string window_text(const std::string& raw);
