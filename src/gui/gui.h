// The Qt 6 front end: implements the window port, shows the splash and the display
// window, turns Qt's events into the display window's procedures, and runs the
// message loop on the main thread.
#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QPointer>
#include <atomic>
#include <map>
#include <QMainWindow>
#include <QWidget>

#include "host/window.h"

// Runs the program: the splash, the display window, the machine build from the first
// showing of the display window, the message loop. Returns the exit code. Without a
// display (no DISPLAY or WAYLAND_DISPLAY) Qt's offscreen platform is used; so it is,
// after one console line, when the display named cannot be reached.
int gui_run(int& argc, char** argv);

// Before QApplication is made: the platforms Qt is to try, offscreen last. After it is
// made: one line when Qt fell through to offscreen. Between the two, Qt's messages
// about the platforms it tried are held back.
void gui_choose_platform();
void gui_platform_started();

// The splash bitmap: 8 bits per pixel with a 256-entry colour table, drawn in code.
QImage make_splash_bitmap();
constexpr int kSplashWidth = 467;
constexpr int kSplashHeight = 293;

// The window icon "TORVANE" (drawn in code, several sizes): the display window and every
// window opened through the port carry it.
QIcon make_window_icon();

// The key's position for the key hook (host/window.h): on the X and Wayland platforms a
// key event's native scan code is its XKB keycode (the Linux input code + 8); other
// platforms number keys their own way or not at all (offscreen), and give 0.
uint32_t key_position(const QKeyEvent& event, const QString& platform);

// Whether Qt runs without a display (the offscreen or minimal platform).
bool gui_headless();

class SplashWindow : public QWidget {
public:
    SplashWindow();
protected:
    void paintEvent(QPaintEvent* event) override;
private:
    QImage bitmap_;
};

class DisplayView : public QWidget {
public:
    explicit DisplayView(QWidget* parent);
    // Copies a frame (blue, green, red, unused per pixel); thread-safe.
    void store_frame(const uint8_t* pixels, int width, int height, int pitch);
    QImage frame_copy();
protected:
    void paintEvent(QPaintEvent* event) override;
private:
    std::mutex frame_lock_;
    QImage frame_;
};

class QtWindowPort;

// A window other than the display window, painted by the machine through a canvas.
class PlainWindow : public QWidget {
public:
    PlainWindow(int number, WindowPaintHook paint, WindowClosedHook closed);
protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
private:
    int number_;
    WindowPaintHook paint_;
    WindowClosedHook closed_;
};

class DisplayWindow : public QMainWindow {
public:
    explicit DisplayWindow(QtWindowPort* port);
    DisplayView* view() const { return view_; }
    void set_client_size(int width, int height);
    void build_menu(const std::vector<MenuEntry>& menu);
protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
private:
    QtWindowPort* port_;
    DisplayView* view_;
};

class QtWindowPort : public QObject, public WindowPort {
public:
    QtWindowPort();
    ~QtWindowPort() override;

    // What the display window's events run (the frame's procedures by default; tests
    // put their own in).
    std::function<void()> on_splash_up;     // the splash is up: create the display window
    std::function<void()> on_shown;         // the display window was shown: build
    std::function<void()> on_close;         // the close box or a teardown request
    std::function<void(int)> on_command;    // a menu command
    std::function<void(bool)> on_activate;  // activation (true) or deactivation

    // Shows the splash window; a failure is fatal.
    void open_splash();
    SplashWindow* splash() const { return splash_; }
    DisplayWindow* display() const { return display_; }

    bool create_display(const std::string& title, int width, int height,
                        const std::vector<MenuEntry>& menu) override;
    void set_title(const std::string& title) override;
    void set_client_size(int width, int height) override;
    void set_menu(const std::vector<MenuEntry>& menu) override;
    void invalidate() override;
    void present_frame(const uint8_t* pixels, int width, int height, int pitch) override;
    int open_window(const std::string& title, int width, int height, WindowPaintHook paint,
                    WindowClosedHook closed) override;
    void close_window(int window) override;
    void invalidate_window(int window) override;
    PlainWindow* window(int number) const;
    void close_splash() override;
    void message_box(const std::string& text, const std::string& caption) override;
    void fatal_error(const std::string& text) override;
    std::string open_file_dialog(const std::string& title, const std::vector<FileFilter>& filters) override;
    void open_url(const std::string& url) override;
    void request_teardown() override;
    void quit(int code) override;

private:
    // Runs f on the GUI thread: at once when called there, else queued.
    void on_gui(std::function<void()> f);
    SplashWindow* splash_ = nullptr;
    DisplayWindow* display_ = nullptr;
    std::map<int, QPointer<PlainWindow>> windows_;  // GUI thread only
    std::atomic<int> next_window_{1};
};
