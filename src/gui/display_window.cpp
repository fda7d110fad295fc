// The display window: the picture the display thread presents, at the emulated
// screen's size, with the menu bar; key events go to the input devices' hook.
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>

#include "gui/gui.h"

DisplayView::DisplayView(QWidget* parent) : QWidget(parent) {
    // Strong focus lets the view take keyboard focus by tab or click; the opaque flag lets Qt skip
    // erasing it, since paintEvent covers every pixel.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Nothing is stored for a null buffer or an empty size; the image is rebuilt only when the size
// changes, and pitch is the byte step between source rows.
void DisplayView::store_frame(const uint8_t* pixels, int width, int height, int pitch) {
    if (width <= 0 || height <= 0 || !pixels) return;
    std::lock_guard<std::mutex> g(frame_lock_);
    if (frame_.width() != width || frame_.height() != height)
        frame_ = QImage(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = pixels + static_cast<ptrdiff_t>(y) * pitch;
        auto* dst = reinterpret_cast<uint32_t*>(frame_.scanLine(y));
        // Each 4-byte source pixel becomes opaque RGB32: bytes 0x10, 0x20, 0x30 (blue, green, red)
        // give 0xFF302010.
        for (int x = 0; x < width; ++x, src += 4)
            dst[x] = 0xFF000000u | uint32_t(src[2]) << 16 | uint32_t(src[1]) << 8 | src[0];
    }
}

QImage DisplayView::frame_copy() {
    // The copy is deep, so the caller keeps a stable frame after the lock is released.
    std::lock_guard<std::mutex> g(frame_lock_);
    return frame_.copy();
}

void DisplayView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    // The lock keeps store_frame from rewriting the image mid-draw; a frame smaller than the view
    // leaves the black fill showing at right and bottom.
    std::lock_guard<std::mutex> g(frame_lock_);
    if (!frame_.isNull()) p.drawImage(0, 0, frame_);
}

DisplayWindow::DisplayWindow(QtWindowPort* port)
    : QMainWindow(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                               Qt::CustomizeWindowHint),
      port_(port), view_(new DisplayView(this)) {
    setCentralWidget(view_);
    layout()->setSizeConstraint(QLayout::SetFixedSize);  // no sizing border
    set_client_size(320, 224);
}

void DisplayWindow::set_client_size(int width, int height) {
    view_->setFixedSize(width, height);
    adjustSize();
}

namespace {
// Builds the menu tree recursively: entries with items become submenus, the others actions; menu
// is a menu bar or a menu, told apart by qobject_cast.
void add_entries(QtWindowPort* port, QWidget* menu, const std::vector<MenuEntry>& entries) {
    for (const MenuEntry& e : entries) {
        if (e.separator) {
            if (auto* m = qobject_cast<QMenu*>(menu)) m->addSeparator();
            else static_cast<QMenuBar*>(menu)->addSeparator();
            continue;
        }
        const QString text = QString::fromUtf8(e.text.c_str());
        if (!e.items.empty()) {
            QMenu* sub = new QMenu(text, menu);
            add_entries(port, sub, e.items);
            if (auto* m = qobject_cast<QMenu*>(menu)) m->addMenu(sub);
            else static_cast<QMenuBar*>(menu)->addMenu(sub);
            continue;
        }
        QAction* a = new QAction(text, menu);
        const int id = e.id;
        // The id is captured by value, and on_command is looked up when the action fires, so a
        // handler set later still receives it.
        QObject::connect(a, &QAction::triggered, port, [port, id] {
            if (port->on_command) port->on_command(id);
        });
        menu->addAction(a);
    }
}
}  // namespace

void DisplayWindow::build_menu(const std::vector<MenuEntry>& menu) {
    menuBar()->clear();
    add_entries(port_, menuBar(), menu);
    // An empty list hides the bar, and adjustSize refits the fixed-size window to the bar's new
    // height.
    menuBar()->setVisible(!menu.empty());
    adjustSize();
}

uint32_t key_position(const QKeyEvent& event, const QString& platform) {
    const bool xkb = platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
    return xkb ? event.nativeScanCode() : 0;
}

namespace {
void send_key(QKeyEvent* event, bool pressed) {
    static const QString platform = QGuiApplication::platformName();
    // Auto-repeats reach no hook, so it sees one press and one release per key; every event is
    // still accepted.
    if (!event->isAutoRepeat())
        if (KeyHook h = key_hook()) h(event->key(), key_position(*event, platform), pressed);
    event->accept();
}
}  // namespace

void DisplayWindow::keyPressEvent(QKeyEvent* event) { send_key(event, true); }
void DisplayWindow::keyReleaseEvent(QKeyEvent* event) { send_key(event, false); }

void DisplayWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && port_->on_activate) port_->on_activate(isActiveWindow());
    QMainWindow::changeEvent(event);
}

void DisplayWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    if (port_->on_close) port_->on_close();
}
