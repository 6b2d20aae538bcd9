#pragma once
// The pages of a document as a PDF file, drawn as the preview draws them, one PDF page per page at
// the page's paper size. A document without pages has no PDF: an earlier file at the
// path is removed and EPrintError says why.
// Needs a running QGuiApplication (or QApplication).

#include "textprint/pagemodel.h"

#include <string>

namespace textprint {

// Raises EPrintError when the file cannot be written.
void WritePdf(const Document& doc, const std::string& path, const std::string& title = {});

} // namespace textprint
