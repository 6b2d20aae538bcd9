/*
 * Turns a page's entries into painter calls on a grid measured in points. PageSizePoints and
 * PaintPage share the same two conversions, so the paper and the texts on it keep one scale.
 * PaintPage takes the entries in order; each gets its own font, measured on the painter's device
 * and then stretched sideways to the pitch its attributes ask for.
 */
#include "textprint/pagepainter.h"

#include "textprint/codepage.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

namespace textprint {

namespace {

constexpr double kPointsPerInch = 72.0;
// Glyph height against the line pitch, and the baseline's place in the line.
constexpr double kFontToLine = 0.8;
constexpr double kBaseline = 0.78;

double lineHeight(const Page& page) {
    return kPointsPerInch / page.lpi;
}

// Widths come in 1/120 inch: 12 units are 7.2 points.
double width120(int units) {
    return units * kPointsPerInch / 120.0;
}

// The face for an entry, sized so that its pixel size in the painter's coordinates is
// kFontToLine of the line height whatever the device's resolution.
QFont fontFor(const Page& page, unsigned attrs, const QPaintDevice* device) {
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setHintingPreference(QFont::PreferNoHinting);
    const double dpi = device != nullptr && device->logicalDpiY() > 0 ? device->logicalDpiY() : 72;
    // At 6 lines per inch a line is 12 points and the font 9.6; at 1200 dpi this asks for 0.576
    // points, which is 9.6 pixels there, and the caller's scale enlarges it.
    font.setPointSizeF(lineHeight(page) * kFontToLine * kPointsPerInch / dpi);
    font.setBold((attrs & Atributo::Negrito) != 0);
    font.setItalic((attrs & Atributo::Italico) != 0);
    font.setUnderline((attrs & Atributo::Sublinhado) != 0);
    return font;
}

void paintEntry(QPainter& painter, const Page& page, const Entry& entry) {
    const std::u32string chars = PrintedCharacters(entry.text);
    const QString text = QString::fromUcs4(chars.data(), static_cast<qsizetype>(chars.size()));
    const QFont font = fontFor(page, entry.attrs, painter.device());
    const double advance = QFontMetricsF(font, painter.device()).horizontalAdvance(QChar('M'));
    // The advance is a divisor below, so a font without width draws nothing.
    if (advance <= 0) {
        return;
    }
    // Columns count from 1 at the page's default pitch, so an entry of another pitch still starts
    // on the common grid.
    const double x = (entry.col - 1) * width120(CharWidth120(0, page.cpi));
    const double y = (entry.line - 1 + kBaseline) * lineHeight(page);
    painter.save();
    painter.setFont(font);
    painter.translate(x, y);
    // Scaling comes after the move, so it stretches the glyphs but not x.
    painter.scale(width120(CharWidth120(entry.attrs, page.cpi)) / advance, 1.0);
    painter.drawText(QPointF(0, 0), text);
    painter.restore();
}

} // namespace

QSizeF PageSizePoints(const Page& page) {
    return {page.columns * width120(CharWidth120(0, page.cpi)), page.lastLine() * lineHeight(page)};
}

void PaintPage(QPainter& painter, const Page& page) {
    painter.save();
    painter.setPen(Qt::black);
    for (const Entry& entry : page.entries) {
        paintEntry(painter, page, entry);
    }
    painter.restore();
}

} // namespace textprint
