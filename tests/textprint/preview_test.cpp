// The preview window, reached through Fechar with the preview option on and driven with QTest.
#include "print/hooks.h"
#include "print/printerchoice.h"
#include "textprint/escp.h"
#include "textprint/pagecanvas.h"
#include "textprint/previewwindow.h"
#include "textprint/trdprint.h"

#include "testsupport.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace textprint {
namespace {

using testing::ReadFile;

// Drives a preview window through the same path a form takes. The fixture fills a three-page
// document, and closeWith installs a hook, calls Fechar and lets the test's function click and
// type in the window that Fechar hands over. The calls are nested: Fechar runs the hook, the hook
// shows the window, runs the function and closes the window. The tests then compare what reached
// the recording spooler or a file with the encoding of the document that rd_ still holds.
class TextPreview : public ::testing::Test {
protected:
    TextPreview() {
        rd_.OpcoesPreview.Preview = true;
        rd_.TamanhoQteLinhas = 72;
        rd_.TamanhoQteColunas = 170;
        rd_.FonteTamanhoPadrao = TFonteTamanhoPadrao::S20cpp;
        rd_.Abrir();
        // Gives the pages the texts 001231, 001232 and 001233, so a test can tell them apart. Two
        // NovaPagina calls make three pages because the first ImpF needs no page break before it.
        for (int page = 1; page <= 3; ++page) {
            if (page > 1) {
                rd_.NovaPagina();
            }
            rd_.ImpF(7, 148, "00123" + std::to_string(page), Atributo::Expandido);
        }
    }

    // Closes the document; the window it shows is handed to drive, shown but not modal.
    void closeWith(const std::function<void(TextPreviewWindow&)>& drive) {
        // Capturing drive by reference holds because Fechar runs the hook before closeWith
        // returns. A test that closes a document again goes through closeWith again, which sets a
        // fresh hook.
        hooks_.current().showPreview = [&](TextPreviewWindow& window) {
            ++shown_;
            window.show();
            // show() returns before the window is on screen, so the simulated clicks and keys wait
            // until it is exposed.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
            drive(window);
            window.close();
        };
        rd_.Fechar();
    }

    // The check is an EXPECT because gtest's fatal ASSERT needs a function that returns void. A
    // misspelled name is reported here and null is still returned to the caller.
    template <typename T> static T* child(TextPreviewWindow& w, const char* name) {
        auto* found = w.findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Goes through a real mouse event, not a direct call of the slot, so a disabled button ignores
    // it as it would for a user.
    static void click(TextPreviewWindow& w, const char* button) {
        QTest::mouseClick(child<QPushButton>(w, button), Qt::LeftButton);
    }

    static QString pageText(TextPreviewWindow& w) { return child<QLabel>(w, "lblPagina")->text(); }

    // Members are destroyed in reverse order, so the hooks and the spooler declared here outlive
    // rd_. spooler_ also has to precede useSpooler_, which is built from it.
    ScopedHooks hooks_;
    std::shared_ptr<testing::RecordingSpooler> spooler_ =
        std::make_shared<testing::RecordingSpooler>();
    print::ScopedSpooler useSpooler_{spooler_};
    TRDprint rd_;
    int shown_ = 0;
};

TEST_F(TextPreview, PagesAreBrowsedWithButtonsAndKeys) {
    closeWith([](TextPreviewWindow& w) {
        EXPECT_EQ(pageText(w), "Página 1 de 3");
        EXPECT_FALSE(child<QPushButton>(w, "btnAnterior")->isEnabled());
        click(w, "btnProxima");
        EXPECT_EQ(pageText(w), "Página 2 de 3");
        QTest::keyClick(&w, Qt::Key_PageDown);
        EXPECT_EQ(pageText(w), "Página 3 de 3");
        EXPECT_FALSE(child<QPushButton>(w, "btnProxima")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(w, "btnUltima")->isEnabled());
        click(w, "btnAnterior");
        EXPECT_EQ(pageText(w), "Página 2 de 3");
        QTest::keyClick(&w, Qt::Key_Home);
        // pageIndex counts from 0 while the label counts from 1: index 0 is "Página 1 de 3", and
        // index 2 below is the page holding 001233.
        EXPECT_EQ(w.pageIndex(), 0);
        click(w, "btnUltima");
        EXPECT_EQ(w.pageIndex(), 2);
        EXPECT_EQ(w.document().pages[2].entries.at(0).text, "001233");
        click(w, "btnPrimeira");
        EXPECT_EQ(pageText(w), "Página 1 de 3");
    });
    // The checks above live in the hook, so without this count a Fechar that showed no window
    // would let the test pass.
    EXPECT_EQ(shown_, 1);
    EXPECT_TRUE(spooler_->jobs.empty()) << "a preview prints nothing by itself";
}

TEST_F(TextPreview, ZoomScalesTheSheetWithinItsLimits) {
    closeWith([](TextPreviewWindow& w) {
        auto* canvas = child<PageCanvas>(w, "canvas");
        const int base = canvas->width();
        EXPECT_DOUBLE_EQ(w.zoom(), 1.0);
        click(w, "btnZoomMais");
        EXPECT_DOUBLE_EQ(w.zoom(), 1.25);
        // Widths are whole pixels, so the check allows 5% of the unzoomed width: a base of 800
        // would accept 960 to 1040.
        EXPECT_NEAR(canvas->width(), base * 1.25, 0.05 * base);
        EXPECT_EQ(child<QLabel>(w, "lblZoom")->text(), "125%");
        // Two steps of 0.25 down from 1.25 pass through 1.0 and end at 0.75.
        QTest::keyClick(&w, Qt::Key_Minus);
        QTest::keyClick(&w, Qt::Key_Minus);
        EXPECT_DOUBLE_EQ(w.zoom(), 0.75);
        EXPECT_LT(canvas->width(), base);
        // One click goes from 0.75 to 0.5; the other nine must leave the zoom at that lower limit.
        for (int i = 0; i < 10; ++i) {
            click(w, "btnZoomMenos");
        }
        EXPECT_DOUBLE_EQ(w.zoom(), 0.5);
        EXPECT_FALSE(child<QPushButton>(w, "btnZoomMenos")->isEnabled());
    });
}

TEST_F(TextPreview, CanvasDrawsThePageShown) {
    closeWith([](TextPreviewWindow& w) {
        auto* canvas = child<PageCanvas>(w, "canvas");
        // Renders the canvas to an image and counts the pixels darker than gray 100. The test asks
        // for more than 20, not an exact number, since the count varies with font and scale.
        const auto inked = [canvas] {
            const QImage image = canvas->grab().toImage();
            int dark = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
                }
            }
            return dark;
        };
        EXPECT_GT(inked(), 20) << "the invoice number is drawn";
    });
}

TEST_F(TextPreview, PrintFromThePreviewSendsTheDocumentToTheChosenTarget) {
    QTemporaryDir dir;
    const QString out = dir.filePath("preview.prn");
    int asked = 0;
    // Stands in for the dialog and answers with an empty printer and a file path as the port, so
    // the job's bytes land in a file that can be compared.
    const print::ScopedPrintDialog dialog(
        [&](const print::PrintRequest& request) -> std::optional<PrintTarget> {
            ++asked;
            EXPECT_NE(request.parent, nullptr);
            EXPECT_EQ(request.pageCount, 3);
            EXPECT_TRUE(request.pageRange);
            return PrintTarget{{}, out.toStdString()};
        });
    closeWith([](TextPreviewWindow& w) { click(w, "btnImprimir"); });
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ReadFile(out), EncodeEscP(rd_.UltimoDocumento()));
}

// The preview asks in the print module's dialog, the one the report kit asks in: the spooler's
// queues, a file, and a range over the preview's pages.
TEST_F(TextPreview, ThePrintDialogOffersTheQueuesAFileAndThePreviewsPages) {
    // Puts the real dialog in place for this test, so the click on btnImprimir opens it and waits.
    const print::ScopedPrintDialog production(print::AskWhereToPrint);
    spooler_->printers = {"matricial", "laser"};
    spooler_->defaultPrinter = "matricial";
    closeWith([](TextPreviewWindow& w) {
        // Queued before the click because the click does not return until the dialog closes; the
        // timer fires inside the dialog's own event loop.
        QTimer::singleShot(0, [] {
            auto* dialog =
                qobject_cast<print::PrinterChoiceDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr) << "no print dialog";
            auto* list = dialog->findChild<QListWidget*>(QStringLiteral("lstImpressoras"));
            ASSERT_EQ(list->count(), 1) << "a spooler without state reports its default only";
            EXPECT_EQ(list->currentItem()->data(Qt::UserRole).toString(), "matricial");
            EXPECT_EQ(dialog->findChild<QSpinBox*>(QStringLiteral("spnAte"))->maximum(), 3);
            EXPECT_EQ(dialog->findChild<QSpinBox*>(QStringLiteral("spnCopias")), nullptr)
                << "a raw job is one copy";
            auto* to = dialog->findChild<QSpinBox*>(QStringLiteral("spnAte"));
            to->setFocus();
            // Selecting the old value makes the typed 1 replace it. The range then runs from page
            // 1 to page 1.
            to->selectAll();
            QTest::keyClicks(to, QStringLiteral("1"));
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnOk")),
                              Qt::LeftButton);
        });
        click(w, "btnImprimir");
    });
    ASSERT_EQ(spooler_->jobs.size(), 1u);
    EXPECT_EQ(spooler_->jobs[0].printer, "matricial");
    // A range must print the same bytes as a document made of just those pages, so the expected
    // job is page 1 encoded alone.
    Document firstPage;
    firstPage.pages.push_back(rd_.UltimoDocumento().pages.at(0));
    EXPECT_EQ(spooler_->jobs[0].bytes, EncodeEscP(firstPage));
}

TEST_F(TextPreview, CancelledPrintDialogPrintsNothing) {
    const print::ScopedPrintDialog dialog(
        [](const print::PrintRequest&) { return std::optional<PrintTarget>{}; });
    // With a default queue available, the empty job list is due to the cancelled dialog and not to
    // a lack of printers.
    spooler_->printers = {"X"};
    spooler_->defaultPrinter = "X";
    closeWith([](TextPreviewWindow& w) { click(w, "btnImprimir"); });
    EXPECT_TRUE(spooler_->jobs.empty());
}

TEST_F(TextPreview, FailedPrintIsShownAndTheWindowStays) {
    const print::ScopedPrintDialog dialog([](const print::PrintRequest&) {
        return std::optional<PrintTarget>{PrintTarget{"NAO_EXISTE", {}}};
    });
    // Has to exist before closeWith, since the message is shown during the click and read once
    // Fechar is over.
    testing::ShownErrors shownErrors;
    closeWith([](TextPreviewWindow& w) {
        click(w, "btnImprimir");
        EXPECT_TRUE(w.isVisible());
    });
    EXPECT_EQ(shownErrors.messages,
              std::vector<std::string>{"A impressora \"NAO_EXISTE\" não existe."});
}

TEST_F(TextPreview, EmptyDocumentShowsNoPage) {
    // Opening again drops the constructor's three pages. Nothing is printed afterwards, so the
    // document has no pages and the index is -1, which the click on btnProxima must not change.
    rd_.Abrir();
    closeWith([](TextPreviewWindow& w) {
        EXPECT_EQ(pageText(w), "Página 0 de 0");
        EXPECT_FALSE(child<QPushButton>(w, "btnImprimir")->isEnabled());
        click(w, "btnProxima");
        EXPECT_EQ(w.pageIndex(), -1);
    });
    EXPECT_EQ(shown_, 1);
}

} // namespace
} // namespace textprint
