// The print kit on the private CUPS scheduler of the test scripts: the print dialog lists the
// spooler's queues as they stand, and a document printed from the preview reaches the chosen
// queue's device exactly as the kit encoded it.

#include "../support/cupspeer.h"

#include "print/hooks.h"
#include "print/printerchoice.h"
#include "textprint/errors.h"
#include "textprint/escp.h"
#include "textprint/hooks.h"
#include "textprint/previewwindow.h"
#include "textprint/trdprint.h"

#include "testsupport.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace textprint {
namespace {

// Runs the real print dialog and the real CUPS spooler against a test scheduler. A test queues its
// answer to the dialog with AnswerDialog, then makes the call that opens it, either ChoosePrinter
// directly or a click in the preview that Fechar shows. The printing tests clear the queue's
// device first and wait for the queue afterwards, then compare the device's bytes with EncodeEscP
// of the document kept by rd_. The last test prints without a preview, and there the failure
// arrives as an exception from Fechar.
class KitOnCups : public ::testing::Test {
protected:
    void SetUp() override {
        QORDA_NEED_CUPS_PEER();
        // A preview the test can drive.
        hooks_.current() = Hooks{};
    }

    // Leaves the document open, so a test can still add pages or set outputs before Fechar. Page 1
    // holds 001234 and PRODUTO 101, page 2 holds the total.
    void OpenTwoPages() {
        rd_.TamanhoQteLinhas = 72;
        rd_.TamanhoQteColunas = 170;
        rd_.FonteTamanhoPadrao = TFonteTamanhoPadrao::S20cpp;
        rd_.Abrir();
        rd_.ImpF(7, 148, "001234", Atributo::Expandido);
        rd_.Imp(28, 5, "PRODUTO 101");
        rd_.NovaPagina();
        rd_.Imp(54, 34, "TOTAL 1.234,50");
    }

    // Runs `answer` on the print dialog once it is up, while the caller waits in it.
    static void AnswerDialog(const std::function<void(print::PrinterChoiceDialog&)>& answer) {
        // The timer fires after this function has returned, so the lambda keeps its own copy of
        // answer. Call AnswerDialog before the call that opens the dialog, because that one blocks
        // until the dialog closes.
        QTimer::singleShot(0, [answer] {
            auto* dialog =
                qobject_cast<print::PrinterChoiceDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr) << "no print dialog";
            answer(*dialog);
        });
    }

    // Keys the rows by the queue name in UserRole, since the visible text also carries notes such
    // as "(padrão)". The pointers belong to the list and last as long as the dialog. Looking up a
    // missing name with [] yields a null pointer, so check the size or count first.
    static std::map<std::string, QListWidgetItem*> Items(print::PrinterChoiceDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lstImpressoras"));
        std::map<std::string, QListWidgetItem*> items;
        for (int row = 0; list != nullptr && row < list->count(); ++row)
            items[list->item(row)->data(Qt::UserRole).toString().toStdString()] = list->item(row);
        return items;
    }

    // The hooks, dialog and spooler scopes come before rd_, so they are in place when it is built
    // and are undone after it is destroyed.
    ScopedHooks hooks_;
    // The production dialog, over the production spooler.
    print::ScopedPrintDialog dialog_{print::AskWhereToPrint};
    print::ScopedSpooler cups_{print::MakeCupsSpooler()};
    TRDprint rd_;
    testing::ShownErrors errors_;
};

TEST_F(KitOnCups, PrintDialogListsTheQueuesAsTheSpoolerHasThem) {
    const std::vector<print::PrinterQueue> queues = print::MakeCupsSpooler()->Printers();
    ASSERT_EQ(queues.size(), 5u);
    std::optional<PrintTarget> chosen;
    AnswerDialog([](print::PrinterChoiceDialog& dialog) {
        auto items = Items(dialog);
        ASSERT_EQ(items.size(), 5u);
        auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lstImpressoras"));
        EXPECT_EQ(list->currentItem(), items["padrao"]) << "the default queue comes chosen";
        EXPECT_TRUE(items["padrao"]->text().contains(QStringLiteral("(padrão)")));
        // The two queues are unusable for different reasons, one disabled and one rejecting jobs.
        // Both rows stay listed with their reason but cannot be picked.
        for (const char* unready : {"parada", "recusa"}) {
            EXPECT_FALSE(items[unready]->flags() & Qt::ItemIsEnabled) << unready;
        }
        EXPECT_TRUE(items["parada"]->text().contains(QStringLiteral("desativada")));
        EXPECT_TRUE(items["recusa"]->text().contains(QStringLiteral("não aceita trabalhos")));
        EXPECT_EQ(dialog.findChild<QSpinBox*>(QStringLiteral("spnDe")), nullptr)
            << "no page range before the pages exist";
        // Picks a queue other than the default, so the result below shows that the selection was
        // read and not just the preset one.
        list->setCurrentItem(items["escritorio"]);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
    });
    // An empty request carries no page count, which is why the dialog has no range boxes. The call
    // returns once the queued answer has clicked OK.
    chosen = print::ChoosePrinter({});
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->printer, "escritorio");
    EXPECT_TRUE(chosen->port.empty());

    AnswerDialog([](print::PrinterChoiceDialog& dialog) {
        // A typed path takes precedence over the list, where a queue comes chosen by default: the
        // result has an empty printer and the path as its port.
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("edtArquivo")),
                         QStringLiteral("/tmp/nota.prn"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
    });
    chosen = print::ChoosePrinter({});
    ASSERT_TRUE(chosen.has_value());
    EXPECT_TRUE(chosen->printer.empty());
    EXPECT_EQ(chosen->port, "/tmp/nota.prn");

    AnswerDialog([](print::PrinterChoiceDialog& dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnCancelar")),
                          Qt::LeftButton);
    });
    // Cancelling gives no target at all, which callers can tell apart from a target with empty
    // fields.
    EXPECT_FALSE(print::ChoosePrinter({}).has_value());
}

TEST_F(KitOnCups, PreviewPrintsToTheChosenQueueTheBytesTheKitEncoded) {
    // Removes what earlier jobs left on the device, so the bytes compared at the end belong to
    // this job.
    qordatest::ClearCupsDevice("matricial");
    rd_.OpcoesPreview.Preview = true;
    OpenTwoPages();
    int shown = 0;
    hooks_.current().showPreview = [&](TextPreviewWindow& window) {
        ++shown;
        window.show();
        // A failed ASSERT leaves just this lambda; Fechar then goes on and the checks after it
        // still run.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Queued before the click on btnImprimir, which stays inside the dialog until this answer
        // presses OK.
        AnswerDialog([](print::PrinterChoiceDialog& dialog) {
            auto items = Items(dialog);
            ASSERT_EQ(items.count("matricial"), 1u);
            dialog.findChild<QListWidget*>(QStringLiteral("lstImpressoras"))
                ->setCurrentItem(items["matricial"]);
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOk")),
                              Qt::LeftButton);
        });
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("btnImprimir")),
                          Qt::LeftButton);
        window.close();
    };
    rd_.Fechar();
    EXPECT_EQ(shown, 1);
    // front() is evaluated only if the check fails, when the list has at least one message, so it
    // is not called on an empty list.
    EXPECT_TRUE(errors_.messages.empty()) << errors_.messages.front();
    // The scheduler delivers jobs on its own time after accepting them, so the device is read once
    // the queue has finished.
    ASSERT_TRUE(qordatest::WaitForCupsQueue("matricial"));
    const std::string expected = EncodeEscP(rd_.UltimoDocumento());
    // An empty expected text would match a device that received nothing.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(qordatest::CupsDeviceBytes("matricial").toStdString(), expected);
}

TEST_F(KitOnCups, PreviewPrintsOnlyThePageRangeTheUserChose) {
    qordatest::ClearCupsDevice("matricial");
    rd_.OpcoesPreview.Preview = true;
    OpenTwoPages();
    rd_.NovaPagina();
    rd_.Imp(10, 1, "TERCEIRA");
    hooks_.current().showPreview = [&](TextPreviewWindow& window) {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        AnswerDialog([](print::PrinterChoiceDialog& dialog) {
            dialog.findChild<QListWidget*>(QStringLiteral("lstImpressoras"))
                ->setCurrentItem(Items(dialog)["matricial"]);
            auto* from = dialog.findChild<QSpinBox*>(QStringLiteral("spnDe"));
            auto* to = dialog.findChild<QSpinBox*>(QStringLiteral("spnAte"));
            auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("btnOk"));
            ASSERT_NE(from, nullptr);
            EXPECT_EQ(to->maximum(), 3) << "the range runs over the preview's pages";
            EXPECT_EQ(to->value(), 3);
            EXPECT_TRUE(dialog.findChild<QRadioButton*>(QStringLiteral("rbTodas"))->isChecked());
            // A range that ends before it starts cannot be printed.
            from->setFocus();
            // The range starts as 1 to 3 with all pages chosen. Typing 3 and then 2 gives 3 to 2,
            // which switches to the page option and disables OK; changing the start to 2 gives 2
            // to 2, enables OK and prints page 2 alone.
            from->selectAll();
            QTest::keyClicks(from, QStringLiteral("3"));
            to->setFocus();
            to->selectAll();
            QTest::keyClicks(to, QStringLiteral("2"));
            EXPECT_TRUE(dialog.findChild<QRadioButton*>(QStringLiteral("rbPaginas"))->isChecked());
            EXPECT_FALSE(ok->isEnabled());
            from->selectAll();
            QTest::keyClicks(from, QStringLiteral("2"));
            EXPECT_TRUE(ok->isEnabled());
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("btnImprimir")),
                          Qt::LeftButton);
        window.close();
    };
    rd_.Fechar();
    EXPECT_TRUE(errors_.messages.empty()) << errors_.messages.front();
    ASSERT_TRUE(qordatest::WaitForCupsQueue("matricial"));
    Document secondPage;
    // Pages are indexed from 0, so at(1) is the second page, the one with the total.
    secondPage.pages.push_back(rd_.UltimoDocumento().pages.at(1));
    const std::string printed = qordatest::CupsDeviceBytes("matricial").toStdString();
    EXPECT_EQ(printed, EncodeEscP(secondPage));
    // Looks for the texts themselves as well, so the test does not rest on the encoder alone: the
    // total is on page 2, and TERCEIRA on page 3 must stay out.
    EXPECT_NE(printed.find("TOTAL 1.234,50"), std::string::npos);
    EXPECT_EQ(printed.find("TERCEIRA"), std::string::npos);
}

TEST_F(KitOnCups, DisabledQueueGetsNoJobAndTheOtherOutputsAreStillWritten) {
    const QTemporaryDir folder;
    qordatest::ClearCupsDevice("parada");
    OpenTwoPages();
    // Names the queue directly and leaves the preview option alone, so Fechar prints without
    // asking and the error reaches its caller.
    rd_.NomeImpressora = "parada";
    rd_.ArquivoDump = folder.filePath(QStringLiteral("nota.json")).toStdString();
    try {
        rd_.Fechar();
        FAIL() << "printed to a disabled queue";
    } catch (const EPrintError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "A impressora \"parada\" está desativada (paused): nada foi enviado a ela.");
    }
    // A disabled CUPS queue can still accept jobs and hold them until it is enabled again. An
    // untouched device is therefore not enough; the queue must have no pending job either.
    EXPECT_TRUE(qordatest::PendingCupsJobs("parada").isEmpty());
    EXPECT_FALSE(QFile::exists(qordatest::CupsDevice("parada")));
    // The dump has to exist even though Fechar threw, so a printer failure must not keep the other
    // outputs from being written.
    EXPECT_TRUE(QFile::exists(QString::fromStdString(rd_.ArquivoDump)));
}

} // namespace
} // namespace textprint
