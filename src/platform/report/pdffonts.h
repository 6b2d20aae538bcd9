#pragma once
// Texts of the PDF files: the standard PDF fonts that stand for the report's fonts (the free
// fonts the reports use are metric-compatible with them, so positions measured on the free fonts
// hold), the WinAnsi encoding of texts, and the measures that place a line in its box.

#include <QFont>
#include <QHash>
#include <QString>

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace report {

// Helvetica, Times and Courier, each plain, bold, italic and bold italic.
inline constexpr int kStandardFontCount = 12;

// Which standard font prints `font` (an index below kStandardFontCount).
int StandardFontIndex(const QFont& font);
// The font's PDF name, e.g. "Helvetica-BoldOblique".
const char* StandardFontName(int index);

// Appends `text` in WinAnsi: Latin-1, plus the typographic signs of 0x80-0x9F (euro, dashes,
// curly quotes, bullet, ellipsis, ...). Line breaks and tabs become blanks; other characters
// become '?'.
void AppendWinAnsi(std::string& out, QStringView text);

// How a font prints, in millimetres at its point size.
struct PdfFontMeasures {
    int FontIndex = 0;
    double Ascent = 0.0;
    double Descent = 0.0;
    double UnderlinePosition = 0.0; // below the baseline
    double UnderlineWidth = 0.0;
    std::array<double, 256> Advance{}; // by WinAnsi byte

    // Width of WinAnsi-encoded text, trailing blanks left out (they print nothing).
    double Width(std::string_view encoded) const;
};

// The measures of each font met, taken once from the font as the layout measures it.
class PdfFontMeasuresCache {
public:
    const PdfFontMeasures& Get(const QFont& font);

private:
    QHash<QString, std::shared_ptr<const PdfFontMeasures>> fonts_;
    QFont lastFont_;
    const PdfFontMeasures* last_ = nullptr;
};

} // namespace report
