// The PDF of a document, read back with the poppler tools.
#include "textprint/errors.h"
#include "textprint/pdfexport.h"

#include "childprocess.h"
#include "testsupport.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace textprint {
namespace {

using testing::MakePage;

QString run(const QString& program, const QStringList& args) {
    std::vector<std::string> arguments;
    for (const QString& a : args) {
        arguments.push_back(a.toStdString());
    }
    const testsupport::ChildResult result =
        testsupport::RunProgram(program.toStdString(), arguments);
    if (result.exitCode != 0) {
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromStdString(result.err));
    }
    return QString::fromStdString(result.out);
}

// "Page    N size: W x H pts" of every page, as "WxH".
QStringList pageSizes(const QString& pdf) {
    const QString info = run("pdfinfo", {"-f", "1", "-l", "99", pdf});
    QStringList sizes;
    const QRegularExpression size(R"(Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts)");
    for (auto it = size.globalMatch(info); it.hasNext();) {
        const auto m = it.next();
        sizes << m.captured(1) + "x" + m.captured(2);
    }
    return sizes;
}

class PdfExport : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
    QTemporaryDir dir_;
};

TEST_F(PdfExport, OnePdfPagePerPageAtItsPaperSizeWithItsText) {
    const Document doc{{
        MakePage(72, 170, 6, 20, {{7, 148, "001234", Atributo::Expandido}, {6, 5, "MORVELO", 0}}),
        MakePage(72, 170, 6, 20, {{7, 148, "001235", Atributo::Expandido}}),
        MakePage(96, 175, 8, 20, {{5, 148, "001236", Atributo::Expandido}}),
    }};
    const QString pdf = path("notas.pdf");
    WritePdf(doc, pdf.toStdString(), "Notas");

    // 170 columns at 20 cpi are 8.5 in; 72 lines at 6 lpi and 96 at 8 lpi are 12 in.
    EXPECT_EQ(pageSizes(pdf), (QStringList{"612x864", "612x864", "630x864"}));
    const QString text = run("pdftotext", {"-layout", pdf, "-"});
    const QStringList pages = text.split('\f');
    ASSERT_GE(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains("MORVELO")) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains("001234")) << pages[0].toStdString();
    EXPECT_TRUE(pages[1].contains("001235"));
    EXPECT_TRUE(pages[2].contains("001236"));
}

TEST_F(PdfExport, TextBelowThePageEndGrowsThatPage) {
    const Document doc{{MakePage(66, 80, 6, 10, {{70, 1, "BELOW", 0}})}};
    const QString pdf = path("long.pdf");
    WritePdf(doc, pdf.toStdString());
    EXPECT_EQ(pageSizes(pdf), QStringList{"576x840"}); // 8 in by 70 lines
    EXPECT_TRUE(run("pdftotext", {pdf, "-"}).contains("BELOW"));
}

// PDF readers refuse a file without pages, and a blank page would not match the empty stream
// and dump of the same run: no PDF is written, an earlier one is removed, and the error says so.
TEST_F(PdfExport, EmptyDocumentHasNoPdfAndSaysWhy) {
    const QString pdf = path("empty.pdf");
    WritePdf(Document{{MakePage(66, 80, 6, 10, {{1, 1, "EARLIER", 0}})}}, pdf.toStdString());
    try {
        WritePdf(Document{}, pdf.toStdString(), "Notas");
        FAIL() << "no error";
    } catch (const EPrintError& e) {
        EXPECT_NE(std::string(e.what()).find("não tem páginas"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(pdf.toStdString()), std::string::npos) << e.what();
    }
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace
} // namespace textprint
