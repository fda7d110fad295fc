// The keyboard through the display window on Qt's offscreen platform: key events set
// the key-state array and the pad bits; auto-repeat is ignored; deactivation
// releases every key and the pad report shows nothing pressed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>

#include "gui/gui.h"
#include "host/console.h"
#include "host/keys.h"
#include "smpc/smpc.h"
#include "qt_fixture.h"
#include "support/input_devices.h"

namespace {

class KeysWindow : public QtFixture {
protected:
    void SetUp() override {
        port_ = new QtWindowPort;  // activation goes to the frame's procedure
        port_->on_splash_up = [] {};
        port_->on_shown = [] {};
        port_->on_close = [] {};
        port_->on_command = [](int) {};
        con.capture_begin();
        support::fresh_input_devices();
        con.capture_end();
        ASSERT_TRUE(port_->create_display("t", 320, 224, {}));
        activate(port_->display());
    }
    void TearDown() override {
        con.capture_begin();
        di_free();
        con.capture_end();
        delete other_;
        delete port_;
    }
    static void settle() { QtFixture::settle(5); }
    static void activate(QWidget* w) {
        w->show();
        w->activateWindow();
        QApplication::setActiveWindow(w);
        settle();
    }
    void key(QEvent::Type type, int k, bool repeat = false) {
        QKeyEvent e(type, k, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(port_->display(), &e);
    }
    static uint8_t pad1() {
        smpc.keyboard_to_pad();
        return smpc.mem[SMPC::OREG + 2].load();
    }
    QtWindowPort* port_ = nullptr;
    QWidget* other_ = nullptr;
};

TEST_F(KeysWindow, KeyPressSetsEntryAndPadBit) {
    ASSERT_TRUE(port_->display()->isActiveWindow());
    EXPECT_TRUE(di_acquired(0));
    EXPECT_EQ(pad1(), 0xFF);

    key(QEvent::KeyPress, Qt::Key_Right);
    EXPECT_EQ(keys_get(KEY_RIGHT), 0x80);
    EXPECT_EQ(pad1(), 0x7F);

    key(QEvent::KeyRelease, Qt::Key_Right, true);  // auto-repeat: still held
    key(QEvent::KeyPress, Qt::Key_Right, true);
    EXPECT_EQ(keys_get(KEY_RIGHT), 0x80);
    EXPECT_EQ(pad1(), 0x7F);

    key(QEvent::KeyRelease, Qt::Key_Right);
    EXPECT_EQ(keys_get(KEY_RIGHT), 0);
    EXPECT_EQ(pad1(), 0xFF);
}

// Key positions come only from platforms that number keys as XKB keycodes (X and
// Wayland); the offscreen platform has none, so there the key code decides.
TEST_F(KeysWindow, PositionsComeFromXAndWaylandOnly) {
    // The key right of Tab on a French layout: it types A.
    QKeyEvent french_a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 16 + 8, 0, 0, QStringLiteral("a"));
    EXPECT_EQ(key_position(french_a, QStringLiteral("xcb")), 24u);
    EXPECT_EQ(key_position(french_a, QStringLiteral("wayland")), 24u);
    EXPECT_EQ(key_position(french_a, QStringLiteral("offscreen")), 0u);
    EXPECT_EQ(key_position(french_a, QStringLiteral("minimal")), 0u);

    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    QApplication::sendEvent(port_->display(), &french_a);
    EXPECT_EQ(keys_get(KEY_A), 0x80);  // by its key code
    EXPECT_EQ(keys_get(KEY_Q), 0);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, 16 + 8, 0, 0, QStringLiteral("a"));
    QApplication::sendEvent(port_->display(), &release);
    EXPECT_EQ(keys_get(KEY_A), 0);
}

TEST_F(KeysWindow, DeactivationReleasesEveryKey) {
    key(QEvent::KeyPress, Qt::Key_Q);
    key(QEvent::KeyPress, Qt::Key_A);
    EXPECT_EQ(pad1(), 0xF7);

    other_ = new QWidget;
    activate(other_);
    ASSERT_FALSE(port_->display()->isActiveWindow());
    EXPECT_FALSE(di_acquired(0));
    EXPECT_EQ(keys_get(KEY_Q), 0);  // no key sticks
    EXPECT_EQ(pad1(), 0xFF);

    activate(port_->display());
    EXPECT_TRUE(di_acquired(0));
    EXPECT_EQ(pad1(), 0xFF);  // the keys released while away stay released
    key(QEvent::KeyPress, Qt::Key_X);
    EXPECT_EQ(pad1(), 0xFB);
}

}  // namespace
