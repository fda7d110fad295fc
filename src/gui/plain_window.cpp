// Windows other than the display window: the machine paints them through a canvas.
#include <algorithm>
#include <cmath>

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
        // The baseline sits the font's ascent (rounded up to whole pixels) below the
        // cell's top, and the font is the largest whose ascent fits the cell: capitals
        // and digits show whole, from the cell's top down. A font's ascent is larger
        // than its pixel size suggests, so text placed by its line box alone would lose
        // the top of its glyphs on a window's first row. Descenders would fall below
        // the cell and are cut: the viewer's texts are hexadecimal.
        cell_height = std::max(1, cell_height);
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        int size = cell_height;
        font.setPixelSize(size);
        while (size > 1 && rounded_ascent(font) > cell_height) font.setPixelSize(--size);
        const qreal baseline = y + rounded_ascent(font);
        // Stretch the font so that one character is cell_width wide.
        const qreal natural = QFontMetricsF(font).horizontalAdvance(QLatin1Char('0'));
        if (natural > 0) font.setStretch(std::clamp(int(100 * cell_width / natural), 1, 4000));
        const QString s = QString::fromUtf8(text.c_str());
        p_.save();
        p_.setClipRect(QRect(x, y, cell_width * int(s.size()), cell_height));  // never past its own line
        p_.setFont(font);
        p_.setPen(text_);
        for (int i = 0; i < s.size(); ++i) p_.drawText(QPointF(x + i * cell_width, baseline), QString(s.at(i)));
        p_.restore();
    }
private:
    static qreal rounded_ascent(const QFont& font) { return std::ceil(QFontMetricsF(font).ascent()); }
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
