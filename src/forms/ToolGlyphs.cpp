/*
 * Paints the toolbar pictures with QPainter instead of loading image files. ToolGlyph chooses a
 * drawing function by button name, gives it a painter on a transparent pixmap and wraps the
 * finished pixmap in an icon. The drawing functions share no state: each sets the pens and fills
 * it uses, and later shapes cover earlier ones.
 */
#include "forms/ToolGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace forms {

namespace {

// The drawing functions use literal coordinates laid out for this square, so a new value here
// would not scale the pictures.
constexpr int kSize = 16;

void DrawExit(QPainter& p) {
    p.setPen(QPen(QColor(0, 0, 128), 1.5));
    p.setBrush(QColor(210, 180, 120));
    p.drawRect(QRectF(2.5, 1.5, 8, 13));
    p.setPen(QPen(QColor(180, 0, 0), 2));
    p.drawLine(QPointF(7, 8), QPointF(14.5, 8));
    p.drawLine(QPointF(12, 5.5), QPointF(14.5, 8));
    p.drawLine(QPointF(12, 10.5), QPointF(14.5, 8));
}

void DrawFind(QPainter& p) {
    p.setPen(QPen(QColor(0, 0, 128), 2));
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(QRectF(2, 2, 8, 8));
    p.setPen(QPen(QColor(90, 60, 30), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
}

void DrawDetail(QPainter& p) {
    p.setPen(QPen(QColor(0, 0, 128), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 1.5, 11, 13));
    // Gives three text lines, at y 4.5, 7.5 and 10.5; the next step, 13, is past the limit.
    for (int y = 4; y <= 12; y += 3)
        p.drawLine(QPointF(4.5, y + 0.5), QPointF(11.5, y + 0.5));
}

void DrawPrint(QPainter& p) {
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 1.5, 7, 6));
    p.setBrush(QColor(160, 160, 170));
    // Drawn after the sheet, so the body hides its lower edge: the sheet ends at 7.5 and the body
    // starts at 6.5.
    p.drawRect(QRectF(1.5, 6.5, 13, 6));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 10.5, 7, 4));
    p.fillRect(QRectF(12, 8, 1.5, 1.5), QColor(0, 160, 0));
}

void DrawChart(QPainter& p) {
    p.setPen(Qt::NoPen);
    // The three bars stand on one base line at y 15: 9 + 6, 4 + 11 and 7 + 8.
    p.fillRect(QRectF(2, 9, 3, 6), QColor(0, 0, 160));
    p.fillRect(QRectF(6.5, 4, 3, 11), QColor(200, 40, 40));
    p.fillRect(QRectF(11, 7, 3, 8), QColor(0, 150, 60));
}

} // namespace

QIcon ToolGlyph(const QString& buttonName) {
    const QString name = buttonName.toLower();
    void (*draw)(QPainter&) = nullptr;
    if (name == QLatin1String("b_sair"))
        draw = DrawExit;
    else if (name == QLatin1String("b_localiza"))
        draw = DrawFind;
    else if (name == QLatin1String("b_detalhe"))
        draw = DrawDetail;
    else if (name == QLatin1String("b_imprime"))
        draw = DrawPrint;
    else if (name == QLatin1String("b_grafico"))
        draw = DrawChart;
    if (draw == nullptr)
        return {};
    QPixmap pixmap(kSize, kSize);
    // A new pixmap has undefined content, so it is cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    painter.end();
    return QIcon(pixmap);
}

} // namespace forms
