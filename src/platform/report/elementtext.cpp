#include "report/elementtext.h"

#include "report/pdffonts.h"

#include <cmath>
#include <mutex>
#include <string>

namespace report {

namespace {

// Below a thousandth of a millimetre a text counts as fitting its box.
constexpr double kFitTolerance = 0.001;

// The measures the layout takes of `font`, shared by every device; they never change once
// taken, so they are read outside the lock.
const PdfFontMeasures& Measures(const QFont& font) {
    static std::mutex mutex;
    static PdfFontMeasuresCache cache;
    const std::lock_guard lock(mutex);
    return cache.Get(font);
}

double TextWidthMm(const QFont& font, QStringView text) {
    std::string encoded;
    AppendWinAnsi(encoded, text);
    return Measures(font).Width(encoded);
}

bool IsSingleLineText(ElementKind kind) {
    return kind == ElementKind::Label || kind == ElementKind::DBText ||
           kind == ElementKind::SystemVariable;
}

// Point sizes go to the PDF with two decimals; rounding down keeps the printed width inside.
double HundredthsBelow(double size) {
    return std::floor(size * 100.0) / 100.0;
}

} // namespace

bool IsText(ElementKind kind) {
    return IsSingleLineText(kind) || kind == ElementKind::Memo || kind == ElementKind::DBMemo;
}

bool ClipsToBox(TextAlignment alignment) {
    return alignment != TextAlignment::Right;
}

bool IsNumberText(QStringView text) {
    bool digit = false;
    for (const QChar c : text) {
        if (c.isDigit()) {
            digit = true;
        } else if (!c.isSpace() && QStringView(u".,-+%()").indexOf(c) < 0) {
            return false;
        }
    }
    return digit;
}

std::optional<PlacedElement> FitNumber(const PlacedElement& e) {
    if (!IsSingleLineText(e.Kind) || e.Alignment != TextAlignment::Right ||
        e.Font.pointSizeF() <= 0.0 || !IsNumberText(e.Text)) {
        return std::nullopt;
    }
    const double box = e.Rect.width();
    const double width = TextWidthMm(e.Font, e.Text);
    if (width <= box + kFitTolerance) {
        return std::nullopt;
    }
    PlacedElement fitted = e;
    const double size = e.Font.pointSizeF();
    double shrunk = HundredthsBelow(size * box / width);
    if (shrunk >= size * kMinimumNumberScale) {
        fitted.Font.setPointSizeF(shrunk);
        // Advances do not scale exactly with the size at every size; step down until it fits.
        while (TextWidthMm(fitted.Font, e.Text) > box + kFitTolerance &&
               shrunk > size * kMinimumNumberScale) {
            shrunk -= 0.01;
            fitted.Font.setPointSizeF(shrunk);
        }
        // The smaller figures stay on the line's baseline.
        fitted.Rect.setTop(e.Rect.top() + Measures(e.Font).Ascent - Measures(fitted.Font).Ascent);
        return fitted;
    }
    const double hash = TextWidthMm(e.Font, u"#");
    const auto count = hash > 0.0 ? static_cast<qsizetype>(std::floor(box / hash)) : 0;
    fitted.Text = QString(count, QLatin1Char('#'));
    return fitted;
}

} // namespace report
