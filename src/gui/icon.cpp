// The window icon "TORVANE", drawn in code at the sizes window managers ask for: the
// splash's night-blue to sea-green ground in a rounded square, its violet rings, and a
// white T over them.
#include <algorithm>

#include <QIcon>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "gui/gui.h"

namespace {
QImage icon_image(int size) {
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;

    QPainterPath square;
    square.addRoundedRect(QRectF(0.5, 0.5, s - 1, s - 1), s * 0.18, s * 0.18);
    QLinearGradient ground(0, 0, 0, s);
    ground.setColorAt(0, QColor(0x08, 0x10, 0x30));
    ground.setColorAt(1, QColor(0x10, 0x8F, 0x6F));
    p.fillPath(square, ground);

    p.setClipPath(square);
    p.setBrush(Qt::NoBrush);
    const QPointF centre(s * 0.5, s * 0.56);
    for (int ring = 0; ring < 3; ++ring) {
        const qreal r = s * (0.44 - ring * 0.13);
        p.setPen(QPen(QColor(0x60 + ring * 0x30, 0x40 + ring * 0x38, 0xA0 + ring * 0x1F), std::max(1.0, s * 0.06)));
        p.drawEllipse(centre, r, r);
    }
    p.setClipping(false);

    // The T: a bar across the top and a stem down the middle.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF4, 0xF8, 0xFF));
    const qreal bar = std::max(2.0, s * 0.16);
    p.drawRect(QRectF(s * 0.2, s * 0.18, s * 0.6, bar));
    p.drawRect(QRectF(s * 0.5 - bar / 2, s * 0.18, bar, s * 0.64));
    return img;
}
}  // namespace

QIcon make_window_icon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64}) icon.addPixmap(QPixmap::fromImage(icon_image(size)));
    return icon;
}
