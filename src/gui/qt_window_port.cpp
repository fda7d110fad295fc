// The window port on Qt: every call is queued onto the GUI thread, so a caller on an
// emulation thread never waits on the GUI.
#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QThread>
#include <QUrl>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "frame/frame.h"
#include "frame/menu.h"
#include "gui/gui.h"
#include "host/console.h"
#include "host/threads.h"

bool gui_headless() {
    const QString p = QGuiApplication::platformName();
    return p == QLatin1String("offscreen") || p == QLatin1String("minimal");
}

QtWindowPort::QtWindowPort()
    : on_splash_up([] { w2_created(); }),
      on_shown([] { w1_shown(); }),
      on_close([] { w1_destroy(); }),
      on_command([](int id) { w1_command(id); }),
      on_activate([](bool active) { w1_activate(active); }) {}

QtWindowPort::~QtWindowPort() {
    for (auto& [number, w] : windows_) delete w.data();
    delete display_;
    delete splash_;
}

void QtWindowPort::on_gui(std::function<void()> f) {
    if (QThread::currentThread() == thread())
        f();
    else
        QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection);
}

void QtWindowPort::open_splash() {
    // No screen to put a window on is what a failed class registration was.
    if (!QGuiApplication::primaryScreen()) fatal_error(w2_class_error);
    splash_ = new SplashWindow();
    splash_->show();
    if (!splash_->windowHandle()) fatal_error(w2_window_error);
    QMetaObject::invokeMethod(this, [this] { if (on_splash_up) on_splash_up(); }, Qt::QueuedConnection);
}

bool QtWindowPort::create_display(const std::string& title, int width, int height,
                                  const std::vector<MenuEntry>& menu) {
    if (QThread::currentThread() != thread()) return false;  // windows belong to the GUI thread
    if (!QGuiApplication::primaryScreen()) fatal_error(w1_class_error);
    if (!display_) {
        display_ = new DisplayWindow(this);
        display_->setWindowIcon(make_window_icon());
    }
    display_->setWindowTitle(QString::fromUtf8(title.c_str()));
    display_->build_menu(menu);
    display_->set_client_size(width, height);
    display_->show();
    if (!display_->windowHandle()) return false;
    // The machine is built once the window has been shown and the loop runs again.
    QMetaObject::invokeMethod(this, [this] { if (on_shown) on_shown(); }, Qt::QueuedConnection);
    return true;
}

void QtWindowPort::set_title(const std::string& title) {
    on_gui([this, title] { if (display_) display_->setWindowTitle(QString::fromUtf8(title.c_str())); });
}

void QtWindowPort::set_client_size(int width, int height) {
    on_gui([this, width, height] { if (display_) display_->set_client_size(width, height); });
}

void QtWindowPort::set_menu(const std::vector<MenuEntry>& menu) {
    on_gui([this, menu] { if (display_) display_->build_menu(menu); });
}

void QtWindowPort::invalidate() {
    on_gui([this] { if (display_) display_->view()->update(); });
}

void QtWindowPort::present_frame(const uint8_t* pixels, int width, int height, int pitch) {
    if (!display_) return;
    display_->view()->store_frame(pixels, width, height, pitch);
    invalidate();
}

int QtWindowPort::open_window(const std::string& title, int width, int height, WindowPaintHook paint,
                              WindowClosedHook closed) {
    const int number = next_window_.fetch_add(1);
    on_gui([this, number, title, width, height, paint, closed] {
        auto* w = new PlainWindow(number, paint, closed);
        w->setWindowIcon(make_window_icon());
        w->setWindowTitle(QString::fromUtf8(title.c_str()));
        w->setFixedSize(width, height);
        windows_[number] = w;
        w->show();
    });
    return number;
}

void QtWindowPort::close_window(int window) {
    on_gui([this, window] {
        auto it = windows_.find(window);
        if (it == windows_.end()) return;
        if (it->second) it->second->close();
        windows_.erase(it);
    });
}

void QtWindowPort::invalidate_window(int window) {
    on_gui([this, window] {
        auto it = windows_.find(window);
        if (it != windows_.end() && it->second) it->second->update();
    });
}

PlainWindow* QtWindowPort::window(int number) const {
    auto it = windows_.find(number);
    return it == windows_.end() ? nullptr : it->second.data();
}

void QtWindowPort::close_splash() {
    on_gui([this] {
        if (!splash_) return;
        splash_->close();
        splash_->deleteLater();
        splash_ = nullptr;
    });
}

void QtWindowPort::message_box(const std::string& text, const std::string& caption) {
    if (gui_headless()) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return;
    }
    on_gui([this, text, caption] {
        auto* box = new QMessageBox(QMessageBox::NoIcon, QString::fromUtf8(caption.c_str()),
                                    QString::fromUtf8(text.c_str()), QMessageBox::Ok, display_);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    });
}

void QtWindowPort::fatal_error(const std::string& text) {
    if (gui_headless() || QThread::currentThread() != thread())
        std::fprintf(stderr, "ERROR: %s\n", text.c_str());
    else
        QMessageBox::critical(nullptr, QStringLiteral("ERROR"), QString::fromUtf8(text.c_str()));
    con.flush();
    std::fflush(nullptr);
    std::_Exit(-1);
}

std::string QtWindowPort::open_file_dialog(const std::string& title, const std::vector<FileFilter>& filters) {
    if (gui_headless() || QThread::currentThread() != thread()) return {};
    QStringList list;
    for (const FileFilter& f : filters)
        list << QString::fromUtf8((f.description + " (" + f.pattern + ")").c_str());
    QString name = QFileDialog::getOpenFileName(display_, QString::fromUtf8(title.c_str()), QString(),
                                                list.join(QStringLiteral(";;")));
    return name.toStdString();
}

void QtWindowPort::open_url(const std::string& url) {
    if (gui_headless()) return;
    on_gui([url] { QDesktopServices::openUrl(QUrl(QString::fromUtf8(url.c_str()))); });
}

void QtWindowPort::request_teardown() {
    QMetaObject::invokeMethod(this, [this] { if (on_close) on_close(); }, Qt::QueuedConnection);
}

void QtWindowPort::quit(int code) {
    QMetaObject::invokeMethod(qApp, [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
}

namespace {
// Ctrl-C, a hang-up or a kill request from the terminal takes the machine down the
// same way as the close box, so the keys and the backup RAM are written. A second one
// while the teardown runs ends the process at once.
int signal_pipe[2] = {-1, -1};

void on_terminate_signal(int sig) {
    std::signal(sig, SIG_DFL);
    char c = 1;
    ssize_t w = ::write(signal_pipe[1], &c, 1);
    (void)w;
}

void watch_terminate_signals(QtWindowPort* port) {
    if (::pipe(signal_pipe) != 0) return;
    for (int fd : signal_pipe) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    auto* notifier = new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, port);
    QObject::connect(notifier, &QSocketNotifier::activated, port, [port, notifier] {
        char b[16];
        ssize_t n = ::read(signal_pipe[0], b, sizeof b);
        (void)n;
        notifier->setEnabled(false);
        frame_request_teardown();
    });
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) std::signal(sig, on_terminate_signal);
}
}  // namespace

int gui_run(int& argc, char** argv) {
    gui_choose_platform();
    QApplication app(argc, argv);
    gui_platform_started();
    app.setQuitOnLastWindowClosed(false);  // only the teardown (or Exit) ends the loop
    int code;
    {
        QtWindowPort port;
        // Once the threads run, an exit that a library forces on the process (the window
        // system's client when its display dies) takes the machine down first.
        port.on_shown = [] {
            w1_shown();
            if (init_flug.load() & 4) frame_guard_exit();
        };
        set_window_port(&port);
        watch_terminate_signals(&port);
        w2_read_version();
        port.open_splash();
        code = app.exec();
        // The Exit menu item ends the loop without the teardown: the threads still run
        // and end with the process, before any window or machine object goes away.
        if (thread_any_running()) {
            con.flush();
            std::fflush(nullptr);
            std::_Exit(code);
        }
        set_window_port(nullptr);
    }
    return code;
}

// Sanitizer builds: the font library keeps its caches until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
