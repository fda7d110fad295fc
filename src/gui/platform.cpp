// The Qt platform: a display that cannot be reached at start leaves the program headless
// (Qt would abort in QApplication's constructor), and one that goes away while it runs
// takes the machine down as the close box does.
//
// Qt tries the platforms of a ';'-separated list in order and takes the first that
// starts. The list Qt would pick itself (or the one the user named) gets "offscreen"
// at its end, so a display that is not there falls through to it; Qt's complaints about
// the platforms that failed are held back and replaced by one line of ours.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>
#include <QThread>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "frame/frame.h"
#include "gui/gui.h"
#include "host/console.h"

namespace {

const char kOffscreen[] = "offscreen";

// What the user's environment asked for, kept to restore it for programs we start.
bool had_platform = false;
std::string user_platform;
std::string tried;  // the list Qt is given
std::string where;  // the display the list needs, for the line

// Messages Qt gives while it picks its platform, held until we know whether it fell
// through to offscreen. Only the window thread makes them (no other thread runs yet).
bool holding = false;
struct Held {
    QtMsgType type;
    std::string category, file, function, text;
    int line;
};
std::vector<Held> held;
QtMessageHandler previous = nullptr;

bool platform_message(const QMessageLogContext& context) {
    return context.category && QByteArray(context.category).startsWith("qt.qpa.");
}

void on_message(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (holding && type != QtFatalMsg && platform_message(context)) {
        held.push_back(Held{type, context.category ? context.category : "", context.file ? context.file : "",
                            context.function ? context.function : "", text.toStdString(), context.line});
        return;
    }
    // A platform plugin whose connection breaks says so just before it ends the process
    // ("The X11 connection broke", "The Wayland connection broke"): the machine goes down
    // first, on the window thread, while Qt is still whole.
    if (type == QtWarningMsg && text.contains(QLatin1String("connection broke")) && qApp &&
        QThread::currentThread() == qApp->thread()) {
        if (previous) previous(type, context, text);
        frame_display_lost();
        return;
    }
    if (previous) previous(type, context, text);
}

bool has_entry(const std::string& list, const std::string& name) {
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(';', start);
        if (end == std::string::npos) end = list.size();
        const std::string entry = list.substr(start, end - start);
        if (entry.substr(0, entry.find(':')) == name) return true;
        start = end + 1;
    }
    return false;
}

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

}  // namespace

void gui_choose_platform() {
    const char* named = std::getenv("QT_QPA_PLATFORM");
    had_platform = named && *named;
    user_platform = had_platform ? named : "";
    const std::string display = env("DISPLAY"), wayland = env("WAYLAND_DISPLAY");
    if (!had_platform && display.empty() && wayland.empty()) {
        tried = kOffscreen;  // no display at all: headless without a word, as always
        setenv("QT_QPA_PLATFORM", kOffscreen, 1);
        return;
    }
    if (had_platform) {
        tried = user_platform;
    } else {
        // Qt's own order: Wayland first in a Wayland session, then X.
        tried = (!wayland.empty() || env("XDG_SESSION_TYPE") == "wayland") ? "wayland;xcb" : "xcb";
    }
    where.clear();
    if (has_entry(tried, "wayland"))
        where = wayland.empty() ? "WAYLAND_DISPLAY is not set" : "WAYLAND_DISPLAY=" + wayland;
    if (has_entry(tried, "xcb")) {
        if (!where.empty()) where += ", ";
        where += display.empty() ? "DISPLAY is not set" : "DISPLAY=" + display;
    }
    if (where.empty()) where = "QT_QPA_PLATFORM=" + user_platform;
    if (!has_entry(tried, kOffscreen)) tried += std::string(";") + kOffscreen;
    setenv("QT_QPA_PLATFORM", tried.c_str(), 1);
    previous = qInstallMessageHandler(on_message);
    holding = true;
}

void gui_platform_started() {
    holding = false;
    // Programs we start (a browser) see the user's own setting.
    if (had_platform) setenv("QT_QPA_PLATFORM", user_platform.c_str(), 1);
    else unsetenv("QT_QPA_PLATFORM");
    const bool fell_back = QGuiApplication::platformName() == QLatin1String(kOffscreen) && !tried.empty() &&
                           tried.rfind(kOffscreen, 0) != 0;
    if (fell_back) {
        con.print("The display cannot be reached (%s): running without a window\n", where.c_str());
    } else if (previous) {
        // Qt started a platform after all: what it said on the way is passed on.
        for (const Held& h : held) {
            const QMessageLogContext context(h.file.c_str(), h.line, h.function.c_str(), h.category.c_str());
            previous(h.type, context, QString::fromStdString(h.text));
        }
    }
    held.clear();
}
