/*
 * Measures and wraps text in millimetres. Font metrics and line breaks are both taken against one
 * in-memory image of fixed resolution, so the layout does not depend on the screen or printer in
 * use, and pixel results are converted with a single factor.
 */
#include "report/textmeasure.h"

#include "report/units.h"

#include <QImage>
#include <QTextLayout>

namespace report {

namespace {

// A paint device at the reference resolution, to measure fonts against.
const QImage& ReferenceDevice() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        // An inch is 0.0254 m and adding 0.5 rounds to the nearest whole: 96 dpi would give 3780.
        const int dotsPerMeter = static_cast<int>(kReferenceDpi / 0.0254 + 0.5);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

constexpr double kMmPerRefPixel = kMmPerReferencePixel;

} // namespace

QFontMetricsF ReferenceMetrics(const QFont& font) {
    return QFontMetricsF(font, &ReferenceDevice());
}

double LineHeightMm(const QFont& font) {
    return ReferenceMetrics(font).lineSpacing() * kMmPerRefPixel;
}

QStringList WrapText(const QFont& font, const QString& text, double widthMm) {
    QString normalized = text;
    // Pairs are replaced before single carriage returns; the other way round, "\r\n" would turn
    // into two line breaks.
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const double widthPx = widthMm / kMmPerRefPixel;

    QStringList lines;
    const QStringList paragraphs = normalized.split(QLatin1Char('\n'));
    for (const QString& paragraph : paragraphs) {
        // A blank line in the text stays a blank line in the result, and empty text gives one
        // empty line.
        if (paragraph.isEmpty()) {
            lines.append(QString());
            continue;
        }
        QTextLayout layout(paragraph, font, &ReferenceDevice());
        QTextOption option;
        // Breaks between words where possible, and inside a word only when it is wider than the
        // line.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(widthPx);
            QString piece = paragraph.mid(line.textStart(), line.textLength());
            // Spaces at a break would otherwise count in the width and shift right-aligned or
            // centred lines.
            while (!piece.isEmpty() && piece.back().isSpace()) {
                piece.chop(1);
            }
            lines.append(piece);
        }
        layout.endLayout();
    }
    return lines;
}

} // namespace report
