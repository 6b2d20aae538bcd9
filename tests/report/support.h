#pragma once
// Helpers shared by the report tests: the Qt application, small report builders and readers of
// generated pages.

#include "report/datasource.h"
#include "report/page.h"
#include "report/report.h"

#include <QString>
#include <memory>
#include <string>
#include <vector>

namespace reporttest {

// Checks that the process's QApplication exists (qtenvironment.cpp creates it; offscreen in tests).
void EnsureApp();

// A placed element flattened for assertions.
struct Placed {
    int page = 0; // 1-based
    std::string band;
    std::string name;
    double left = 0, top = 0, width = 0, height = 0;
    std::string text;
};

std::vector<Placed> Flatten(const report::Document& document);
// Texts of the placed elements, in placing order, across all pages.
std::vector<std::string> Texts(const report::Document& document);
// Placed elements with the given name.
std::vector<Placed> Named(const report::Document& document, const std::string& name);

// A label on `band` at the given place (millimetre report).
report::Label& AddLabel(report::Band& band, const std::string& name, const std::string& caption,
                        double left = 0, double top = 0, double width = 30, double height = 4);
report::DBText& AddField(report::Band& band, const std::string& name, const std::string& field,
                         double left = 0, double top = 0, double width = 30, double height = 4);

// Runs an external tool and returns its standard output; fails the test on a non-zero exit.
QString RunTool(const QString& program, const QStringList& arguments);
// Pages of a PDF file read by pdfinfo.
int PdfPageCount(const QString& file);
// The text of a PDF file read by pdftotext (layout kept).
QString PdfText(const QString& file);

} // namespace reporttest
