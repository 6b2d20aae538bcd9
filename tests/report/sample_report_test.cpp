// A report shaped like the library's price-table report: A4 landscape in inches, a logo, boxes
// on a grey fill, two group levels, a stretching memo, system variables and stock columns hidden
// at run time. It must give the same pages on screen, in a PDF file and in a printer file.

#include "print/hooks.h"
#include "report/devices.h"
#include "report/viewer.h"
#include "support.h"

#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace reporttest;
using rtl::Variant;

namespace {

// The layout figures below are written in millimetres, but the report is set to inches, so heights
// and bounds pass through here: In(25.4) is 1.
constexpr double In(double mm) {
    return mm / 25.4;
}

// Holds one report and its 108 rows. build() lays out the bands and fill() adds the data, while
// each test chooses the device or sets hideStock before it generates.
class SampleReport : public ::testing::Test {
protected:
    // The clock is fixed before any test generates pages, so the date in the page footer is a
    // known text, 17/05/2024 14:30.
    void SetUp() override {
        EnsureApp();
        ASSERT_TRUE(dir.isValid());
        rtl::SetClock([] { return rtl::EncodeDateTime(2024, 5, 17, 14, 30, 0); });
        build();
        fill();
    }
    // The replaced clock belongs to the whole process. Setting an empty function brings the real
    // one back, so later tests don't run at the fixed time.
    void TearDown() override { rtl::SetClock({}); }

    // Takes the place and size in millimetres and converts them, so callers must not apply In()
    // themselves. The returned reference is to the element held by the band.
    template <class T>
    T& add(report::Band& band, const char* name, double l, double t, double w, double h) {
        auto& element = band.Add<T>(name);
        element.SetBounds(In(l), In(t), In(w), In(h));
        return element;
    }

    void text(report::TextElement& e, double size = 8, bool bold = false,
              report::TextAlignment align = report::TextAlignment::Left) {
        e.SetFont({.Name = "Arial", .Size = size, .Bold = bold});
        e.SetAlignment(align);
    }

    void build() {
        // Paper size and margins are given in millimetres, without In(), unlike the band heights
        // below. The footer check in the last test relies on this: it works from 210.1 and 8.89
        // directly.
        rpt.PrinterSetup().PaperWidth = 297.1;
        rpt.PrinterSetup().PaperHeight = 210.1;
        rpt.PrinterSetup().MarginBottom = 8.89;
        // Must agree with In(): a height or bound passed below without the conversion would be
        // taken as inches, 25.4 times too large.
        rpt.SetUnitsOfMeasure(report::Units::Inches);
        rpt.SetDataPipeline(&data);

        auto& header = rpt.PageHeader();
        header.SetHeight(In(40.5));
        QImage logo(120, 40, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        add<report::Image>(header, "ppImage1", 1.1, 0, 47.9, 16.1).SetPicture(logo);
        rpt.Get<report::Image>("ppImage1").SetMaintainAspectRatio(false);
        auto& title = add<report::Label>(header, "ppLabel5", 190.2, 9.8, 88.6, 6.3);
        title.SetCaption("Relatório Múltiplas Tabelas Preço");
        text(title, 16, true, report::TextAlignment::Right);
        // Added before the label with the same bounds, so the box comes first in the band and the
        // code's text follows it.
        auto& grey = add<report::Shape>(header, "ppShape40", 268.0, 24.6, 15.9, 6.3);
        grey.SetBrushColor(QColor("#EEEEEE"));
        grey.SetBorder(false);
        auto& code = add<report::Label>(header, "ppLabel792", 268.0, 24.6, 15.9, 6.3);
        code.SetCaption("VEN119");
        text(code, 10, true, report::TextAlignment::Right);
        add<report::Line>(header, "ppLine1", 0, 31.2, 284.7, 1).SetWeight(0.75);
        add<report::Shape>(header, "ppShape3", 116.9, 31.2, 47.6, 5.0);
        auto& stock = add<report::Label>(header, "ppLabel9", 116.9, 31.2, 47.6, 5.0);
        stock.SetCaption("Estoque");
        text(stock, 8, true, report::TextAlignment::Center);
        auto& produto = add<report::Label>(header, "ppLabel3", 17.7, 36.5, 65.35, 3.5);
        produto.SetCaption("Produto");
        text(produto, 8, true);

        // Groups are added from the outside in: FAMILIA first, then GRUPO within it.
        auto& family = rpt.AddGroup("ppGroup1", "FAMILIA");
        family.Header().SetHeight(In(6));
        text(add<report::DBText>(family.Header(), "ppDBTextFamilia", 13.0, 1.6, 69.6, 3.5));
        rpt.Get<report::DBText>("ppDBTextFamilia").SetDataField("FAMILIA");
        family.Footer().SetHeight(In(0.5));
        add<report::Line>(family.Footer(), "ppLine20", 116.95, 0, 167.75, 0.5);
        auto& group = rpt.AddGroup("ppGroup2", "GRUPO");
        group.Header().SetHeight(In(5));
        text(add<report::DBText>(group.Header(), "ppDBTextGrupo", 107.4, 1.0, 79.6, 3.5));
        rpt.Get<report::DBText>("ppDBTextGrupo").SetDataField("GRUPO");

        auto& detail = rpt.Detail();
        detail.SetHeight(In(4.0));
        // Puts a database field on the detail band. All fields share a top of 0.3 mm and a height
        // of 3.5 mm, which fits the 4 mm band, so only the horizontal place, alignment and mask
        // differ.
        auto field = [&](const char* name, const char* fieldName, double left, double width,
                         report::TextAlignment align, const char* format = "") {
            auto& e = add<report::DBText>(detail, name, left, 0.3, width, 3.5);
            e.SetDataField(fieldName);
            e.SetDisplayFormat(format);
            text(e, 8, false, align);
        };
        field("ppDBText3", "CODIGO_PRODUTO", 1.3, 12.4, report::TextAlignment::Right);
        field("ppDBText4", "DESCRICAO_PRODUTO", 17.73, 65.35, report::TextAlignment::Left);
        // The part after the semicolon is the mask for negative values. A stock of 1350 prints as
        // 1.350,000.
        field("ppDBText6", "ESTOQUE_PESO", 134.7, 14.8, report::TextAlignment::Right,
              "#,0.000;-#,0.000");
        field("ppDBText9", "PRECO_TABELA_01", 167.5, 12.2, report::TextAlignment::Right,
              "#,0.0000;-#,0.0000");
        auto& rule = add<report::Line>(detail, "ppLine4", 116.9, 0, 1, 4.0);
        rule.SetOrientation(report::LineOrientation::Vertical);
        // The line is 4 mm high like the band. It has to grow with the band when the memo
        // stretches, or the column rule would stop after the first text line.
        rule.SetStretchWithParent(true);
        auto& memo = add<report::DBMemo>(detail, "ppDBMemo1", 190, 0.3, 80, 3.5);
        memo.SetDataField("OBSERVACAO");
        text(memo);

        auto& footer = rpt.PageFooter();
        footer.SetHeight(In(4.2));
        add<report::Line>(footer, "ppLine6", 0, 0, 284.4, 0.5);
        text(add<report::Label>(footer, "ppLabel28", 0.3, 0.5, 40, 3.5));
        rpt.Get<report::Label>("ppLabel28").SetCaption("BREVANTO Software");
        // No variable type is set here, unlike the page number below: the default gives the date
        // and time, shaped by the mask.
        auto& when = add<report::SystemVariable>(footer, "ppSystemVariable4", 239.7, 0.5, 28, 3.5);
        when.SetDisplayFormat("dd/mm/yyyy h:nn");
        text(when);
        auto& page = add<report::SystemVariable>(footer, "ppSystemVariable2", 274, 0.5, 10, 3.5);
        page.SetVarType(report::SystemVarType::PageNumber);
        text(page, 8, false, report::TextAlignment::Right);
        rpt.Summary().SetHeight(In(0.5));
        add<report::Line>(rpt.Summary(), "ppLine16", 0, 0, 284.4, 0.5);

        // The stock columns go away at print time; the description widens into their space.
        rpt.BeforePrint = [this] {
            // Elements are looked up by name and the result is used at once, so these names must
            // match the ones given in the layout above.
            for (const char* name : {"ppShape3", "ppLabel9", "ppDBText6", "ppLine4"}) {
                rpt.FindElement(name)->SetVisible(!hideStock);
            }
            // Both cases set a width, so a later run with the flag changed gets the normal layout
            // back. The values are inches: 2.5729 is the 65.35 mm of the layout, and 3.418 is
            // about 86.82 mm.
            for (const char* name : {"ppDBText4", "ppLabel3"}) {
                rpt.FindElement(name)->SetWidth(hideStock ? 3.418 : 2.5729);
            }
        };
    }

    // Adds 3 families of 3 groups of 12 products, numbered 1 to 108. Rows are added already in
    // family and group order, so each group is one unbroken run.
    void fill() {
        int code = 0;
        for (int f = 1; f <= 3; ++f) {
            for (int g = 1; g <= 3; ++g) {
                for (int i = 0; i < 12; ++i) {
                    ++code;
                    // Codes 1 to 36 fill the first family, so product 40 is the fourth row of
                    // GRUPO 2.1, with ordinary rows before and after it.
                    const bool long_note = code == 40;
                    std::string note = long_note ? "Observação longa\n\nsegunda parte" : "";
                    if (long_note) {
                        // With the three opening lines this makes a note of 63 lines, enough to
                        // run past the end of a page.
                        for (int k = 0; k < 60; ++k) {
                            note += "\nlinha " + std::to_string(k);
                        }
                    }
                    // The values must keep the order of the column names given to the data source.
                    // Stock is 12.5 and price 3.25 times the code, so product 108 has 1350 and
                    // 351. Every fifth price is null, and so is the note of every product but 40.
                    data.AddRow({"0" + std::to_string(f), "FAMILIA " + std::to_string(f),
                                 "GRUPO " + std::to_string(f) + "." + std::to_string(g), code,
                                 "PRODUTO " + std::to_string(code), 12.5 * code,
                                 code % 5 == 0 ? Variant() : Variant(3.25 * code),
                                 note.empty() ? Variant() : Variant(note)});
                }
            }
        }
    }

    QTemporaryDir dir;
    report::MemoryDataSource data{{"CODIGO_FAMILIA", "FAMILIA", "GRUPO", "CODIGO_PRODUTO",
                                   "DESCRICAO_PRODUTO", "ESTOQUE_PESO", "PRECO_TABELA_01",
                                   "OBSERVACAO"}};
    report::Report rpt{"ppRelatorio"};
    // Read by the BeforePrint handler at print time, so a test sets it after SetUp and before
    // generating.
    bool hideStock = false;
};

// The viewer's page count is the reference. The PDF file, the printer file and the viewer's own
// print must each give the same number.
TEST_F(SampleReport, ScreenPdfAndPrinterFileHaveTheSamePages) {
    report::Viewer viewer;
    viewer.resize(1000, 700);
    viewer.SetReport(&rpt);
    viewer.Generate();
    const int pages = viewer.PageCount();
    // Guards the comparisons below: equal counts would prove little if the report fitted on a page
    // or two.
    ASSERT_GE(pages, 4);

    rpt.SetDeviceType(report::dtPDFFile);
    rpt.SetTextFileName(dir.filePath("sample.pdf").toStdString());
    ASSERT_TRUE(rpt.Print());
    EXPECT_EQ(PdfPageCount(dir.filePath("sample.pdf")), pages);

    rpt.SetDeviceType(report::dtPrinter);
    {
        // Stands in for the print dialog and answers with a file as the port, so the printer's
        // output can be counted like the PDF. The inner block ends this replacement before the
        // next one is set up.
        const print::ScopedPrintDialog dialog([&](const print::PrintRequest&) {
            return std::optional(
                print::PrintTarget{.port = dir.filePath("printer.pdf").toStdString()});
        });
        ASSERT_TRUE(rpt.Print());
    }
    EXPECT_EQ(PdfPageCount(dir.filePath("printer.pdf")), pages);

    // The viewer prints the pages it holds through the same dialog.
    const print::ScopedPrintDialog dialog([&](const print::PrintRequest& request) {
        // These checks run inside the callback, when the viewer asks for a target. They show that
        // it offers its whole document and names itself as the dialog's parent.
        EXPECT_EQ(request.pageCount, pages);
        EXPECT_EQ(request.parent, &viewer);
        return std::optional(print::PrintTarget{.port = dir.filePath("viewer.pdf").toStdString()});
    });
    ASSERT_TRUE(viewer.Print());
    EXPECT_EQ(PdfPageCount(dir.filePath("viewer.pdf")), pages);

    // The texts come from all over the report. PRODUTO 108 with 1.350,000 (12.5 × 108) and
    // 351,0000 (3.25 × 108) is the last row, and linha 59 is the last line of the long note, so
    // nothing was cut off at the end.
    const QString text = PdfText(dir.filePath("sample.pdf"));
    for (const char* expected :
         {"Relatório Múltiplas Tabelas Preço", "VEN119", "Estoque", "FAMILIA 2", "GRUPO 3.2",
          "PRODUTO 108", "1.350,000", "351,0000", "BREVANTO Software", "17/05/2024 14:30",
          "Observação longa", "linha 59"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    }
}

TEST_F(SampleReport, HidingTheStockColumnsReachesEveryDevice) {
    hideStock = true;
    const auto document = rpt.Generate();
    // A hidden element is left out of the document altogether, not placed with an empty text.
    EXPECT_TRUE(Named(document, "ppDBText6").empty());
    EXPECT_TRUE(Named(document, "ppLabel9").empty());
    const auto desc = Named(document, "ppDBText4");
    ASSERT_FALSE(desc.empty());
    // The width was set as 3.418 inches, but the document's places are in millimetres: 3.418 ×
    // 25.4 = 86.817.
    EXPECT_NEAR(desc[0].width, 86.82, 0.01);

    report::WritePdf(document, dir.filePath("hidden.pdf"));
    const QString text = PdfText(dir.filePath("hidden.pdf"));
    EXPECT_FALSE(text.contains(QStringLiteral("Estoque")));
    EXPECT_FALSE(text.contains(QStringLiteral("1.350,000")));
    // Shows that text can be read from this file at all; without it the two absence checks above
    // would also pass on an empty PDF.
    EXPECT_TRUE(text.contains(QStringLiteral("PRODUTO 108")));
}

TEST_F(SampleReport, LongMemoCrossesThePageAndEveryPageHasHeaderAndFooter) {
    const auto document = rpt.Generate();
    const auto memo = Named(document, "ppDBMemo1");
    std::vector<Placed> parts;
    // The memo is also placed for rows whose note is null, with an empty text. Only the pieces of
    // the long note are kept.
    for (const auto& p : memo) {
        if (!p.text.empty()) {
            parts.push_back(p);
        }
    }
    ASSERT_GE(parts.size(), 2u);
    // The second piece must be on the very next page, with no page skipped between.
    EXPECT_EQ(parts[1].page, parts[0].page + 1);
    // Searching backwards from position 0 can match only at the start, so this is a starts-with
    // test. It also shows that the blank line within the note is kept.
    EXPECT_EQ(parts[0].text.rfind("Observação longa\n\nsegunda parte", 0), 0u);
    const auto titles = Named(document, "ppLabel5");
    const auto numbers = Named(document, "ppSystemVariable2");
    // One title and one page number for each page, the pages where the memo continues included.
    ASSERT_EQ(titles.size(), document.Pages.size());
    ASSERT_EQ(numbers.size(), document.Pages.size());
    EXPECT_EQ(numbers.back().text, std::to_string(document.Pages.size()));
    // Footer at the paper's bottom less the bottom margin and the footer's height.
    EXPECT_NEAR(Named(document, "ppLine6")[0].top, 210.1 - 8.89 - 4.2, 1e-6);
}

} // namespace
