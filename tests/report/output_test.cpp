// Output devices: PDF (read back with pdfinfo and pdftotext), printer through the print dialog,
// images and the viewer give the same pages; the page dump's JSON.

#include "print/errors.h"
#include "print/hooks.h"
#include "print/printerchoice.h"
#include "report/devices.h"
#include "report/pagedump.h"
#include "report/viewer.h"
#include "support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace reporttest;

namespace {

// Lays out one landscape A4 price list of 130 rows and sends it to a PDF file, a printer, the
// viewer, page images and a JSON dump, checking each result against the pages that Generate()
// returns. SetUp builds the report, and the tests then pick a device and call Print(), or pass the
// generated document to a writer directly. Where a print dialog would open, a scoped hook answers
// in its place, or a timer drives the real one. Printed output goes into files in a temporary
// directory, which are read back with the PDF helpers.
class Output : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt needs an application object before fonts, widgets or printers are used, so this comes
        // first.
        EnsureApp();
        ASSERT_TRUE(dir.isValid());
        rpt.PrinterSetup().SetA4(report::Orientation::Landscape);
        rpt.PageHeader().SetHeight(12);
        // The title's right edge is 150 + 120 = 270 mm from the left margin. The ink and page dump
        // tests depend on these bounds.
        auto& title = AddLabel(rpt.PageHeader(), "title", "Relatório Múltiplas Tabelas Preço", 150,
                               2, 120, 8);
        title.SetFont({.Name = "Arial", .Size = 16, .Bold = true});
        title.SetAlignment(report::TextAlignment::Right);
        rpt.Detail().SetHeight(4);
        AddField(rpt.Detail(), "code", "CODE", 1.3, 0.3, 12.4, 3.5)
            .SetAlignment(report::TextAlignment::Right);
        AddField(rpt.Detail(), "desc", "DESC", 17.7, 0.3, 65.4, 3.5);
        auto& price = AddField(rpt.Detail(), "price", "PRICE", 167.5, 0.3, 20, 3.5);
        price.SetDisplayFormat("#,0.0000;-#,0.0000");
        price.SetAlignment(report::TextAlignment::Right);
        rpt.PageFooter().SetHeight(5);
        auto& page = rpt.PageFooter().Add<report::SystemVariable>("page");
        page.SetVarType(report::SystemVarType::PageNumber);
        page.SetBounds(260, 0.5, 20, 4);
        // 130 rows of 4 mm make 520 mm, more than two pages 210 mm high can hold, so there are at
        // least three pages. Tests that print page 2 or pages 2 to 3 rely on that.
        for (int i = 1; i <= 130; ++i) {
            // Dividing by 4.0 keeps the fraction: row 130 costs 1000 + 32.5 = 1032.5, the value
            // the PDF test looks for as 1.032,5000.
            data.AddRow({i, "PRODUTO " + std::to_string(i), 1000.0 + i / 4.0});
        }
        rpt.SetDataPipeline(&data);
    }
    // The preview hook is set through a free function and outlives the test that set it. Clearing
    // it keeps a later test from calling a lambda whose captured locals are gone.
    void TearDown() override { report::SetPreviewHook({}); }

    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    // Declared before the report, which keeps a pointer to it, so the report is destroyed first.
    report::MemoryDataSource data{{"CODE", "DESC", "PRICE"}};
    report::Report rpt;
};

TEST_F(Output, PdfHoldsTheTextsOnTheSamePagesAsTheLayout) {
    const auto document = rpt.Generate();
    // ASSERT rather than EXPECT: with fewer pages the comparison of rows to pages below would
    // prove little.
    ASSERT_GT(document.Pages.size(), 2u);
    rpt.SetDeviceType(report::dtPDFFile);
    rpt.SetTextFileName(path("out.pdf").toStdString());
    EXPECT_TRUE(rpt.Print());
    EXPECT_EQ(PdfPageCount(path("out.pdf")), static_cast<int>(document.Pages.size()));

    const QString text = PdfText(path("out.pdf"));
    // pdftotext ends a page with a form feed, so the split leaves an empty piece after the last
    // one. Skipping empty parts makes the number of pieces equal the number of pages.
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), static_cast<int>(document.Pages.size()));
    EXPECT_TRUE(text.contains(QStringLiteral("Relatório Múltiplas Tabelas Preço")));
    EXPECT_TRUE(text.contains(QStringLiteral("1.032,5000")));
    // Each product is on the PDF page where the layout put it.
    for (const auto& p : Named(document, "desc")) {
        // Page numbers in the layout start at 1, list indexes at 0. The added space lets the
        // pattern's closing \s match a name at the very end of the page, and that \s keeps PRODUTO
        // 1 from being found inside PRODUTO 13.
        const QString page = pages[p.page - 1] + QLatin1Char(' ');
        EXPECT_TRUE(page.contains(QRegularExpression(
            QRegularExpression::escape(QString::fromStdString(p.text)) + QStringLiteral("\\s"))))
            << p.text << " on page " << p.page;
    }
}

TEST_F(Output, PdfWithoutFileNameIsAnError) {
    // The fixture sets no file name, so choosing the PDF device alone leaves Print() without a
    // destination.
    rpt.SetDeviceType(report::dtPDFFile);
    EXPECT_THROW(rpt.Print(), rtl::Exception);
}

TEST_F(Output, PrinterDialogCancelPrintsNothingAndAcceptPrintsAllPages) {
    rpt.SetDeviceType(report::dtPrinter);
    rpt.SetAllowPrintToFile(true);
    int dialogs = 0;
    {
        // An empty target stands for Cancel, which Print() reports as false. The inner block
        // removes this hook before the next one is installed.
        const print::ScopedPrintDialog cancel([&](const print::PrintRequest& request) {
            ++dialogs;
            EXPECT_TRUE(request.file);
            EXPECT_EQ(request.pageCount, 0) << "the pages are not laid out yet";
            return std::optional<print::PrintTarget>();
        });
        EXPECT_FALSE(rpt.Print());
        EXPECT_EQ(dialogs, 1);
    }

    const QString file = path("printer.pdf");
    {
        const print::ScopedPrintDialog toFile([&](const print::PrintRequest&) {
            ++dialogs;
            // A target with a port and no printer name sends the output to that file.
            return std::optional(print::PrintTarget{.port = file.toStdString()});
        });
        EXPECT_TRUE(rpt.Print());
        // The counter runs on from the cancelled print, so 2 means the second Print() asked
        // exactly once.
        EXPECT_EQ(dialogs, 2);
    }
    const auto pages = static_cast<int>(rpt.Generate().Pages.size());
    EXPECT_EQ(PdfPageCount(file), pages);
    EXPECT_TRUE(PdfText(file).contains(QStringLiteral("PRODUTO 130")));

    // A page range chosen in the dialog prints only those pages.
    const print::ScopedPrintDialog range([&](const print::PrintRequest&) {
        return std::optional(print::PrintTarget{
            .port = path("range.pdf").toStdString(), .fromPage = 2, .toPage = 2});
    });
    EXPECT_TRUE(rpt.Print());
    EXPECT_EQ(PdfPageCount(path("range.pdf")), 1);
    // The title sits in the page header, so it is found on page 2 as well and shows that the
    // single page is not blank.
    EXPECT_TRUE(PdfText(path("range.pdf")).contains(QStringLiteral("Relatório")));
}

// A data source whose rows run out in a failure, as a lost connection does half-way.
class FailingAfter : public report::MemoryDataSource {
public:
    FailingAfter(const report::MemoryDataSource& rows, std::size_t good)
        : report::MemoryDataSource(rows), good_(good) {}
    // Starting over also resets the count, so a second pass over the rows gets the full number of
    // good ones again.
    void First() override {
        read_ = 0;
        MemoryDataSource::First();
    }
    void Next() override {
        // First() already stands on row 1, so with good = 100 the first 99 calls move on to row
        // 100, and the 100th throws instead of reaching row 101.
        if (++read_ >= good_) {
            throw rtl::Exception("the connection was lost");
        }
        MemoryDataSource::Next();
    }

private:
    std::size_t good_;
    std::size_t read_ = 0;
};

TEST_F(Output, AReportFailingHalfWayIntoAFileLeavesTheOldFile) {
    const QString file = path("printer.pdf");
    {
        // The inner block closes the file, which flushes the old text to disk before the report
        // prints over it.
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the old file");
    }
    // Works on its own copy of the rows, so the fixture's data stays usable for the second print.
    // The report must be pointed back at that data before this local goes out of scope.
    FailingAfter failing(data, 100); // past the first pages
    rpt.SetDataPipeline(&failing);
    rpt.SetDeviceType(report::dtPrinter);
    rpt.SetAllowPrintToFile(true);
    const print::ScopedPrintDialog toFile([&](const print::PrintRequest&) {
        return std::optional(print::PrintTarget{.port = file.toStdString()});
    });
    EXPECT_THROW(rpt.Print(), rtl::Exception);
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("the old file"));
    // Listing the whole directory also catches a partly written file left under another name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"printer.pdf"})
        << "nothing is left beside it";

    // The same report without the failure replaces it whole.
    rpt.SetDataPipeline(&data);
    EXPECT_TRUE(rpt.Print());
    // The page count can be read only if the PDF has taken the place of the old text, which was no
    // PDF at all.
    EXPECT_EQ(PdfPageCount(file), static_cast<int>(rpt.Generate().Pages.size()));
}

// The queues of a small office, as a spooler reports them. No job reaches it: the tests below
// print into files.
class OfficeSpooler : public print::RawSpooler {
public:
    bool PrinterExists(const std::string& printer) override { return Queue(printer).has_value(); }
    std::string DefaultPrinter() override { return "escritorio"; }
    // Throwing turns a job sent to a queue by mistake into a test failure instead of a silent
    // success.
    int Submit(const std::string&, const std::string&, const std::string&) override {
        throw print::EPrintError("no job was expected");
    }
    std::vector<print::PrinterQueue> Printers() override {
        return {{.name = "escritorio", .isDefault = true}, {.name = "laser"}};
    }
    std::optional<print::PrinterQueue> Queue(const std::string& printer) override {
        // Printers() builds a new vector on each call. The loop keeps it alive while it runs, and
        // the match is copied into the result, so nothing refers to the vector afterwards.
        for (print::PrinterQueue& queue : Printers()) {
            if (queue.name == printer) {
                return queue;
            }
        }
        return std::nullopt;
    }
};

// Runs `answer` on the print dialog once it is up, while the report waits in it.
void AnswerDialog(const std::function<void(print::PrinterChoiceDialog&)>& answer) {
    // Call this before Print(), which blocks while the dialog is open. The zero timer fires once
    // an event loop runs, and that is the dialog's own loop. The callback is captured by value
    // because this function has returned by then.
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<print::PrinterChoiceDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "no print dialog";
        answer(*dialog);
    });
}

// Looks a widget up by its object name. A missing one is recorded as a failure and returned as
// null; ASSERT_NE can't be used here because it needs a function returning void.
template <typename T> T* Child(QWidget& dialog, const char* name) {
    T* child = dialog.findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// The report asks where to print in the print module's dialog, the one the text kit asks in.
TEST_F(Output, ThePrintDialogOffersTheReportsPrinterAFileAndAPageRange) {
    const print::ScopedSpooler spooler(std::make_shared<OfficeSpooler>());
    // Installs the real dialog function, so the widgets under test are the ones a user gets,
    // filled from the spooler above.
    const print::ScopedPrintDialog production(print::AskWhereToPrint);
    rpt.SetDeviceType(report::dtPrinter);
    // The spooler's default is the other queue, so finding this one selected proves that the
    // report's own printer name was used.
    rpt.SetPrinterName("laser");
    rpt.SetAllowPrintToFile(true);
    const std::string file = path("chosen.pdf").toStdString();
    AnswerDialog([&](print::PrinterChoiceDialog& dialog) {
        auto* list = Child<QListWidget>(dialog, "lstImpressoras");
        ASSERT_NE(list->currentItem(), nullptr);
        EXPECT_EQ(list->currentItem()->data(Qt::UserRole).toString(), "laser");
        EXPECT_NE(Child<QSpinBox>(dialog, "spnCopias"), nullptr);
        QTest::keyClicks(Child<QLineEdit>(dialog, "edtArquivo"), QString::fromStdString(file));
        auto* from = Child<QSpinBox>(dialog, "spnDe");
        auto* to = Child<QSpinBox>(dialog, "spnAte");
        for (QSpinBox* spin : {from, to}) {
            spin->setFocus();
            // Selecting the old number makes the typed 2 replace it; without this the digit would
            // be added to what is already there.
            spin->selectAll();
            QTest::keyClicks(spin, QStringLiteral("2"));
        }
        QTest::mouseClick(Child<QPushButton>(dialog, "btnOk"), Qt::LeftButton);
    });
    ASSERT_TRUE(rpt.Print());
    EXPECT_EQ(PdfPageCount(QString::fromStdString(file)), 1);
    // A prefix match: a row such as PRODUTO 46 satisfies it, while row 4 itself is on page 1.
    EXPECT_TRUE(PdfText(QString::fromStdString(file)).contains(QStringLiteral("PRODUTO 4")));

    // A report that does not allow a file offers none; cancelling prints nothing.
    rpt.SetAllowPrintToFile(false);
    AnswerDialog([](print::PrinterChoiceDialog& dialog) {
        // Searches directly instead of through Child(), which would record the expected null as a
        // failure.
        EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("edtArquivo")), nullptr);
        QTest::mouseClick(Child<QPushButton>(dialog, "btnCancelar"), Qt::LeftButton);
    });
    EXPECT_FALSE(rpt.Print());
}

// The viewer knows its pages: the range it offers ends at the last one.
TEST_F(Output, TheViewersPrintDialogRangeEndsAtItsLastPage) {
    const print::ScopedSpooler spooler(std::make_shared<OfficeSpooler>());
    const print::ScopedPrintDialog production(print::AskWhereToPrint);
    report::Viewer viewer;
    viewer.SetReport(&rpt);
    // Laying the pages out before printing is what gives the dialog an upper limit; a report
    // printed directly asks with a page count of 0.
    viewer.Generate();
    ASSERT_GT(viewer.PageCount(), 2);
    int last = 0;
    AnswerDialog([&](print::PrinterChoiceDialog& dialog) {
        // The limit has to be read while the dialog is up, before the click on Cancel closes it.
        last = Child<QSpinBox>(dialog, "spnAte")->maximum();
        QTest::mouseClick(Child<QPushButton>(dialog, "btnCancelar"), Qt::LeftButton);
    });
    EXPECT_FALSE(viewer.Print());
    EXPECT_EQ(last, viewer.PageCount());
}

// Copies chosen for a queue reach the printer; a page range too.
TEST_F(Output, ACopyCountChosenForAQueueReachesThePrinter) {
    const print::ScopedSpooler spooler(std::make_shared<OfficeSpooler>());
    const print::ScopedPrintDialog dialog([](const print::PrintRequest& request) {
        EXPECT_TRUE(request.copies);
        return std::optional(
            print::PrintTarget{.printer = "laser", .fromPage = 2, .toPage = 3, .copies = 2});
    });
    QPrinter printer(QPrinter::HighResolution);
    // Calls the preparation step alone, so the settings can be read from the QPrinter without
    // sending a job.
    ASSERT_TRUE(report::PreparePrinter(printer, rpt, {297, 210}, 0));
    EXPECT_EQ(printer.copyCount(), 2);
    EXPECT_EQ(printer.printRange(), QPrinter::PageRange);
    EXPECT_EQ(printer.fromPage(), 2);
    EXPECT_EQ(printer.toPage(), 3);
    // The paper is passed as 297 mm wide and 210 mm high, so the orientation has to arrive along
    // with the range and the copies.
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
}

TEST_F(Output, ShowPrintDialogOffSkipsTheDialog) {
    rpt.SetDeviceType(report::dtPrinter);
    rpt.SetShowPrintDialog(false);
    bool asked = false;
    const print::ScopedPrintDialog dialog([&](const print::PrintRequest&) {
        // The flag is what shows a call; the empty answer would also cancel the print, so the page
        // count below would fail too.
        asked = true;
        return std::optional<print::PrintTarget>();
    });
    QPrinter printer(QPrinter::HighResolution);
    // The printer is pointed at a PDF file by hand, since no dialog chooses the destination here.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path("direct.pdf"));
    report::SetUpPrinter(printer, {297, 210});
    report::PrintReport(rpt, printer);
    EXPECT_FALSE(asked);
    EXPECT_EQ(PdfPageCount(path("direct.pdf")), static_cast<int>(rpt.Generate().Pages.size()));
}

TEST_F(Output, ViewerPdfAndImagesAgreeOnPagesAndInk) {
    report::Viewer viewer;
    viewer.resize(800, 600);
    viewer.SetReport(&rpt);
    viewer.Generate();
    const auto document = rpt.Generate();
    EXPECT_EQ(viewer.PageCount(), static_cast<int>(document.Pages.size()));
    report::WritePdf(document, path("doc.pdf"));
    EXPECT_EQ(PdfPageCount(path("doc.pdf")), viewer.PageCount());

    const QImage image = report::RenderPage(document, 0, 96);
    // Adding 0.5 rounds to the nearest pixel: 297 * 96 / 25.4 = 1122.52, which gives 1123.
    EXPECT_EQ(image.width(), static_cast<int>(297 * 96 / 25.4 + 0.5));
    // The right-aligned title leaves ink near its right edge (6.35 + 150 + 120 mm), none right of
    // it.
    auto inkIn = [&](double fromMm, double toMm, double topMm, double bottomMm) {
        // Pixels per millimetre at 96 dpi, about 3.78; it must match the resolution the page was
        // rendered at.
        const double px = 96 / 25.4;
        for (int y = static_cast<int>(topMm * px); y < static_cast<int>(bottomMm * px); ++y) {
            for (int x = static_cast<int>(fromMm * px); x < static_cast<int>(toMm * px); ++x) {
                // Darker than mid grey counts as ink, which ignores the faint pixels of smoothed
                // glyph edges.
                if (qGray(image.pixel(x, y)) < 128) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(inkIn(266, 276.35, 8, 16));
    EXPECT_FALSE(inkIn(277, 296, 8, 16));
    // RenderPage counts pages from 0, so the page count is the first index past the end.
    EXPECT_THROW(report::RenderPage(document, viewer.PageCount(), 96), rtl::Exception);
}

TEST_F(Output, ScreenDeviceGoesToThePreviewHook) {
    report::Report* previewed = nullptr;
    report::SetPreviewHook([&](report::Report& r) { previewed = &r; });
    // No device type is set: the default is the screen, and the hook receives the report itself,
    // not a copy.
    EXPECT_TRUE(rpt.Print());
    EXPECT_EQ(previewed, &rpt);
}

TEST_F(Output, PageDumpListsPlacedElementsInMillimetres) {
    // A hidden element must be missing from the dump altogether; the loop at the end looks for it
    // on all pages.
    rpt.Get<report::DBText>("price").SetVisible(false);
    const auto document = rpt.Generate();
    report::WritePageDump(document, path("dump.json"));
    QFile file(path("dump.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto root = QJsonDocument::fromJson(file.readAll()).object();
    const auto pages = root.value("pages").toArray();
    ASSERT_EQ(pages.size(), static_cast<int>(document.Pages.size()));
    const auto elements = pages[0].toObject().value("elements").toArray();
    ASSERT_FALSE(elements.isEmpty());
    const auto title = elements[0].toObject();
    // QJsonObject returns its keys sorted, so the expected list is alphabetical whatever order the
    // dump writes.
    EXPECT_EQ(title.keys(),
              (QStringList{"band", "height", "left", "name", "text", "top", "width"}));
    EXPECT_EQ(title.value("band").toString(), "pageHeader");
    EXPECT_EQ(title.value("name").toString(), "title");
    // Positions count from the paper's edge: the 6.35 mm margin plus the title's own 150 mm.
    EXPECT_DOUBLE_EQ(title.value("left").toDouble(), 156.35);
    EXPECT_DOUBLE_EQ(title.value("top").toDouble(), 8.35);
    EXPECT_DOUBLE_EQ(title.value("width").toDouble(), 120.0);
    EXPECT_EQ(title.value("text").toString(), "Relatório Múltiplas Tabelas Preço");
    const auto first = elements[1].toObject();
    EXPECT_EQ(first.value("band").toString(), "detail");
    EXPECT_EQ(first.value("name").toString(), "code");
    EXPECT_DOUBLE_EQ(first.value("left").toDouble(), 7.65);
    // Top margin 6.35, page header 12 and the field's own offset 0.3 add up to 18.65.
    EXPECT_DOUBLE_EQ(first.value("top").toDouble(), 18.65);
    for (const auto& page : pages) {
        for (const auto& e : page.toObject().value("elements").toArray()) {
            EXPECT_NE(e.toObject().value("name").toString(), "price");
        }
    }
    // The writer does not create missing directories; it reports the failure by throwing.
    EXPECT_THROW(report::WritePageDump(document, path("no/such/dir/dump.json")), rtl::Exception);
}

} // namespace
