// The splash window: our own bitmap with the version name drawn over it twice, a
// shadow 4 pixels to the right and 4 lower, then the text itself.
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <cmath>

#include "frame/frame.h"
#include "gui/gui.h"

QImage make_splash_bitmap() {
    QImage img(kSplashWidth, kSplashHeight, QImage::Format_Indexed8);
    img.setColorCount(256);
    // 0-127: night blue down to sea green; 128-255: violet up to near white.
    for (int i = 0; i < 128; ++i)
        img.setColor(i, qRgb(0x08 + i / 16, 0x10 + i * 5 / 8, 0x30 + i * 3 / 8));
    for (int i = 0; i < 128; ++i)
        img.setColor(128 + i, qRgb(0x60 + i * 0x90 / 127, 0x40 + i * 0xA8 / 127, 0xA0 + i * 0x5F / 127));

    const double cx = 150, cy = 120, radius = 112;
    for (int y = 0; y < kSplashHeight; ++y) {
        uchar* row = img.scanLine(y);
        for (int x = 0; x < kSplashWidth; ++x) {
            int index = y * 127 / (kSplashHeight - 1);
            double d = std::hypot(x - cx, y - cy);
            if (d < radius && (static_cast<int>(d) / 7) % 2 == 0)
                index = 128 + static_cast<int>((radius - d) * 127 / radius);  // the rings
            else if (y > 200 && ((x + y) / 9) % 2 == 0)
                index = std::min(127, index + 12);  // a striped band under the text
            else if (x > 300 && y < 170 && (x / 16 + y / 16) % 2 == 0)
                index = 128 + (x - 300) * 40 / 167 + y * 40 / 170;  // a chequered panel
            row[x] = static_cast<uchar>(index);
        }
    }
    return img;
}

SplashWindow::SplashWindow() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
                               bitmap_(make_splash_bitmap()) {
    setFixedSize(bitmap_.size());
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect desk = screen->geometry();
        move(desk.x() + (desk.width() - width()) / 2, desk.y() + (desk.height() - height()) / 2);
    }
}

void SplashWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, bitmap_);
    const QString text = QString::fromUtf8(szVersion.c_str());
    if (text.isEmpty()) return;
    QFont font;
    font.setPixelSize(48);
    p.setFont(font);
    const int w = width(), h = height();
    const int flags = Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine;
    p.setPen(QColor(0x40, 0x60, 0x80));
    p.drawText(QRect(8, 0, w - 8, h), flags, text);
    p.setPen(QColor(0x80, 0xC0, 0xFF));
    p.drawText(QRect(0, 0, w, h - 4), flags, text);
}
