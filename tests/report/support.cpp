/*
 * Turns generated reports and PDF files into plain values that tests can compare. Document readers
 * go through Flatten, which walks pages and elements in order, and Texts and Named then pick from
 * its result. PDF readers go through RunTool, which starts pdfinfo or pdftotext and hands back
 * what it printed, so both tools must be installed where the tests run.
 */
#include "support.h"

#include "childprocess.h"

#include <QApplication>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace reporttest {

void EnsureApp() {
    // The test environment owns the application; a test without one is a set-up fault.
    ASSERT_NE(QApplication::instance(), nullptr);
}

// Copies each element's values, so the result stays usable after the document is gone. Pages count
// from 1, and a page without elements leaves a gap in the numbers.
std::vector<Placed> Flatten(const report::Document& document) {
    std::vector<Placed> all;
    int pageNo = 0;
    for (const auto& page : document.Pages) {
        ++pageNo;
        for (const auto& e : page.Elements) {
            all.push_back({pageNo, report::BandKindName(e.Band), e.Name.toStdString(),
                           e.Rect.left(), e.Rect.top(), e.Rect.width(), e.Rect.height(),
                           e.Text.toStdString()});
        }
    }
    return all;
}

std::vector<std::string> Texts(const report::Document& document) {
    std::vector<std::string> texts;
    for (const auto& p : Flatten(document)) {
        texts.push_back(p.text);
    }
    return texts;
}

// Matches keep their placing order, so index 0 is the earliest on the pages. The result is empty
// when the name was not placed; check that before indexing.
std::vector<Placed> Named(const report::Document& document, const std::string& name) {
    std::vector<Placed> found;
    for (const auto& p : Flatten(document)) {
        if (p.name == name) {
            found.push_back(p);
        }
    }
    return found;
}

report::Label& AddLabel(report::Band& band, const std::string& name, const std::string& caption,
                        double left, double top, double width, double height) {
    auto& label = band.Add<report::Label>(name);
    label.SetCaption(caption);
    label.SetBounds(left, top, width, height);
    return label;
}

report::DBText& AddField(report::Band& band, const std::string& name, const std::string& field,
                         double left, double top, double width, double height) {
    auto& text = band.Add<report::DBText>(name);
    text.SetDataField(field);
    text.SetBounds(left, top, width, height);
    return text;
}

// A failed run marks the test as failed but does not stop it, and the output so far is still
// returned.
QString RunTool(const QString& program, const QStringList& arguments) {
    std::vector<std::string> args;
    for (const QString& a : arguments) {
        args.push_back(a.toStdString());
    }
    const testsupport::ChildResult run = testsupport::RunProgram(program.toStdString(), args);
    EXPECT_EQ(run.exitCode, 0) << program.toStdString() << ": " << run.err;
    return QString::fromStdString(run.out);
}

int PdfPageCount(const QString& file) {
    const QString info = RunTool(QStringLiteral("pdfinfo"), {file});
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    // Without a page line the result is -1, which can't equal a real count, so the caller's
    // comparison fails too.
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString PdfText(const QString& file) {
    // The last argument sends the text to standard output, where RunTool collects it, instead of
    // to a file.
    return RunTool(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), file, QStringLiteral("-")});
}

} // namespace reporttest
