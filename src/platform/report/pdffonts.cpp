/*
 * Maps report fonts to twelve printable faces, texts to WinAnsi bytes, and fonts to measures in
 * millimetres. A face index is the family's base plus the style, and the name, family and style
 * functions take it apart again. Measure fills one advance per byte, so the width of an encoded
 * line is a plain sum. PdfFontMeasuresCache keeps these measures, so a font is measured once per
 * cache.
 */
#include "report/pdffonts.h"

#include "report/textmeasure.h"

#include <QFontMetricsF>

#include <algorithm>

namespace report {

namespace {

// Each value is the index of the family's plain face in kFaceNames, so adding the style gives the
// face.
enum Family { kSans = 0, kSerif = 4, kMono = 8 };

struct FamilyOf {
    const char* name; // lower case
    Family family;
};

// Families that do not print in Liberation Sans; every other family does.
constexpr std::array kFamilies{
    FamilyOf{"liberation serif", kSerif},
    FamilyOf{"times new roman", kSerif},
    FamilyOf{"times", kSerif},
    FamilyOf{"times-roman", kSerif},
    FamilyOf{"liberation mono", kMono},
    FamilyOf{"courier new", kMono},
    FamilyOf{"courier", kMono},
};

// By family, then plain, bold, italic, bold italic.
constexpr std::array<const char*, kFontFaceCount> kFaceNames{
    "LiberationSans",         "LiberationSans-Bold",
    "LiberationSans-Italic",  "LiberationSans-BoldItalic",
    "LiberationSerif",        "LiberationSerif-Bold",
    "LiberationSerif-Italic", "LiberationSerif-BoldItalic",
    "LiberationMono",         "LiberationMono-Bold",
    "LiberationMono-Italic",  "LiberationMono-BoldItalic",
};
// In the order of the family values divided by four.
constexpr std::array<const char*, 3> kFaceFamilies{"Liberation Sans", "Liberation Serif",
                                                   "Liberation Mono"};

// The characters of WinAnsi's 0x80-0x9F; 0 where the code is unused.
constexpr std::array<char16_t, 32> kWinAnsiHigh{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char WinAnsiByte(char16_t c) {
    if (c == u'\n' || c == u'\r' || c == u'\t') {
        return ' ';
    }
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<char>(c);
    }
    // The position in the table gives the byte: the en dash U+2013 is entry 22, so it becomes 0x80
    // + 22 = 0x96.
    const auto found = std::find(kWinAnsiHigh.begin(), kWinAnsiHigh.end(), c);
    if (c != 0 && found != kWinAnsiHigh.end()) {
        return static_cast<char>(0x80 + (found - kWinAnsiHigh.begin()));
    }
    return '?';
}

std::shared_ptr<const PdfFontMeasures> Measure(const QFont& font) {
    auto measures = std::make_shared<PdfFontMeasures>();
    const QFontMetricsF metrics = ReferenceMetrics(font);
    measures->FontIndex = FontFaceIndex(font);
    measures->Ascent = metrics.ascent() * kMmPerReferencePixel;
    measures->Descent = metrics.descent() * kMmPerReferencePixel;
    measures->UnderlinePosition = metrics.underlinePos() * kMmPerReferencePixel;
    measures->UnderlineWidth = metrics.lineWidth() * kMmPerReferencePixel;
    for (int byte = 0; byte < 256; ++byte) {
        const char16_t c = WinAnsiChar(byte);
        // Each character is measured alone, so kerning between neighbours plays no part in a
        // width. Bytes without a character take no room.
        measures->Advance[static_cast<std::size_t>(byte)] =
            c == 0 ? 0.0 : metrics.horizontalAdvance(QChar(c)) * kMmPerReferencePixel;
    }
    return measures;
}

} // namespace

char16_t WinAnsiChar(int byte) {
    if (byte >= 0x80 && byte < 0xA0) {
        return kWinAnsiHigh[static_cast<std::size_t>(byte - 0x80)];
    }
    // Outside 0x80-0x9F a printable byte equals its Unicode code, as in Latin-1.
    return byte < 0x20 || byte == 0x7F ? char16_t{0} : static_cast<char16_t>(byte);
}

int FontFaceIndex(const QFont& font) {
    const QString family = font.family().toLower();
    Family base = kSans;
    for (const FamilyOf& f : kFamilies) {
        if (family == QLatin1String(f.name)) {
            base = f.family;
            break;
        }
    }
    // Bold adds 1 and italic 2: Courier New in bold italic gives 8 + 1 + 2 = 11. The family must
    // match a listed name exactly, apart from case.
    return base + (font.bold() ? 1 : 0) + (font.italic() ? 2 : 0);
}

const char* FontFaceName(int index) {
    return kFaceNames.at(static_cast<std::size_t>(index));
}

const char* FontFaceFamily(int index) {
    return kFaceFamilies.at(static_cast<std::size_t>(index / 4));
}

bool FontFaceBold(int index) {
    // Within a group of four, odd places are bold and the upper two are italic; index 7 leaves 3,
    // which is both.
    return (index % 4) % 2 == 1;
}

bool FontFaceItalic(int index) {
    return (index % 4) >= 2;
}

void AppendWinAnsi(std::string& out, QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i; // one character outside the encoding, one '?'
        }
        // For a pair this passes the high surrogate, which is not in the table and so gives the
        // '?'. A lone surrogate ends the same way.
        out += WinAnsiByte(c.unicode());
    }
}

double PdfFontMeasures::Width(std::string_view encoded) const {
    // Only the local view is shortened, not the caller's text. Leading and inner blanks still
    // count, and a text of blanks alone has width 0.
    while (!encoded.empty() && encoded.back() == ' ') {
        encoded.remove_suffix(1);
    }
    double width = 0.0;
    for (const char c : encoded) {
        width += Advance[static_cast<unsigned char>(c)];
    }
    return width;
}

const PdfFontMeasures& PdfFontMeasuresCache::Get(const QFont& font) {
    // Neighbouring texts often share a font, and this comparison spares them building the key.
    if (last_ != nullptr && font == lastFont_) {
        return *last_;
    }
    auto& entry = fonts_[font.key()];
    if (!entry) {
        entry = Measure(font);
    }
    lastFont_ = font;
    // The measures live on the heap and entries are never removed, so this pointer and the
    // returned reference stay valid while the cache exists, even when the hash grows.
    last_ = entry.get();
    return *last_;
}

} // namespace report
