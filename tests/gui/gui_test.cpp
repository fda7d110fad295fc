// The Qt front end on the offscreen platform: the splash, the display window, the
// menu bar from a table, presented frames, key events, and the port's calls from
// other threads.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QThread>
#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "frame/frame.h"
#include "gui/gui.h"
#include "qt_fixture.h"

namespace {

// Each test gets a new port whose callbacks only count calls, record the closing thread or collect
// command ids. TearDown clears the key hook and the version string so neither carries into the
// next test.
class GuiTest : public QtFixture {
protected:
    void SetUp() override {
        port_ = new QtWindowPort;
        // The frame's procedures stay out of it: each test puts in what it watches.
        port_->on_splash_up = [this] { ++splash_up_; };
        port_->on_shown = [this] { ++shown_; };
        port_->on_close = [this] { ++closes_; close_thread_ = QThread::currentThread(); };
        port_->on_command = [this](int id) { commands_.push_back(id); };
        port_->on_activate = [](bool) {};
    }
    void TearDown() override {
        set_key_hook(nullptr);
        delete port_;
        szVersion.clear();
    }
    QtWindowPort* port_ = nullptr;
    int splash_up_ = 0, shown_ = 0, closes_ = 0;
    QThread* close_thread_ = nullptr;
    std::vector<int> commands_;
};

// The edges start out of range so that the first matching pixel sets all four. A count of 0 means
// the colour was not found.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int count = 0;
};

Box find_colour(const QImage& img, QRgb colour) {
    Box b;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) {
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x);
                b.bottom = std::max(b.bottom, y);
                ++b.count;
            }
    return b;
}

// These are the exact colours of the version text and its shadow. Because the pixels are found by
// exact RGB, neither colour may occur in the picture itself.
const QRgb kText = qRgb(0x80, 0xC0, 0xFF);
const QRgb kShadow = qRgb(0x40, 0x60, 0x80);

// The splash is a 467 by 293 image with a 256-entry palette, of which more than 150 entries are in
// use.
TEST_F(GuiTest, SplashBitmapIsOurOwn8BitPicture) {
    QImage bmp = make_splash_bitmap();
    EXPECT_EQ(bmp.width(), 467);
    EXPECT_EQ(bmp.height(), 293);
    EXPECT_EQ(bmp.format(), QImage::Format_Indexed8);
    EXPECT_EQ(bmp.colorCount(), 256);
    std::set<int> used;
    for (int y = 0; y < bmp.height(); ++y)
        for (int x = 0; x < bmp.width(); ++x) used.insert(bmp.pixelIndex(x, y));
    EXPECT_GT(used.size(), 150u);
    // Neither text colour is in the picture itself.
    QImage rgb = bmp.convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(find_colour(rgb, kText).count, 0);
    EXPECT_EQ(find_colour(rgb, kShadow).count, 0);
}

TEST_F(GuiTest, SplashDrawsTheVersionNameWithItsShadowFourPixelsRightAndLower) {
    szVersion = "Torvane 0.1";
    SplashWindow w;
    EXPECT_EQ(w.size(), QSize(467, 293));
    QImage img = w.grab().toImage();
    Box text = find_colour(img, kText), shadow = find_colour(img, kShadow);
    ASSERT_GT(text.count, 20);
    ASSERT_GT(shadow.count, 20);
    // The right and bottom edges are compared because a shadow 4 pixels right and lower reaches
    // past the text on those sides.
    EXPECT_EQ(shadow.right, text.right + 4);
    EXPECT_EQ(shadow.bottom, text.bottom + 4);
    EXPECT_GT(text.top, 293 / 2);  // at the bottom, centred
    EXPECT_NEAR((text.left + text.right) / 2, 467 / 2, 8);

    // With the version cleared, a new grab shows neither colour, so the name is read each time the
    // splash is painted.
    szVersion.clear();
    QImage plain = w.grab().toImage();
    EXPECT_EQ(find_colour(plain, kText).count, 0);
    EXPECT_EQ(find_colour(plain, kShadow).count, 0);
}

// on_splash_up and on_shown come from the event loop after the call has returned. A second settle
// shows that on_shown comes only once for the display.
TEST_F(GuiTest, StartUpRunsSplashThenDisplayThenBuildOnce) {
    port_->open_splash();
    ASSERT_NE(port_->splash(), nullptr);
    EXPECT_TRUE(port_->splash()->isVisible());
    EXPECT_EQ(splash_up_, 0);  // from the loop, not inside the call
    settle();
    EXPECT_EQ(splash_up_, 1);

    ASSERT_TRUE(port_->create_display("Torvane", 320, 224, {}));
    EXPECT_EQ(shown_, 0);
    settle();
    EXPECT_EQ(shown_, 1);
    settle();
    EXPECT_EQ(shown_, 1);

    // After close_splash and a settle, the port no longer holds the splash.
    port_->close_splash();
    settle();
    EXPECT_EQ(port_->splash(), nullptr);
}

TEST_F(GuiTest, DisplayWindowHasTitleAndFixedClientSize) {
    ASSERT_TRUE(port_->create_display("トーヴェイン 1.0", 320, 224, {}));
    DisplayWindow* w = port_->display();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("トーヴェイン 1.0"));
    EXPECT_EQ(w->view()->size(), QSize(320, 224));
    EXPECT_EQ(w->minimumSize(), w->maximumSize());  // no sizing border
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);

    // A resize and a new title from an emulation thread arrive through the loop.
    std::thread t([this] {
        port_->set_client_size(352, 240);
        port_->set_title("other");
    });
    t.join();
    settle();
    EXPECT_EQ(w->view()->size(), QSize(352, 240));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("other"));
}

TEST_F(GuiTest, MenuBarIsBuiltFromTheTableAndSendsCommandIds) {
    // Each entry holds a label, a command id, a separator flag and child entries. An entry with
    // children becomes a submenu, and the empty entry flagged true becomes the separator.
    std::vector<MenuEntry> bar = {
        {"&File", 0, false, {{"&Exit", 0x1110, false, {}}}},
        {"&Option", 0, false,
         {{"&Sub", 0, false, {{"Save", 0x1331, false, {}}, {"", 0, true, {}}, {"Load", 0x1332, false, {}}}},
          {"Push &Reset Button", 0x1320, false, {}}}},
    };
    ASSERT_TRUE(port_->create_display("t", 320, 224, bar));
    QMenuBar* mb = port_->display()->menuBar();
    QList<QAction*> top = mb->actions();
    ASSERT_EQ(top.size(), 2);
    EXPECT_EQ(top[0]->text(), QStringLiteral("&File"));
    EXPECT_EQ(top[1]->text(), QStringLiteral("&Option"));
    QMenu* option = top[1]->menu();
    ASSERT_NE(option, nullptr);
    QList<QAction*> items = option->actions();
    ASSERT_EQ(items.size(), 2);
    QMenu* sub = items[0]->menu();
    ASSERT_NE(sub, nullptr);
    ASSERT_EQ(sub->actions().size(), 3);
    EXPECT_TRUE(sub->actions()[1]->isSeparator());
    // The items are triggered as Load, Reset and Exit, and their ids arrive in that same order.
    sub->actions()[2]->trigger();
    items[1]->trigger();
    top[0]->menu()->actions()[0]->trigger();
    EXPECT_EQ(commands_, (std::vector<int>{0x1332, 0x1320, 0x1110}));
    // Adding the menu bar leaves the view at 320 by 224.
    EXPECT_EQ(port_->display()->view()->size(), QSize(320, 224));
}

TEST_F(GuiTest, PresentedFrameIsShownAtItsSize) {
    ASSERT_TRUE(port_->create_display("t", 320, 224, {}));
    // Each row holds 4096 bytes but only 1280 are used, so the picture comes out right only if
    // rows are stepped by the pitch. Pixels are stored in blue, green, red order.
    const int w = 320, h = 224, pitch = 1024 * 4;  // a padded surface row
    std::vector<uint8_t> pixels(size_t(pitch) * h, 0);
    auto put = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b) {
        uint8_t* p = &pixels[size_t(y) * pitch + size_t(x) * 4];
        p[0] = b, p[1] = g, p[2] = r;
    };
    put(0, 0, 0x12, 0x34, 0x56);
    put(319, 223, 0xFF, 0x00, 0x80);
    put(100, 50, 0x00, 0xFF, 0x00);
    // The frame is handed over from another thread and appears only after the event loop has run.
    std::thread t([&] { port_->present_frame(pixels.data(), w, h, pitch); });
    t.join();
    settle();
    QImage shown = port_->display()->view()->grab().toImage();
    EXPECT_EQ(shown.pixel(0, 0) & 0xFFFFFF, 0x123456u);
    EXPECT_EQ(shown.pixel(319, 223) & 0xFFFFFF, 0xFF0080u);
    EXPECT_EQ(shown.pixel(100, 50) & 0xFFFFFF, 0x00FF00u);
    // A pixel that was never written shows black.
    EXPECT_EQ(shown.pixel(1, 0) & 0xFFFFFF, 0x000000u);
}

std::vector<std::tuple<int, bool>> keys_seen;

TEST_F(GuiTest, KeyEventsGoToTheKeyHookWithoutAutoRepeat) {
    keys_seen.clear();
    set_key_hook([](int key, uint32_t, bool pressed) { keys_seen.emplace_back(key, pressed); });
    ASSERT_TRUE(port_->create_display("t", 320, 224, {}));
    QWidget* w = port_->display();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    // The repeated press must not reach the hook, while the release and the Return press do.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(), true);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w, &down);
    QApplication::sendEvent(w, &repeat);
    QApplication::sendEvent(w, &up);
    QApplication::sendEvent(w, &enter);
    EXPECT_EQ(keys_seen, (std::vector<std::tuple<int, bool>>{
                             {Qt::Key_A, true}, {Qt::Key_A, false}, {Qt::Key_Return, true}}));
}

TEST_F(GuiTest, CloseBoxAndTeardownRequestsReachTheWindowThread) {
    ASSERT_TRUE(port_->create_display("t", 320, 224, {}));
    // Closing the window calls on_close straight away.
    port_->display()->close();
    EXPECT_EQ(closes_, 1);

    // request_teardown from another thread is only queued. on_close then runs during the settle,
    // on the thread that owns the window.
    std::thread t([this] { port_->request_teardown(); });
    t.join();
    EXPECT_EQ(closes_, 1);  // queued, the caller did not wait
    settle();
    EXPECT_EQ(closes_, 2);
    EXPECT_EQ(close_thread_, QThread::currentThread());
}

std::vector<int> windows_closed;

// The icon drawn in code, and every window the machine opens carries it.
TEST_F(GuiTest, DisplayAndOtherWindowsCarryTheTorvaneIcon) {
    const QIcon icon = make_window_icon();
    ASSERT_FALSE(icon.isNull());
    // The icon has 16, 32 and 48 pixel sizes. Its corner pixel is fully transparent and its centre
    // is opaque.
    for (int size : {16, 32, 48}) EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
    const QImage at32 = icon.pixmap(32, 32).toImage();
    EXPECT_EQ(at32.pixel(0, 0) >> 24, 0u);      // a rounded corner: transparent
    EXPECT_EQ(qAlpha(at32.pixel(16, 16)), 255);  // the middle: drawn

    ASSERT_TRUE(port_->create_display("Torvane", 320, 224, {}));
    const int a = port_->open_window("one", 16, 16, nullptr, nullptr);
    const int b = port_->open_window("two", 16, 16, nullptr, nullptr);
    settle();
    std::vector<QWidget*> windows = {port_->display(), port_->window(a), port_->window(b)};
    for (QWidget* w : windows) {
        ASSERT_NE(w, nullptr);
        ASSERT_FALSE(w->windowIcon().isNull()) << w->windowTitle().toStdString();
        // Every window's icon at 32 pixels matches the drawn icon exactly.
        EXPECT_EQ(w->windowIcon().pixmap(32, 32).toImage(), at32) << w->windowTitle().toStdString();
    }
    EXPECT_TRUE(QApplication::windowIcon().isNull());  // set on each window, not inherited
}

TEST_F(GuiTest, OtherWindowsArePaintedThroughACanvas) {
    windows_closed.clear();
    int number = 0;
    // open_window is called from another thread and returns a positive number. The paint callback
    // draws into the canvas with fill_rect taking x, y, width, height and RGB.
    std::thread t([&] {
        number = port_->open_window("VDP2 Color RAM", 36 * 8, 33 * 8,
                                    [](int, WindowCanvas& c) {
                                        c.fill_rect(32, 8, 8, 8, 0xFF, 0x00, 0x00);
                                        c.fill_rect(40, 8, 8, 8, 0x00, 0x00, 0xFF);
                                        c.draw_text(0, 8, "0020", 8, 8);
                                    },
                                    [](int n) { windows_closed.push_back(n); });
    });
    t.join();
    ASSERT_GT(number, 0);
    settle();
    PlainWindow* w = port_->window(number);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("VDP2 Color RAM"));
    // The requested 36 by 8 and 33 by 8 come out as 288 by 264 pixels, and the size is fixed.
    EXPECT_EQ(w->size(), QSize(288, 264));
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    QImage img = w->grab().toImage();
    EXPECT_EQ(img.pixel(32, 8) & 0xFFFFFF, 0xFF0000u);
    // This is the last pixel of the blue 8 by 8 square drawn at 40, 8.
    EXPECT_EQ(img.pixel(47, 15) & 0xFFFFFF, 0x0000FFu);
    const QRgb background = img.pixel(100, 100);
    int inked = 0;
    for (int y = 8; y < 16; ++y)
        for (int x = 0; x < 32; ++x) inked += img.pixel(x, y) != background;
    EXPECT_GT(inked, 8);  // the label is drawn in its cells

    // After close_window and a settle, the closed callback receives the window's number and the
    // number no longer finds a window. The next window gets a different number.
    port_->close_window(number);
    settle();
    EXPECT_EQ(windows_closed, std::vector<int>{number});
    EXPECT_EQ(port_->window(number), nullptr);
    EXPECT_NE(port_->open_window("second", 10, 10, nullptr, nullptr), number);
}

TEST_F(GuiTest, HeadlessDialogsNeverBlock) {
    EXPECT_TRUE(gui_headless());
    // With no display, the file dialog returns an empty path at once. The message box prints its
    // second argument, a colon and its first argument to standard error.
    EXPECT_EQ(port_->open_file_dialog("Backup RAM", {{"Backup RAM", "*.brm"}, {"All files", "*.*"}}), "");
    testing::internal::CaptureStderr();
    port_->message_box("Torvane 0.1", "Version info");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Version info: Torvane 0.1\n");
    port_->open_url("http://localhost/");  // nothing to open it with; returns
}

TEST_F(GuiTest, ErrorBoxGoesToStandardErrorAndEndsTheProgram) {
    // The threadsafe style runs the death test in a newly executed process rather than a fork of
    // this one, which already holds Qt's threads. fatal_error exits with 255 and prints its first
    // line after an error prefix.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(port_->fatal_error("TORVANE W1\nWindowの作成に失敗しました"), testing::ExitedWithCode(255),
                "ERROR: TORVANE W1");
}

}  // namespace
