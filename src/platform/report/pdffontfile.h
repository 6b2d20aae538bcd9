#pragma once
// The faces a report PDF embeds: each face the pages use goes into the file cut down to the
// characters they print (a subset made by HarfBuzz), with the widths, the descriptor and a
// ToUnicode map, so the file looks the same on every machine and its text can still be searched
// and copied.

#include <QString>

#include <bitset>

namespace report {

class PdfWriter;

// The WinAnsi bytes a file prints in one face.
using UsedBytes = std::bitset<256>;

// The installed file of face `index` (see FontFaceIndex); raises rtl::Exception when the face is
// not installed.
QString FontFaceFile(int index);

// Writes the font dictionary `object` of face `index` and the objects it refers to, embedding the
// glyphs of the bytes in `used`.
void WriteEmbeddedFont(PdfWriter& writer, int object, int index, const UsedBytes& used);

} // namespace report
