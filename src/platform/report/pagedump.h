#pragma once
// The page dump: every element placed on every page, as JSON, for tests, support and the
// command line:
//   {"pages":[{"elements":[{"band":"detail","name":"ppDBText4","left":17.73,"top":41.2,
//     "width":65.35,"height":4.0,"text":"PICANHA BOVINA KG"}]}]}
// Positions in millimetres from the page's top-left corner, rounded to 0.01 mm.

#include "report/page.h"

#include <QByteArray>
#include <QString>

namespace report {

QByteArray PageDumpJson(const Document& document);

// Writes the dump to `fileName`; raises rtl::Exception when the file cannot be written.
void WritePageDump(const Document& document, const QString& fileName);

} // namespace report
