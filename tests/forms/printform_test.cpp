// The print-form base driven through its real toolbar: the guard around the preview and print
// handlers, the Enter key, the translator and the preview call.

#include "app/application.h"
#include "app/language.h"
#include "app/messages.h"
#include "app/modal.h"
#include "forms/C_Print_Form5.h"
#include "forms/NumEdit.h"
#include "forms/U_Preview.h"
#include "printforms_support.h"
#include "report/viewer.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A report window as subclasses build it: filter controls on the client area and handlers on
// the preview and print buttons.
class JanelaRelatorio : public TF_Print_Form5 {
public:
    // Creates the fields in the order in which Enter should visit them, since Qt's default tab
    // order follows creation. All of them are children of the client area, which deletes them.
    JanelaRelatorio() {
        auto* layout = new QVBoxLayout(ClientArea);
        codigo = new TNumEdit(ClientArea);
        codigo->SetDecimals(0);
        codigo->SetMinValue(1);
        codigo->SetMaxValue(10);
        // Starts inside the range 1 to 10, so leaving the field succeeds unless a test changes the
        // value first.
        codigo->SetValue(5);
        nome = new QLineEdit(ClientArea);
        memo = new QPlainTextEdit(ClientArea);
        grade = new QTableView(ClientArea);
        modelo.setRowCount(2);
        modelo.setColumnCount(3);
        grade->setModel(&modelo);
        layout->addWidget(codigo);
        layout->addWidget(nome);
        layout->addWidget(memo);
        layout->addWidget(grade);
        // Records the moment when the field is left in the same list as the button handlers, so a
        // test can check which came first.
        codigo->OnExit = [this](TNumEdit&) { eventos.push_back("exit"); };
        resize(420, 320);
    }

    void B_VisualizaClick(QObject* sender) override { Rodar("visualiza", sender); }
    void B_ImprimeClick(QObject* sender) override { Rodar("imprime", sender); }

    // Records the call before running the test's action, so a handler that throws still leaves its
    // entry. The parameter hides the member field of the same name here.
    void Rodar(const std::string& nome, QObject* sender) {
        eventos.push_back(nome);
        remetentes.push_back(sender);
        if (aoRodar) {
            aoRodar();
        }
    }

    // Focus and key tests need an active window. The assertion returns only from this method,
    // though the test still counts as failed.
    void Mostrar() {
        show();
        activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(this));
    }

    TNumEdit* codigo;
    QLineEdit* nome;
    QPlainTextEdit* memo;
    QTableView* grade;
    // Held by value and only borrowed by the grid; the window's own destructor still has to cope
    // with the view after this member is gone.
    QStandardItemModel modelo;
    std::vector<std::string> eventos;
    std::vector<QObject*> remetentes;
    // What the "report" does while it runs. Empty means that the handler only records its call.
    std::function<void()> aoRodar;
};

TEST(PrintFormGuard, ASecondPressWhileTheReportRunsIsIgnored) {
    JanelaRelatorio janela;
    janela.Mostrar();
    // Runs inside the handler of the first click, when the guard is already set. Both nested
    // clicks must be dropped, whichever button they hit.
    janela.aoRodar = [&] {
        EXPECT_TRUE(janela.Running());
        QTest::mouseClick(janela.B_Visualiza, Qt::LeftButton); // while "previewing"
        QTest::mouseClick(janela.B_Imprime, Qt::LeftButton);
    };
    QTest::mouseClick(janela.B_Visualiza, Qt::LeftButton);
    // Only the outer click is recorded. Had a nested one come through, it would have added an
    // entry and run this action again.
    EXPECT_EQ(janela.eventos, std::vector<std::string>{"visualiza"});
    EXPECT_FALSE(janela.Running());

    janela.aoRodar = nullptr;
    // A normal press after the report has ended shows that the guard was released, not just
    // reported as such.
    QTest::mouseClick(janela.B_Imprime, Qt::LeftButton);
    ASSERT_EQ(janela.remetentes.size(), 2u);
    EXPECT_EQ(janela.remetentes[0], janela.B_Visualiza);
    EXPECT_EQ(janela.remetentes[1], janela.B_Imprime); // one handler tells the buttons apart
}

// The guard must be cleared on the way out of an exception as well; otherwise one failed report
// would block both buttons for as long as the window lives.
TEST(PrintFormGuard, AFailingReportClearsTheGuardAndReachesTheHandler) {
    printtest::CapturedErrors errors;
    JanelaRelatorio janela;
    janela.Mostrar();
    janela.aoRodar = [] { throw std::runtime_error("falhou o relatório"); };
    QTest::mouseClick(janela.B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(errors.Messages(), std::vector<std::string>{"falhou o relatório"});
    EXPECT_FALSE(janela.Running());
    janela.aoRodar = nullptr;
    QTest::mouseClick(janela.B_Visualiza, Qt::LeftButton);
    // Two entries: the call that threw and the one after it, which proves that the button works
    // again.
    EXPECT_EQ(janela.eventos, (std::vector<std::string>{"visualiza", "visualiza"}));
}

TEST(PrintFormGuard, TheFieldBeingEditedIsCheckedFirst) {
    JanelaRelatorio janela;
    janela.Mostrar();
    janela.codigo->setFocus();
    // Delivers any pending focus events, so that the field counts as being edited when the button
    // is clicked.
    QApplication::processEvents();
    QTest::mouseClick(janela.B_Visualiza, Qt::LeftButton);
    // The order is the point: the field is left and checked before the report reads its value.
    EXPECT_EQ(janela.eventos, (std::vector<std::string>{"exit", "visualiza"}));

    // A value out of the field's range keeps the focus there and the report does not start.
    janela.eventos.clear();
    janela.codigo->setFocus();
    QApplication::processEvents();
    // 50 is above the maximum of 10 and is set after the field has the focus, so the refusal comes
    // from the button press itself. Neither the exit event nor the print handler may run.
    janela.codigo->SetValue(50);
    QTest::mouseClick(janela.B_Imprime, Qt::LeftButton);
    EXPECT_TRUE(janela.eventos.empty());
    EXPECT_EQ(QApplication::focusWidget(), janela.codigo);
}

// Enter acts by the kind of widget: it moves on from a plain field, inserts a line break in a memo
// and moves to the next cell in a grid.
TEST(PrintFormKeys, EnterMovesOnExceptInMemosAndGrids) {
    JanelaRelatorio janela;
    janela.Mostrar();
    janela.nome->setFocus();
    QTest::keyClick(janela.nome, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), janela.memo);

    QTest::keyClicks(janela.memo, "a");
    QTest::keyClick(janela.memo, Qt::Key_Return);
    QTest::keyClicks(janela.memo, "b");
    EXPECT_EQ(janela.memo->toPlainText(), QStringLiteral("a\nb"));
    EXPECT_EQ(QApplication::focusWidget(), janela.memo);

    janela.grade->setFocus();
    // Starts at row 1, column 1 of a grid with three columns. The first Enter reaches column 2,
    // the last one; the second returns to column 0 of the same row and does not move to another
    // row.
    janela.grade->setCurrentIndex(janela.modelo.index(1, 1));
    QTest::keyClick(janela.grade, Qt::Key_Return);
    EXPECT_EQ(janela.grade->currentIndex().column(), 2);
    QTest::keyClick(janela.grade, Qt::Key_Return);
    EXPECT_EQ(janela.grade->currentIndex().column(), 0); // wraps to the first column
    EXPECT_EQ(janela.grade->currentIndex().row(), 1);
}

TEST(PrintFormWindow, DefaultsAndSair) {
    TF_Print_Form5 janela;
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Relatorio"));
    EXPECT_EQ(janela.B_Visualiza->text(), QStringLiteral("&Visualiza"));
    EXPECT_EQ(janela.B_Visualiza->toolTip(), QStringLiteral("Exibir o relatório em vídeo"));
    EXPECT_EQ(janela.B_Exportar->text(), QStringLiteral("E&xportar"));
    janela.show();
    // Child widgets report themselves visible only once their window is shown, so the hidden
    // buttons can be told from the others only after this wait.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    EXPECT_TRUE(janela.B_Visualiza->isVisible());
    EXPECT_FALSE(janela.B_Exportar->isVisible());
    EXPECT_FALSE(janela.B_Envia->isVisible());
    QTest::mouseClick(janela.B_Sair, Qt::LeftButton);
    EXPECT_FALSE(janela.isVisible());
}

// The windows link to the main dispatcher (the data module's in the library).
class PrintFormLanguage : public ::testing::Test {
protected:
    // Makes this dispatcher the main one before a test builds its window, because a window links
    // to whichever is main at that time.
    PrintFormLanguage() { app::TsiLangDispatcher::SetMain(&dispatcher); }
    ~PrintFormLanguage() override {
        // The message box texts are shared by the whole program, so a test that ends in another
        // language would otherwise change the captions that later tests see.
        dispatcher.SetActiveLanguage(1); // the message boxes' texts back to language 1
        app::TsiLangDispatcher::SetMain(previous);
    }
    // Member initialisers run before the constructor's body, so this still reads the earlier
    // dispatcher and not the one installed there.
    app::TsiLangDispatcher* previous = app::TsiLangDispatcher::Main();
    // The position gives the language number, counted from 1: Portuguese is 1, Spanish 2 and
    // English 3.
    app::TsiLangDispatcher dispatcher{{"Portuguese", "Spanish", "English"}};
};

// The same window goes through all the languages without being rebuilt, and ends in language 1 to
// show that the first texts come back as well.
TEST_F(PrintFormLanguage, TheDispatcherSwitchesCaptionsHintsAndMessageBoxes) {
    TF_Print_Form5 janela;
    // Opens a message box that the script answers at once, and returns a copy of what was shown,
    // so the result outlives the script.
    const auto perguntar = [](app::MsgButtons botoes) {
        app::MessageScript script([](const app::ShownMessage&) { return app::mrNo; });
        app::MessageDlg("?", app::MsgIcon::Confirmation, botoes);
        return script.Shown().front();
    };
    constexpr app::MsgButtons kSimNaoCancela = app::mbYes | app::mbNo | app::mbCancel;
    // Together with the set above, this covers the captions that depend on the language. Flags
    // carry no order, so the order in the expected lists is the box's own.
    constexpr app::MsgButtons kParaTodos =
        app::mbAll | app::mbNoToAll | app::mbYesToAll | app::mbHelp;

    dispatcher.SetActiveLanguage(2);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Reporte"));
    EXPECT_EQ(janela.B_Sair->text(), QStringLiteral("&Salir"));
    EXPECT_EQ(janela.B_Imprime->toolTip(), QStringLiteral("Imprimir el informe"));
    auto espanhol = perguntar(kSimNaoCancela);
    EXPECT_EQ(espanhol.title, "Confirmar");
    EXPECT_EQ(espanhol.buttonCaptions, (std::vector<std::string>{"&Sí", "&No", "Cancelar"}));
    // The accelerator marks are part of the translation: each caption in this set has a different
    // letter, so the keys stay distinct.
    EXPECT_EQ(perguntar(kParaTodos).buttonCaptions,
              (std::vector<std::string>{"&Todo", "N&o a todo", "Sí &a todo", "&Ayudar"}));

    dispatcher.SetActiveLanguage(3);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Report"));
    EXPECT_EQ(janela.B_Visualiza->text(), QStringLiteral("&View"));
    EXPECT_EQ(janela.B_Imprime->text(), QStringLiteral("&Print"));
    EXPECT_EQ(janela.B_Envia->text(), QStringLiteral("&Send"));
    EXPECT_EQ(janela.B_Sair->text(), QStringLiteral("E&xit"));
    EXPECT_EQ(janela.B_Visualiza->toolTip(), QStringLiteral("View the report on video"));
    EXPECT_EQ(janela.B_Imprime->toolTip(), QStringLiteral("Print the report"));
    EXPECT_EQ(janela.B_Envia->toolTip(), QStringLiteral("Send E-mail"));
    EXPECT_EQ(janela.B_Sair->toolTip(), QStringLiteral("Close the window"));
    auto ingles = perguntar(kSimNaoCancela);
    EXPECT_EQ(ingles.title, "Confirm");
    EXPECT_EQ(ingles.buttonCaptions, (std::vector<std::string>{"&Yes", "&No", "Cancel"}));
    EXPECT_EQ(perguntar(kParaTodos).buttonCaptions,
              (std::vector<std::string>{"&All", "N&o to All", "Yes to &All", "&Help"}));

    dispatcher.SetActiveLanguage(1);
    EXPECT_EQ(janela.B_Sair->text(), QStringLiteral("&Sair"));
    EXPECT_EQ(janela.B_Sair->toolTip(), QStringLiteral("Fechar a janela"));
}

// Here the language is chosen before the window exists, so the window must take it on when built
// and cannot rely on a change notice.
TEST_F(PrintFormLanguage, ANewWindowTakesTheActiveLanguage) {
    dispatcher.SetActiveLanguage(3);
    TF_Print_Form5 janela;
    EXPECT_EQ(janela.B_Visualiza->text(), QStringLiteral("&View"));
}

TEST(PrintFormPreview, ShowsTheReportAndReleasesTheWindowAlsoOnError) {
    printtest::SampleReport amostra(60);
    TF_Print_Form5 janela;
    TF_Preview* vista = nullptr;
    {
        // The block ends this script before the next one is installed, so each preview is driven
        // by its own.
        app::ModalScript script([&](QDialog& dialog) {
            vista = qobject_cast<TF_Preview*>(&dialog);
            EXPECT_NE(vista, nullptr);
            EXPECT_EQ(vista->ppViewer1->GetReport(), &amostra.Report());
            // While the preview is open, the application lists it among its windows; the check
            // after the block expects that entry to be gone.
            EXPECT_TRUE(app::Application().Owns(vista));
            return 0;
        });
        janela.Preview(&janela, amostra.Report());
        EXPECT_EQ(script.Count(), 1);
    }
    EXPECT_FALSE(app::Application().Owns(vista));

    // Throws from inside the modal run, which stands for a failure while the preview is on screen.
    // The return type is written out because the body has no return statement.
    app::ModalScript falha([&](QDialog& dialog) -> int {
        vista = qobject_cast<TF_Preview*>(&dialog);
        throw std::runtime_error("queda");
    });
    // The exception must reach the caller of Preview unchanged in type, and the window must be
    // released on that path too.
    EXPECT_THROW(janela.Preview(&janela, amostra.Report()), std::runtime_error);
    EXPECT_FALSE(app::Application().Owns(vista));
}

} // namespace
