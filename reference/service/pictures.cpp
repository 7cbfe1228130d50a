#include "pictures.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace {

QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void stripes(QPainter& p, const QRect& area, const QList<QColor>& colours, bool horizontal) {
    const int count = static_cast<int>(colours.size());
    for (int i = 0; i < count; ++i) {
        if (horizontal) {
            const int top = area.height() * i / count;
            p.fillRect(0, top, area.width(), area.height() * (i + 1) / count - top, colours[i]);
        } else {
            const int left = area.width() * i / count;
            p.fillRect(left, 0, area.width() * (i + 1) / count - left, area.height(), colours[i]);
        }
    }
}

}  // namespace

namespace Pictures {

QByteArray flag(const QString& countryCode) {
    QImage image(96, 64, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect area = image.rect();
    const QString code = countryCode.toLower();
    if (code == QLatin1String("jp")) {
        p.setBrush(QColor(0xBC, 0x00, 0x2D));
        p.setPen(Qt::NoPen);
        p.drawEllipse(area.center() + QPoint(1, 1), 19, 19);
    } else if (code == QLatin1String("de")) {
        stripes(p, area, {Qt::black, QColor(0xDD, 0x00, 0x00), QColor(0xFF, 0xCE, 0x00)}, true);
    } else if (code == QLatin1String("us")) {
        QList<QColor> rows;
        for (int i = 0; i < 13; ++i) {
            rows.append(i % 2 ? Qt::white : QColor(0xB2, 0x22, 0x34));
        }
        stripes(p, area, rows, true);
        p.fillRect(0, 0, 40, 35, QColor(0x3C, 0x3B, 0x6E));
    } else if (code == QLatin1String("gb")) {
        p.fillRect(area, QColor(0x01, 0x21, 0x69));
        p.setPen(QPen(Qt::white, 12));
        p.drawLine(area.topLeft(), area.bottomRight());
        p.drawLine(area.bottomLeft(), area.topRight());
        p.setPen(QPen(QColor(0xC8, 0x10, 0x2E), 4));
        p.drawLine(area.topLeft(), area.bottomRight());
        p.drawLine(area.bottomLeft(), area.topRight());
        p.fillRect(38, 0, 20, 64, Qt::white);
        p.fillRect(0, 22, 96, 20, Qt::white);
        p.fillRect(42, 0, 12, 64, QColor(0xC8, 0x10, 0x2E));
        p.fillRect(0, 26, 96, 12, QColor(0xC8, 0x10, 0x2E));
    } else if (code == QLatin1String("sg")) {
        stripes(p, area, {QColor(0xEF, 0x33, 0x40), Qt::white}, true);
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPoint(22, 16), 10, 10);
        p.setBrush(QColor(0xEF, 0x33, 0x40));
        p.drawEllipse(QPoint(26, 16), 9, 9);
    } else if (code == QLatin1String("kr")) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x00, 0x47, 0xA0));
        p.drawEllipse(QPointF(48, 32), 16, 16);
        p.setBrush(QColor(0xCD, 0x2E, 0x3A));
        p.drawPie(QRectF(32, 16, 32, 32), 0, 180 * 16);
    } else {
        p.fillRect(area, QColor(0xDF, 0xE4, 0xEA));
        p.setPen(QColor(0x44, 0x4B, 0x55));
        QFont font = p.font();
        font.setPixelSize(26);
        font.setBold(true);
        p.setFont(font);
        p.drawText(area, Qt::AlignCenter, code.toUpper());
    }
    p.end();
    return png(image);
}

QByteArray helpTopic(const QString& name) {
    struct Step {
        const char* name;
        const char* title;
        const char* text;
    };
    static const Step steps[] = {
        {"accelerate1", "Connect in one tap",
         "Sign in, then press the big button on the home screen."},
        {"accelerate2", "You are protected",
         "The button turns green and shows the time connected."},
        {"chooseline1", "Open the locations", "Tap the location bar below the connect button."},
        {"chooseline2", "Pick a location", "Choose Smart or any city; star it to keep it on top."},
        {"chooseline3", "Apply your choice", "Press Apply; a running connection switches at once."},
    };
    const auto* step = std::find_if(std::begin(steps), std::end(steps),
                                    [&](const Step& s) { return name == QLatin1String(s.name); });
    if (step == std::end(steps)) {
        return {};
    }
    QImage image(600, 400, QImage::Format_ARGB32);
    image.fill(QColor(0xF4, 0xF7, 0xF5));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(200, 40, 200, 320), 18, 18);
    p.setBrush(QColor(0x2E, 0xB8, 0x72));
    p.drawEllipse(QPointF(300, 170), 52, 52);
    p.setBrush(QColor(0xE4, 0xE9, 0xE6));
    p.drawRoundedRect(QRectF(225, 260, 150, 30), 8, 8);
    p.setPen(QColor(0x1F, 0x2A, 0x24));
    QFont font = p.font();
    font.setPixelSize(24);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(20, 360, 560, 30), Qt::AlignCenter, QString::fromUtf8(step->title));
    font.setPixelSize(15);
    font.setBold(false);
    p.setFont(font);
    p.drawText(QRect(20, 8, 560, 28), Qt::AlignCenter, QString::fromUtf8(step->text));
    p.end();
    return png(image);
}

}  // namespace Pictures
