#pragma once
// The pages of a document as a PDF file, drawn as the preview draws them, one PDF page per page at
// the page's paper size. An empty document gives one blank page (a PDF cannot have none).
// Needs a running QGuiApplication (or QApplication).

#include "textprint/pagemodel.h"

#include <string>

namespace textprint {

// Raises EPrintError when the file cannot be written.
void WritePdf(const Document& doc, const std::string& path, const std::string& title = {});

} // namespace textprint
