#pragma once
// The JSON dump of a document's pages, entries in the order the kit sorts them:
// {"pages":[{"lines":72,"columns":170,"lpi":6,"cpi":20,
//   "entries":[{"line":7,"col":148,"text":"001234","attrs":8}]}]}
// Keys in that order, no blanks between tokens, texts in UTF-8 (malformed bytes become U+FFFD),
// and a line feed after the closing brace.

#include "textprint/pagemodel.h"

#include <memory>
#include <string>

namespace textprint {

std::string DumpJson(const Document& doc);

// The dump of a document written as its pages come (each page once it is finished and sorted):
// the file is written beside the path as it grows and takes the path only on Finish; dropped
// before, it leaves whatever was at the path. Each step raises EPrintError naming the path.
class JsonDumpWriter {
public:
    explicit JsonDumpWriter(const std::string& path);
    JsonDumpWriter(const JsonDumpWriter&) = delete;
    JsonDumpWriter& operator=(const JsonDumpWriter&) = delete;
    ~JsonDumpWriter();

    void AddPage(const Page& page);
    void Finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Writes DumpJson(doc) to path, replacing the file only once it is complete.
void WriteJsonDump(const Document& doc, const std::string& path);

} // namespace textprint
