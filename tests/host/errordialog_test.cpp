// The error dialog on a fixture database: the translated message, Enter closing it, the
// technical report on the clipboard, the accounting path with and without rows, failures, the
// installed handler and the inconsistency window's report.

#include "fixture.h"

#include "datamodule/U_Datamodule_Library.h"
#include "host/U_Erro.h"
#include "host/U_ProcessarContabilizacaoInconsistencia.h"
#include "host/errorhandler.h"

#include "forms/DataGrid.h"

#include "app/application.h"
#include "app/messages.h"
#include "app/modal.h"
#include "db/dberror.h"
#include "print/hooks.h"
#include "report/elements.h"
#include "rtl/datetime.h"
#include "rtl/exceptions.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// Each quoted name holds its schema and dot as one identifier, so SQLite sees ordinary table
// names. The translation row pairs a fragment with a text whose %s takes the rest of the message:
// "no such table: QORDA.ITEM" becomes "Tabela inexistente: QORDA.ITEM."
constexpr const char* kAccountingTables = R"sql(
CREATE TABLE "QORDA.MENSAGEM_ERRO" (SEQUENCIA INTEGER, PADRAO VARCHAR2(200), MENSAGEM VARCHAR2(400));
INSERT INTO "QORDA.MENSAGEM_ERRO" VALUES (10, 'no such table:', 'Tabela inexistente: %s.');
CREATE TABLE "QORDA_FIS.INCONSISTENCIA_CONTABILIZACAO" (CODIGO_EMPRESA INTEGER, DATA DATE,
    CHAVE VARCHAR2(40), ESPECIE VARCHAR2(10), DOCUMENTO VARCHAR2(20), DESCRICAO_ERRO VARCHAR2(4000));
CREATE TABLE "QORDA_FIS.LOG_CONTABILIZACAO" (SEQUENCIAL_LOG INTEGER PRIMARY KEY,
    CODIGO_EMPRESA INTEGER, DATA DATE, CHAVE VARCHAR2(40), ESPECIE VARCHAR2(10),
    DOCUMENTO VARCHAR2(20), DESCRICAO_ERRO VARCHAR2(4000), PENDENTE INTEGER DEFAULT 1 NOT NULL);
)sql";

// Each test gets its own database, data module and dialog. Members go in reverse order of
// declaration, so the dialog goes before the module and the module before the database whose
// connection it uses.
class ErrorDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::Application().EnsureWindow();
        fixture_.Exec(kAccountingTables);
        module_ = std::make_unique<TDataModule_Library>();
        // The global only points at the module; module_ owns it, so TearDown has to null the
        // pointer before the module is destroyed.
        DataModule_Library = module_.get();
        // The module works on the fixture's own connection, so rows inserted through fixture_ are
        // visible to its queries at once.
        module_->Database1.SetHandle(fixture_.Handle());
        erro_ = std::make_unique<TF_Erro>();
    }
    void TearDown() override {
        // One test points this global at erro_; it is cleared before the dialog is destroyed so
        // that it never dangles.
        F_Erro = nullptr;
        app::Application().SetOnException({});
        erro_.reset();
        // Objects handed to deleteLater would otherwise wait for an event loop. They are destroyed
        // here, while the data module still exists.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        module_->Database1.Close();
        DataModule_Library = nullptr;
        // An empty clock drops the fixed time that the report test sets, so it cannot leak into
        // the next test.
        rtl::SetClock({});
    }
    // Two pending accounting errors, given out of date order, and one already seen.
    void AddAccountingErrors() const {
        // The values are positional and must follow the column order of the log table. Row 1 is
        // dated after row 2, so a list in SEQUENCIAL_LOG order would begin with document 000002,
        // and one in date order with 000001.
        fixture_.Exec(R"sql(
INSERT INTO "QORDA_FIS.LOG_CONTABILIZACAO" VALUES
 (1, 1, '2024-03-02', 'NF-2', 'NFS', '000002', 'Conta contábil inexistente', 1),
 (2, 1, '2024-03-01', 'NF-1', 'NFS', '000001', 'Histórico padrão inválido', 1),
 (3, 1, '2024-02-01', 'NF-0', 'NFS', '000000', 'Já visto', 0);)sql");
    }
    // The name is passed without quotes, schema and dot included; the quotes are added here.
    int Count(const char* table) const {
        return std::stoi(fixture_.Scalar(std::string("SELECT COUNT(*) FROM \"") + table + "\""));
    }
    // Gives the flags in log order as one string, "1,1,0" for the rows of AddAccountingErrors. The
    // inner select does the sorting, and an empty log gives "".
    std::string Pending() const {
        return fixture_.Scalar("SELECT group_concat(PENDENTE, ',') FROM (SELECT PENDENTE FROM "
                               "\"QORDA_FIS.LOG_CONTABILIZACAO\" ORDER BY SEQUENCIAL_LOG)");
    }

    // Declared first so that it is destroyed last: the module borrows its connection.
    hosttest::FixtureDatabase fixture_;
    std::unique_ptr<TDataModule_Library> module_;
    std::unique_ptr<TF_Erro> erro_;
};

// The script runs while Translate holds the dialog open, so the text and the effect of the key are
// captured there and checked once Translate has returned.
TEST_F(ErrorDialogTest, ShowsTheTranslatedMessageAndEnterClosesIt) {
    QString shown;
    bool closedByEnter = false;
    app::ModalScript modal([&](QDialog& dialog) {
        EXPECT_EQ(&dialog, erro_.get());
        shown = erro_->Memo1->toPlainText();
        // The key goes to the memo, where Return would normally be typed as a new line; the dialog
        // has to catch it first.
        QTest::keyClick(erro_->Memo1, Qt::Key_Return);
        closedByEnter = !dialog.isVisible();
        return dialog.result();
    });
    erro_->Translate(rtl::Exception("no such table: QORDA.ITEM"));
    EXPECT_EQ(modal.Count(), 1);
    EXPECT_EQ(shown.toStdString(), "Tabela inexistente: QORDA.ITEM.");
    EXPECT_TRUE(closedByEnter);
    EXPECT_EQ(erro_->result(), QDialog::Accepted);
    // The technical message keeps the raw text, although the memo shows the translated one.
    EXPECT_EQ(erro_->MensagemTecnica(), "no such table: QORDA.ITEM");
    EXPECT_EQ(erro_->size(), QSize(479, 208));
    EXPECT_TRUE(erro_->windowFlags() & Qt::FramelessWindowHint);

    // A message without a translation is shown as it is; the memo is replaced, not added to.
    app::ModalScript again([&](QDialog&) {
        shown = erro_->Memo1->toPlainText();
        return int(QDialog::Accepted);
    });
    erro_->Translate(rtl::Exception("Saldo insuficiente"));
    EXPECT_EQ(shown.toStdString(), "Saldo insuficiente");
}

// Both actions are triggered while the dialog is open, and the clipboard is read after it has
// closed, so the report must outlive the dialog's display. The comparison is exact, down to the
// blank lines and the final line break.
TEST_F(ErrorDialogTest, CopiesTheTechnicalReportToTheClipboard) {
    app::ModalScript modal([&](QDialog& dialog) {
        erro_->Copiarinformaestcnicas1->trigger();
        erro_->SpeedButton1->click();
        return dialog.result();
    });
    erro_->Translate(rtl::Exception("no such table: X"));
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "****** Mensagem Exibida ******\n"
                                                               "Tabela inexistente: X.\n"
                                                               "\n"
                                                               "\n"
                                                               "****** Mensagem Técnica ******\n"
                                                               "no such table: X\n");
}

// The accounting path is chosen by a case-sensitive search for CTB_ONLINE. Pending rows are put in
// place first, so that a wrong match would show up as recorded rows or changed flags.
TEST_F(ErrorDialogTest, TheMarkerInLowerCaseIsAnOrdinaryMessage) {
    AddAccountingErrors();
    const QDialog* shown = nullptr;
    app::ModalScript modal([&](QDialog& dialog) {
        shown = &dialog;
        return int(QDialog::Accepted);
    });
    erro_->Translate(rtl::Exception("ctb_online: lançamento rejeitado"));
    EXPECT_EQ(shown, erro_.get());
    EXPECT_EQ(erro_->MensagemTecnica(), "ctb_online: lançamento rejeitado");
    EXPECT_EQ(Count("QORDA_FIS.INCONSISTENCIA_CONTABILIZACAO"), 0);
    EXPECT_EQ(Pending(), "1,1,0"); // nothing recorded
}

// Follows the whole accounting path: pending log rows are recorded, listed in their own window,
// then cleared when it closes, without touching the error dialog's own contents.
TEST_F(ErrorDialogTest, AccountingErrorsAreListedThenCleared) {
    AddAccountingErrors();
    // An ordinary error first fills the memo and the technical message, so the checks at the end
    // can tell whether the accounting path overwrote them.
    app::ModalScript first([](QDialog&) { return int(QDialog::Accepted); });
    erro_->Translate(rtl::Exception("no such table: Y")); // something to keep
    const std::string memoBefore = erro_->MemoText();

    // Starts at -1 so that a script that never ran is not mistaken for an empty grid.
    int rows = -1;
    QString footer, firstDocument, title;
    app::ModalScript modal([&](QDialog& dialog) {
        // The cast gives null for another kind of dialog. The script then returns early, because a
        // fatal assertion cannot be used in a lambda that returns a value.
        auto* window = qobject_cast<TF_ProcessarContabilizacaoInconsistencia*>(&dialog);
        EXPECT_NE(window, nullptr);
        if (window == nullptr)
            return 0;
        title = window->windowTitle();
        // The error dialog, its parent, is hidden: the window is centred on the screen (to the
        // few pixels its layout may still add once shown), not at the hidden parent's corner.
        EXPECT_FALSE(erro_->isVisible());
        const QPoint centre = window->screen()->availableGeometry().center();
        EXPECT_LE((window->frameGeometry().center() - centre).manhattanLength(), 16);
        rows = window->cxGrid1->RowCount();
        footer = window->cxGrid1->FooterText(0);
        firstDocument = window->cxGrid1->CellText(0, 4);
        // Sent to the grid, not to the window: Escape has to close the window even while the grid
        // receives the keys.
        QTest::keyClick(window->cxGrid1, Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible());
        return window->result();
    });
    // The marker stands in the middle of the text here, and the exception is a database error, so
    // neither its position nor a plain rtl::Exception is required.
    erro_->Translate(db::EDatabaseError("ORA-20100: CTB_ONLINE - erro na contabilização", ""));
    EXPECT_EQ(modal.Count(), 1);
    EXPECT_EQ(title, "Inconsistências Contábeis");
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(footer, "Total:2");
    EXPECT_EQ(firstDocument, "000001"); // ordered by date
    // Recorded, shown, then cleared: the table is empty and the log rows are marked seen.
    EXPECT_EQ(Count("QORDA_FIS.INCONSISTENCIA_CONTABILIZACAO"), 0);
    // Rows 1 and 2 went from 1 to 0; row 3 was 0 from the start.
    EXPECT_EQ(Pending(), "0,0,0");
    // The error dialog itself was left alone.
    EXPECT_EQ(erro_->MensagemTecnica(), "no such table: Y");
    EXPECT_EQ(erro_->MemoText(), memoBefore);
    // The window goes once the pending events are handled.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // This finds a window parented to the application; the loop below covers one that is still a
    // top-level widget.
    EXPECT_TRUE(qApp->findChildren<TF_ProcessarContabilizacaoInconsistencia*>().isEmpty());
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TF_ProcessarContabilizacaoInconsistencia*>(w), nullptr);
}

// A flag of 2 is not picked up as a new error, so there is nothing to list and no window opens.
// The clearing step still runs and takes the 2 to 0.
TEST_F(ErrorDialogTest, AnAccountingErrorWithoutRowsShowsNothingAndStillClears) {
    fixture_.Exec("INSERT INTO \"QORDA_FIS.LOG_CONTABILIZACAO\" (SEQUENCIAL_LOG, PENDENTE) "
                  "VALUES (9, 2)"); // recorded earlier, never cleared
    app::ModalScript modal([](QDialog&) { return int(QDialog::Accepted); });
    erro_->Translate(rtl::Exception("CTB_ONLINE"));
    EXPECT_EQ(modal.Count(), 0);
    EXPECT_EQ(Pending(), "0");
}

// The exception thrown by the script stands for a failure of the open window. Clearing must happen
// on the way out, and the caller must still receive the same exception.
TEST_F(ErrorDialogTest, AFailureWhileTheListIsShownStillClearsAndIsRaised) {
    AddAccountingErrors();
    app::ModalScript modal([](QDialog&) -> int { throw rtl::Exception("falha na janela"); });
    try {
        erro_->Translate(rtl::Exception("CTB_ONLINE"));
        FAIL() << "the window's failure must leave Translate";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "falha na janela");
    }
    EXPECT_EQ(Count("QORDA_FIS.INCONSISTENCIA_CONTABILIZACAO"), 0);
    EXPECT_EQ(Pending(), "0,0,0");
}

// Without its target table the recording step fails first. The flags stay as inserted, so the
// errors remain pending for a later attempt.
TEST_F(ErrorDialogTest, AFailingRecordingLeavesBeforeTheWindowAndClearsNothing) {
    AddAccountingErrors();
    fixture_.Exec("DROP TABLE \"QORDA_FIS.INCONSISTENCIA_CONTABILIZACAO\"");
    app::ModalScript modal([](QDialog&) { return int(QDialog::Accepted); });
    EXPECT_ANY_THROW(erro_->Translate(rtl::Exception("CTB_ONLINE")));
    EXPECT_EQ(modal.Count(), 0);
    EXPECT_EQ(Pending(), "1,1,0");
}

// Translating needs a query, which fails on a closed connection, so that failure leaves Translate
// in place of a dialog. TearDown closes the connection again, so Close has to accept one already
// closed.
TEST_F(ErrorDialogTest, AFailingTranslationLeavesWithTheNewErrorAndShowsNothing) {
    module_->Database1.Close(); // the connection is gone
    app::ModalScript modal([](QDialog&) { return int(QDialog::Accepted); });
    EXPECT_THROW(erro_->Translate(rtl::Exception("ORA-03113: end-of-file")), std::exception);
    EXPECT_EQ(modal.Count(), 0);
}

TEST_F(ErrorDialogTest, TheInstalledHandlerTranslatesAndFallsBackOnItsOwnFailure) {
    // The handler has no dialog passed to it, so the test supplies one through this global before
    // any exception is handled.
    F_Erro = erro_.get();
    host::InstallErrorHandler();
    QString shown;
    app::ModalScript modal([&](QDialog&) {
        shown = erro_->Memo1->toPlainText();
        return int(QDialog::Accepted);
    });
    // Answers message boxes with OK and keeps them, which separates the fallback from the error
    // dialog counted by the modal script.
    app::MessageScript messages([](const app::ShownMessage&) { return int(app::mrOk); });
    app::Application().HandleException(std::make_exception_ptr(rtl::Exception("no such table: Z")));
    EXPECT_EQ(shown, "Tabela inexistente: Z.");
    app::Application().HandleException(std::make_exception_ptr(rtl::EAbort()));
    EXPECT_EQ(modal.Count(), 1); // the silent abort shows nothing
    EXPECT_TRUE(messages.Shown().empty());

    // From here on the translation itself fails inside the handler, which must fall back to a
    // plain message box.
    module_->Database1.Close();
    app::Application().HandleException(std::make_exception_ptr(rtl::Exception("original")));
    // Fatal, because the next check reads the first element.
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_NE(messages.Shown()[0].text, "original"); // the translation's own failure is shown
    EXPECT_EQ(modal.Count(), 1);
}

TEST_F(ErrorDialogTest, TheReportPrintsTheCompanyAndTheServerDateTwice) {
    // Set before the window is built, because the period is already filled in when the constructor
    // returns.
    rtl::SetClock([] { return rtl::EncodeDateTime(2024, 3, 15, 10, 30, 0, 0); });
    TF_ProcessarContabilizacaoInconsistencia window;
    EXPECT_EQ(window.sPeriodoContabil, "15/03/2024 a 15/03/2024");
    EXPECT_EQ(window.sEmpresaContabil, "<Todas>"); // no session company
    // The label keeps its "-" until the report is generated; the window's own fields do not reach
    // it earlier.
    EXPECT_EQ(window.Relatorio.Get<report::Label>("pplbPeriodo").Caption(), "-");

    AddAccountingErrors();
    // Fills the table directly, without Translate, and copies all three log rows, the seen one
    // included. The six columns are named because the log has two more.
    fixture_.Exec("INSERT INTO \"QORDA_FIS.INCONSISTENCIA_CONTABILIZACAO\" SELECT CODIGO_EMPRESA, "
                  "DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO FROM "
                  "\"QORDA_FIS.LOG_CONTABILIZACAO\"");
    // Reopened so that the query reads the rows just inserted.
    window.Q_Inconsistencia.Close();
    window.Q_Inconsistencia.Open();
    const report::Document document = window.Relatorio.Generate();
    EXPECT_EQ(window.Relatorio.Get<report::Label>("pplbPeriodo").Caption(),
              "15/03/2024 a 15/03/2024");
    EXPECT_EQ(window.Relatorio.Get<report::Label>("pplbEmpresa").Caption(), "<Todas>");
    EXPECT_EQ(window.Relatorio.PrinterSetup().MarginBottom, 19.05);

    // "Imprime" sends it to the printer (here a PDF file chosen in the print dialog).
    QTemporaryDir folder;
    const QString pdf = folder.filePath("inconsistencias.pdf");
    {
        // Answers the print dialog only inside this block, so the click has to happen before the
        // block ends. The port names the PDF file to write.
        const print::ScopedPrintDialog dialog([&](const print::PrintRequest&) {
            return std::optional(print::PrintTarget{.port = pdf.toStdString()});
        });
        window.B_Imprime->click();
    }
    EXPECT_EQ(window.Relatorio.DeviceType(), "Printer");
    // A missing file makes file_size throw, and an almost empty one stays under the limit, so both
    // fail the test.
    EXPECT_GT(std::filesystem::file_size(pdf.toStdString()), 1000u);
}

} // namespace
