#pragma once
// The JSON dump of a document's pages, entries in the order the kit sorts them:
// {"pages":[{"lines":72,"columns":170,"lpi":6,"cpi":20,
//   "entries":[{"line":7,"col":148,"text":"001234","attrs":8}]}]}
// Keys in that order, no blanks between tokens, texts in UTF-8 (malformed bytes become U+FFFD),
// and a line feed after the closing brace.

#include "textprint/pagemodel.h"

#include <string>

namespace textprint {

std::string DumpJson(const Document& doc);

// Writes DumpJson(doc) to path, replacing the file only once it is complete.
void WriteJsonDump(const Document& doc, const std::string& path);

} // namespace textprint
