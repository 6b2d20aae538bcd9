/*
 * Paints a small logo in memory and returns it encoded as PNG. Emblem supplies the outline for the
 * left 80 by 80 square; DrawLogo fills it, then adds a centre dot and the bars to its right.
 */
#include "logo.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace qordadb::demo {

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 80;

// Coordinates are absolute pixels around the centre (40, 40). A kind without a case of its own, 0
// included, gives the circle.
QPainterPath Emblem(int kind) {
    QPainterPath path;
    const QPointF c(40, 40);
    switch (kind) {
    case 1:
        path.addPolygon(QPolygonF({{40, 6}, {74, 40}, {40, 74}, {6, 40}, {40, 6}}));
        break;
    case 2:
        path.moveTo(10, 8);
        path.lineTo(70, 8);
        path.lineTo(70, 40);
        path.quadTo(70, 66, 40, 76);
        path.quadTo(10, 66, 10, 40);
        path.closeSubpath();
        break;
    case 3:
        path.moveTo(40, 4);
        path.cubicTo(60, 30, 70, 44, 70, 52);
        path.cubicTo(70, 68, 56, 76, 40, 76);
        path.cubicTo(24, 76, 10, 68, 10, 52);
        path.cubicTo(10, 44, 20, 30, 40, 4);
        break;
    case 4: {
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            // Even points lie on the outer radius, odd ones on the inner, which makes five tips.
            const double r = (i % 2 == 0) ? 36.0 : 15.0;
            // Starts straight up, since y grows downwards, and turns 36 degrees a step: i = 0
            // gives (40, 4), i = 5 gives (40, 55).
            const double a = -M_PI / 2 + i * M_PI / 5;
            star << QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        }
        // Repeating the first point closes the outline.
        star << star.front();
        path.addPolygon(star);
        break;
    }
    default:
        path.addEllipse(c, 34, 34);
        break;
    }
    return path;
}

} // namespace

Bytes DrawLogo(const LogoStyle& style) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block destroys the painter, which ends the painting, before the image is
        // saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        // fromRgb ignores the alpha byte, so a plain 0xRRGGBB value comes out opaque.
        const QColor primary = QColor::fromRgb(style.primary);
        const QColor secondary = QColor::fromRgb(style.secondary);
        painter.setPen(Qt::NoPen);
        painter.setBrush(primary);
        painter.drawPath(Emblem(style.emblem));
        painter.setBrush(secondary);
        painter.drawEllipse(QPointF(40, 40), 10, 10);
        // Name bars standing in for the lettering, and an underline.
        painter.setBrush(primary);
        // The bars start at x = 88, clear of the emblem's square; the longest ends at 228, within
        // the width of 240.
        painter.drawRect(88, 22, 140, 14);
        painter.setBrush(secondary);
        painter.drawRect(88, 44, 96, 8);
        painter.drawRect(88, 62, 140, 3);
    }
    QByteArray png;
    // The buffer writes straight into png, which must outlive it.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return Bytes(png.begin(), png.end());
}

} // namespace qordadb::demo
