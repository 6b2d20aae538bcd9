#pragma once
// The glyphs of the toolbar buttons, drawn by code (one small picture per kind of button).

#include <QIcon>
#include <QString>

namespace forms {

// The glyph of a toolbar button by its name ("B_Sair", "B_Localiza", "b_imprime", ...); an empty
// icon for a name without a glyph.
QIcon ToolGlyph(const QString& buttonName);

} // namespace forms
