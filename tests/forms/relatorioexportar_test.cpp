// The export dialog: the list window's toolbar and keys it inherits, format and path, the save
// dialog, the empty-path message and the exports it runs through its auxiliary print form.

#include "app/application.h"
#include "app/messages.h"
#include "app/modal.h"
#include "forms/AbrirPlanilha.h"
#include "forms/C_Print_Form5.h"
#include "forms/DialogoSalvar.h"
#include "forms/U_RelatorioExportar.h"
#include "printforms_support.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Runs each dialog test on the database engine given by the parameter. Members are destroyed in
// reverse order, so dialogo goes before the query and the report that tests hand it as raw
// pointers, and query goes before base.
class ExportDialog : public ::testing::TestWithParam<db::Target> {
protected:
    ExportDialog() {
        base.Exec("INSERT INTO ITENS VALUES ('A1', 3, 1.5, NULL)");
        query = base.Query("SELECT CODIGO, QTDE FROM ITENS");
    }
    void SetUp() override { QORDA_NEED_ENGINE(GetParam()); }

    // Focus and key checks need an active window, because QApplication::focusWidget() gives null
    // without one. A failed ASSERT leaves only this helper; the calling test goes on.
    void Mostrar() {
        dialogo.show();
        dialogo.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogo));
    }

    // Fills in the dialog and clicks its button as a user would. The click is delivered
    // synchronously, so tests look at the folder and the messages straight after the call.
    void Salvar(const QString& caminho, const QString& formato) {
        dialogo.caminho->setText(caminho);
        dialogo.cxComboFormaExportar->setCurrentText(formato);
        QTest::mouseClick(dialogo.B_Localiza, Qt::LeftButton);
    }

    printtest::ScratchDir pasta;
    printtest::SampleDatabase base{"PrintFormsDialog", GetParam()};
    std::unique_ptr<db::TQuery> query;
    printtest::SampleReport amostra{5};
    TF_RelatorioExportar dialogo;
    AbrirPlanilhaScript abridor{[](const std::string&) { return true; }, {}};
};

TEST_P(ExportDialog, LayoutAndTheAuxiliaryPrintForm) {
    EXPECT_EQ(dialogo.windowTitle(), QStringLiteral("Exportar"));
    EXPECT_EQ(dialogo.size(), QSize(489, 168));
    EXPECT_EQ(dialogo.B_Localiza->text(), QStringLiteral("&Salvar"));
    EXPECT_EQ(dialogo.B_Localiza->toolTip(), QStringLiteral("Salvar"));
    // Checked before the dialog is shown: the auxiliary form has to exist as soon as the dialog is
    // constructed.
    ASSERT_NE(F_Print_Form5, nullptr);
    EXPECT_TRUE(app::Application().Owns(F_Print_Form5));
    // Children of a hidden window report isVisible() as false, so the two button checks below mean
    // something only once the dialog is on screen.
    Mostrar();
    EXPECT_FALSE(dialogo.b_detalhe->isVisible());
    EXPECT_FALSE(dialogo.b_imprime->isVisible());
    EXPECT_EQ(dialogo.cxComboFormaExportar->currentText(), QStringLiteral("Excel"));
    EXPECT_EQ(dialogo.cxComboFormaExportar->count(), 2);
    EXPECT_EQ(dialogo.cxComboFormaExportar->itemText(1), QStringLiteral("PDF"));
    EXPECT_EQ(dialogo.SaveDialog1.DefaultExt, QStringLiteral("xlsx"));
}

// The toolbar of the list window with "&Localizar" as "&Salvar"; Enter moves on, Esc closes
// through the close button.
TEST_P(ExportDialog, TheListWindowToolbarAndKeysAreInherited) {
    std::vector<QString> visiveis;
    // The dialog is not shown yet, so the widgets themselves would all count as invisible; the
    // action keeps its own visibility flag. The names come out in toolbar order, which the
    // comparison also checks.
    for (QAction* action : dialogo.ToolBar1->actions())
        if (QWidget* w = dialogo.ToolBar1->widgetForAction(action); w && action->isVisible())
            visiveis.push_back(w->objectName());
    EXPECT_EQ(visiveis,
              (std::vector<QString>{"Panel_Separator_1", "B_Sair", "ToolButton1", "B_Localiza"}));
    EXPECT_EQ(dialogo.B_Sair->text(), QStringLiteral("&Sair"));
    EXPECT_EQ(dialogo.B_Sair->toolTip(), QStringLiteral("Fechar a janela"));

    Mostrar();
    dialogo.cxComboFormaExportar->setFocus();
    QTest::keyClick(dialogo.cxComboFormaExportar, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dialogo.caminho);
    EXPECT_TRUE(dialogo.isVisible()); // Enter never closes the dialog

    int saidas = 0;
    // Counts real clicks, so an Esc that closed the dialog without going through B_Sair would
    // leave saidas at 0. The lambda holds saidas by reference and the connection lasts as long as
    // the button, so nothing may click it after the test body ends.
    QObject::connect(dialogo.B_Sair, &QToolButton::clicked, [&] { ++saidas; });
    QTest::keyClick(dialogo.caminho, Qt::Key_Escape);
    EXPECT_EQ(saidas, 1);
    EXPECT_FALSE(dialogo.isVisible());
}

// Shown modally by the print form, the dialog ends its modal loop on Esc.
TEST_P(ExportDialog, EscEndsTheModalDialogOfThePrintForm) {
    TF_Print_Form5 janela;
    bool fechouComEsc = false;
    QTimer espera;
    // exportar_relatorio blocks in its own event loop, so the key has to come from a timer started
    // before the call. A tick that finds no visible export dialog returns and the next one, 10 ms
    // later, tries again; once it is found, the timer stops before the key is sent.
    QObject::connect(&espera, &QTimer::timeout, [&] {
        auto* exportar = qobject_cast<TF_RelatorioExportar*>(QApplication::activeModalWidget());
        if (exportar == nullptr || !exportar->isVisible())
            return;
        espera.stop();
        QTest::keyClick(exportar->caminho, Qt::Key_Escape);
        fechouComEsc = !exportar->isVisible();
        if (!fechouComEsc)
            exportar->reject(); // end the loop so that the check below reports the fault
    });
    espera.start(10);
    janela.exportar_relatorio(*query, amostra.Report(), 0); // no script: a real modal loop
    EXPECT_TRUE(fechouComEsc);
}

// Tests are expanded when the run starts, so the TEST_P cases further down also run once for each
// of the two engines.
INSTANTIATE_TEST_SUITE_P(BothEngines, ExportDialog,
                         ::testing::Values(db::Target::SQLite, db::Target::PostgreSQL),
                         enginetest::BackendName);

TEST(ExportDialogLifetime, TheAuxiliaryPrintFormGoesWithTheDialog) {
    TF_Print_Form5* auxiliar = nullptr;
    {
        TF_RelatorioExportar dialogo;
        // The global is null once the dialog is gone, so the address is kept here. After the block
        // it points to a destroyed form, and the test only passes it to Owns without dereferencing
        // it.
        auxiliar = F_Print_Form5;
        ASSERT_NE(auxiliar, nullptr);
    }
    EXPECT_EQ(F_Print_Form5, nullptr);
    EXPECT_FALSE(app::Application().Owns(auxiliar));
}

TEST_P(ExportDialog, AnEmptyPathIsRefused) {
    // Report and query are both set, which leaves the empty path as the one thing missing.
    dialogo.ppRelatorio = &amostra.Report();
    dialogo.Q_Registro = query.get();
    Mostrar();
    app::MessageScript script;
    // Focus starts on the combo so that finding it on caminho at the end proves the refusal moved
    // it there.
    dialogo.cxComboFormaExportar->setFocus();
    Salvar(QString(), QStringLiteral("PDF"));
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].text,
              "Não foi informado o caminho para salvar o arquivo. Por favor, verifique!");
    EXPECT_EQ(script.Shown()[0].icon, app::MsgIcon::Information);
    EXPECT_EQ(QApplication::focusWidget(), dialogo.caminho);
    EXPECT_TRUE(pasta.Entries().empty());
}

TEST_P(ExportDialog, PdfAlwaysAddsTheSuffixAndExcelKeepsThePath) {
    dialogo.ppRelatorio = &amostra.Report();
    dialogo.Q_Registro = query.get();
    Mostrar();
    // Each of the three exports shows one message, and every one is answered No.
    app::MessageScript script([](const app::ShownMessage&) { return app::mrNo; });
    const auto base = QString::fromStdString(pasta.File("saida").string());
    Salvar(base + ".pdf", QStringLiteral("PDF"));
    Salvar(base, QStringLiteral("Excel"));
    Salvar(base + "2.xlsx", QStringLiteral("Excel"));
    // "saida.pdf" exported as PDF becomes "saida.pdf.pdf", while Excel writes "saida" with no
    // suffix at all. The list is in sorted order, where "." comes before "2".
    EXPECT_EQ(pasta.Entries(), (std::vector<std::string>{"saida", "saida.pdf.pdf", "saida2.xlsx"}));
    EXPECT_EQ(script.Shown().size(), 3u);
    EXPECT_TRUE(dialogo.isVisible()); // the dialog stays open after exporting
    // Two exports through the same dialog: two extra worksheets in the second file.
    EXPECT_EQ(printtest::ReadWorkbook(pasta.File("saida2.xlsx"))["sheets"].toArray().size(), 3);
}

TEST_P(ExportDialog, TheSaveDialogAddsTheDefaultExtension) {
    // Q_Registro stays unset: the PDF export below is run with the report alone.
    dialogo.ppRelatorio = &amostra.Report();
    Mostrar();
    const auto escolhido = QString::fromStdString(pasta.File("tabela").string());
    // Answers in place of the user with a name that has no extension, so the ".xlsx" found in
    // caminho afterwards was added on the way back.
    SaveDialogScript salvar([&](const TSaveDialog& dialog) {
        EXPECT_EQ(dialog.DefaultExt, QStringLiteral("xlsx"));
        return std::optional<QString>(escolhido);
    });
    QTest::mouseClick(dialogo.b_arquivo, Qt::LeftButton);
    EXPECT_EQ(salvar.Count(), 1);
    EXPECT_EQ(dialogo.caminho->text(), escolhido + ".xlsx");

    app::MessageScript script;
    dialogo.cxComboFormaExportar->setCurrentText(QStringLiteral("PDF"));
    QTest::mouseClick(dialogo.B_Localiza, Qt::LeftButton);
    // Switching the format leaves the path as it was, so "tabela.xlsx" gains the PDF suffix on top
    // of its own.
    EXPECT_EQ(pasta.Entries(), std::vector<std::string>{"tabela.xlsx.pdf"});

    // An empty optional stands for Cancel.
    SaveDialogScript cancelar([](const TSaveDialog&) { return std::nullopt; });
    QTest::mouseClick(dialogo.b_arquivo, Qt::LeftButton);
    EXPECT_EQ(dialogo.caminho->text(), escolhido + ".xlsx"); // Cancel keeps the path
}

TEST(SaveDialogExtension, OnlyANameWithoutExtensionGetsTheDefault) {
    EXPECT_EQ(TSaveDialog::ComDefaultExt("/tmp/a", "xlsx"), QStringLiteral("/tmp/a.xlsx"));
    EXPECT_EQ(TSaveDialog::ComDefaultExt("/tmp/a.csv", "xlsx"), QStringLiteral("/tmp/a.csv"));
    // The dot in "a.b" belongs to the folder, so "c" still counts as a name without extension; a
    // search for the last dot in the whole path would get this wrong.
    EXPECT_EQ(TSaveDialog::ComDefaultExt("/tmp/a.b/c", "xlsx"), QStringLiteral("/tmp/a.b/c.xlsx"));
}

TEST_P(ExportDialog, ThePrintFormOpensTheDialogModallyWithItsValues) {
    TF_Print_Form5 janela;
    // The script takes the place of the modal loop, so the dialog's values are checked inside the
    // callback, while the dialog exists. The lambda returns int and cannot use ASSERT_NE, hence
    // the explicit null test before the pointer is used.
    app::ModalScript script([&](QDialog& dialog) {
        auto* exportar = qobject_cast<TF_RelatorioExportar*>(&dialog);
        EXPECT_NE(exportar, nullptr);
        if (exportar != nullptr) {
            EXPECT_EQ(exportar->Q_Registro, query.get());
            EXPECT_EQ(exportar->ppRelatorio, &amostra.Report());
            EXPECT_EQ(exportar->NumeroTotalColunas, 7);
        }
        return 0;
    });
    // The query has two columns, so finding 7 in the dialog shows that the argument was passed on
    // and not counted from the query.
    janela.exportar_relatorio(*query, amostra.Report(), 7);
    EXPECT_EQ(script.Count(), 1);
}

} // namespace
