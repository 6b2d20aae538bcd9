/*
 * Turns the kit's font descriptions into Qt fonts. MakeQFont registers the family substitutions
 * before it builds a font, so callers need no set-up call of their own.
 */
#include "report/fonts.h"

#include <array>
#include <mutex>

namespace report {

namespace {

struct Substitution {
    const char* family;
    const char* replacement;
};

constexpr std::array kSubstitutions{
    Substitution{"Arial", "Liberation Sans"},
    Substitution{"Helvetica", "Liberation Sans"},
    Substitution{"MS Sans Serif", "Liberation Sans"},
    Substitution{"Tahoma", "Liberation Sans"},
    Substitution{"Verdana", "Liberation Sans"},
    Substitution{"Times New Roman", "Liberation Serif"},
    Substitution{"Courier New", "Liberation Mono"},
};

} // namespace

void InstallFontSubstitutions() {
    static std::once_flag once;
    // Threads that arrive together wait here until the whole table is registered, so none goes on
    // with half of it.
    std::call_once(once, [] {
        for (const auto& s : kSubstitutions) {
            QFont::insertSubstitution(QString::fromLatin1(s.family),
                                      QString::fromLatin1(s.replacement));
        }
    });
}

QFont MakeQFont(const Font& font) {
    InstallFontSubstitutions();
    QFont qfont(QString::fromStdString(font.Name));
    qfont.setPointSizeF(font.Size);
    qfont.setBold(font.Bold);
    qfont.setItalic(font.Italic);
    qfont.setUnderline(font.Underline);
    // Exact outlines at every size: the layout is measured once and must hold on every device.
    qfont.setHintingPreference(QFont::PreferNoHinting);
    // Pair kerning would shift glyphs depending on their neighbours, and so change the text widths
    // that the layout relies on.
    qfont.setKerning(false);
    return qfont;
}

} // namespace report
