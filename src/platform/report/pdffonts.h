#pragma once
// Texts of the PDF files: which of the free font faces the layout measures with prints a report
// font, the WinAnsi encoding of texts, and the measures that place a line in its box.

#include <QFont>
#include <QHash>
#include <QString>

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace report {

// Liberation Sans, Serif and Mono, each plain, bold, italic and bold italic.
inline constexpr int kFontFaceCount = 12;

// Which face prints `font` (an index below kFontFaceCount).
int FontFaceIndex(const QFont& font);
// The face's PostScript name, e.g. "LiberationSans-BoldItalic".
const char* FontFaceName(int index);
// The face's family and style, as the font configuration knows them.
const char* FontFaceFamily(int index);
bool FontFaceBold(int index);
bool FontFaceItalic(int index);

// Appends `text` in WinAnsi: Latin-1, plus the typographic signs of 0x80-0x9F (euro, dashes,
// curly quotes, bullet, ellipsis, ...). Line breaks and tabs become blanks; other characters
// become '?'.
void AppendWinAnsi(std::string& out, QStringView text);
// The character a WinAnsi byte prints; 0 for bytes that print nothing.
char16_t WinAnsiChar(int byte);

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
