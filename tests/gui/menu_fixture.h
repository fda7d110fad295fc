// The display window with the machine's real menu bar on Qt's offscreen platform, a
// window port that records its file dialog, message boxes, web addresses and quit, a
// temporary directory with its own ini file, and a machine built the way the frame
// builds it (the monitor's loop replaced: it would read this process's input).
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "frame/menu.h"
#include "gui/gui.h"
#include "host/console.h"
#include "host/profile.h"
#include "host/threads.h"
#include "qt_fixture.h"
#include "support/temp_dir.h"

class MenuPort : public QtWindowPort {
public:
    void message_box(const std::string& text, const std::string& caption) override {
        boxes.emplace_back(text, caption);
    }
    std::string open_file_dialog(const std::string&, const std::vector<FileFilter>& f) override {
        ++dialogs;
        filters = f;
        return choice;
    }
    void open_url(const std::string& url) override { urls.push_back(url); }
    void quit(int code) override { quits.push_back(code); }

    std::vector<std::pair<std::string, std::string>> boxes;
    std::vector<std::string> urls;
    std::vector<int> quits;
    std::vector<FileFilter> filters;
    std::string choice;  // what the file dialog answers ("" = cancelled)
    int dialogs = 0;
};

class MenuFixture : public QtFixture {
protected:
    void SetUp() override {
        frame_reset();
        saved_program_dir_ = program_directory;
        program_directory = dir.path();
        port = new MenuPort;
        port->on_shown = [] {};  // the tests build the machine themselves
        set_window_port(port);
        set_role_loop(ROLE_MON, [] {});
    }
    void TearDown() override {
        if (thread_any_running()) {
            con.capture_begin();
            w1_destroy();
            con.capture_end();
        }
        set_window_port(nullptr);
        delete port;
        settle();
        frame_reset();
        program_directory = saved_program_dir_;
    }

    void ini(const std::string& text) const { dir.write_ini(text); }
    // The captured lines that start with prefix (the machine's threads print lines of
    // their own meanwhile).
    static std::string lines_with(const std::string& out, const std::string& prefix) {
        std::string kept;
        size_t at = 0;
        while (at < out.size()) {
            size_t end = out.find('\n', at);
            end = end == std::string::npos ? out.size() : end + 1;
            if (out.compare(at, prefix.size(), prefix) == 0) kept += out.substr(at, end - at);
            at = end;
        }
        return kept;
    }

    // The display window with the real menu bar (the splash window's part of start-up).
    void open_display() {
        w2_created();
        ASSERT_NE(port->display(), nullptr);
    }
    // The display window and the whole machine build with its seven threads.
    void build() {
        open_display();
        con.capture_begin();
        w1_shown();
        build_lines = con.capture_end();
        ASSERT_EQ(init_flug.load() & 4, 4);
    }

    // The item at a path of texts through the menu bar ("&Option", "vdp&1", "Command Exec").
    QAction* item(const std::vector<QString>& path) const {
        QList<QAction*> actions = port->display()->menuBar()->actions();
        QAction* found = nullptr;
        for (const QString& text : path) {
            found = nullptr;
            for (QAction* a : actions)
                if (a->text() == text) found = a;
            if (!found) return nullptr;
            if (found->menu()) actions = found->menu()->actions();
        }
        return found;
    }
    void trigger(const std::vector<QString>& path) {
        QAction* a = item(path);
        ASSERT_NE(a, nullptr) << path.back().toStdString();
        a->trigger();
    }

    support::MachineDir dir{"menu"};  // also the program directory
    MenuPort* port = nullptr;
    std::string build_lines;

private:
    std::string saved_program_dir_;
};
