// Windows other than the display window: the machine paints them through a canvas.
#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QFontDatabase>
#include <QPainter>
#include <QPalette>

#include "gui/gui.h"

namespace {
class QtCanvas : public WindowCanvas {
public:
    QtCanvas(QPainter& p, const QColor& text) : p_(p), text_(text) {}
    void fill_rect(int x, int y, int width, int height, uint8_t red, uint8_t green, uint8_t blue) override {
        p_.fillRect(x, y, width, height, QColor(red, green, blue));
    }
    void draw_text(int x, int y, const std::string& text, int cell_width, int cell_height) override {
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPixelSize(std::max(1, cell_height));
        // Stretch the font so that one character is cell_width wide.
        const qreal natural = QFontMetricsF(font).horizontalAdvance(QLatin1Char('0'));
        if (natural > 0) font.setStretch(std::clamp(int(100 * cell_width / natural), 1, 4000));
        p_.setFont(font);
        p_.setPen(text_);
        const QString s = QString::fromUtf8(text.c_str());
        for (int i = 0; i < s.size(); ++i)
            p_.drawText(QRect(x + i * cell_width, y, cell_width, cell_height), Qt::AlignLeft | Qt::AlignTop, s.at(i));
    }
private:
    QPainter& p_;
    QColor text_;
};
}  // namespace

PlainWindow::PlainWindow(int number, WindowPaintHook paint, WindowClosedHook closed)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                           Qt::CustomizeWindowHint),
      number_(number), paint_(paint), closed_(closed) {
    setAttribute(Qt::WA_DeleteOnClose);
}

void PlainWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    QtCanvas canvas(p, palette().color(QPalette::ButtonText));
    if (paint_) paint_(number_, canvas);
}

void PlainWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    if (closed_) closed_(number_);
}
