/*
 * Paints the two pictures into new pixmaps of the requested size. Background mixes fixed
 * coordinates, such as the 148 pixel band and the rule at 163.5, with ones taken from the size, so
 * a much smaller card would lose parts of the drawing; Icon scales its shapes with the size but
 * keeps margins and stroke widths fixed.
 */
#include "errorartwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace errorart {

QPixmap Background(QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF all(0, 0, size.width(), size.height());

    // Left band: navy fading to a lighter blue, with the system's initial as a watermark.
    const QRectF band(0, 0, 148, size.height());
    QLinearGradient shade(band.topLeft(), band.bottomRight());
    shade.setColorAt(0.0, QColor(0, 0, 128));
    shade.setColorAt(1.0, QColor(40, 90, 170));
    p.fillRect(band, shade);
    p.setPen(QColor(255, 255, 255, 40));
    QFont mark(QStringLiteral("Liberation Sans"), 110, QFont::Bold);
    p.setFont(mark);
    // Lengthening the rectangle by 20 at the bottom moves the centred letter down by 10.
    p.drawText(band.adjusted(0, 0, 0, 20), Qt::AlignCenter, QStringLiteral("Q"));
    p.setPen(QColor(255, 255, 255, 220));
    QFont name(QStringLiteral("Liberation Sans"), 11, QFont::Bold);
    p.setFont(name);
    p.drawText(QRectF(0, size.height() - 34, band.width(), 24), Qt::AlignCenter,
               QStringLiteral("Qorda"));

    // Rule under the message area and a frame around the card.
    p.setPen(QPen(QColor(190, 200, 220), 1));
    p.drawLine(QPointF(159, 163.5), QPointF(size.width() - 15, 163.5));
    p.setPen(QPen(QColor(0, 0, 128), 2));
    p.setBrush(Qt::NoBrush);
    // The pen is 2 wide and centred on the path, so the inset of 1 keeps the whole stroke inside
    // the pixmap.
    p.drawRect(all.adjusted(1, 1, -1, -1));
    return pixmap;
}

QPixmap Icon(QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width();
    const double h = size.height();
    QPainterPath triangle;
    triangle.moveTo(w / 2, 3);
    triangle.lineTo(w - 3, h - 6);
    triangle.lineTo(3, h - 6);
    triangle.closeSubpath();
    QLinearGradient fill(0, 0, 0, h);
    fill.setColorAt(0.0, QColor(255, 220, 80));
    fill.setColorAt(1.0, QColor(240, 160, 20));
    p.setBrush(fill);
    p.setPen(QPen(QColor(150, 90, 0), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(triangle);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 128));
    // The exclamation mark: at a height of 50 the bar runs from 16 to 32 and the dot is centred at
    // 38.
    p.drawRoundedRect(QRectF(w / 2 - 3, h * 0.32, 6, h * 0.32), 3, 3);
    p.drawEllipse(QPointF(w / 2, h * 0.76), 3.5, 3.5);
    return pixmap;
}

} // namespace errorart
