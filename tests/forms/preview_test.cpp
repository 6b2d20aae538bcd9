// The preview window driven by keys and clicks while it runs modally: generation on the first
// focus of the page edit, paging, zoom, the pop-up menu's shortcuts and a page that is not one.

#include "app/modal.h"
#include "forms/NumEdit.h"
#include "forms/U_Preview.h"
#include "print/hooks.h"
#include "printforms_support.h"
#include "report/viewer.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Runs the window modally; `drive` acts on it once it is shown and active.
void Executar(TF_Preview& janela, report::Report& relatorio, const std::function<void()>& drive) {
    // Must exist before Execute is called, because Execute blocks until the dialog ends and only
    // the script can act in the meantime.
    app::ModalScript script([&](QDialog& dialog) {
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        // Lets pending focus events run first; the report is generated by the page edit receiving
        // the focus, and `drive` expects the pages to be there.
        QApplication::processEvents();
        drive();
        return 0;
    });
    janela.Execute(relatorio);
    // Without this check, a window that never ran modally would skip every expectation inside
    // `drive` and the test would pass.
    EXPECT_EQ(script.Count(), 1);
}

// Drives the window from inside its modal run through Executar. The page helpers read the viewer,
// not the page edit, so a test can compare the two.
class PreviewWindow : public ::testing::Test {
protected:
    // Sends the key to whichever widget has the focus at that moment, as a keyboard would. After a
    // shortcut moves the focus, the next key goes to the new widget.
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), mods);
    }
    int Page() const { return janela.ppViewer1->AbsolutePageNo(); }

    int Last() const { return janela.ppViewer1->PageCount(); }

    // Declared before the window, so it is destroyed after it and the report outlives the viewer
    // that shows it.
    printtest::SampleReport amostra{100}; // 3 pages
    TF_Preview janela;
};

// Looks at the window as constructed, without running it, so the status label still shows its
// initial dots.
TEST_F(PreviewWindow, Layout) {
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Visualização"));
    EXPECT_TRUE(janela.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(janela.L_Status->text(), QStringLiteral("..."));
    EXPECT_EQ(janela.Label2->text(), QStringLiteral("Paginação"));
    EXPECT_EQ(janela.NumEdit1->toolTip(), QStringLiteral("Ir para a página ..."));
    EXPECT_EQ(janela.NumEdit1->Decimals(), 0);
    EXPECT_EQ(janela.NumEdit1->Alignment(), TAlignment::taCenter);
    EXPECT_EQ(janela.SpeedButton3->toolTip(), QStringLiteral("Primeira página"));
    EXPECT_EQ(janela.SpeedButton6->toolTip(), QStringLiteral("Última página"));
    QStringList zoom;
    for (int i = 0; i < janela.AdrockComboBox1->count(); ++i) {
        zoom << janela.AdrockComboBox1->itemText(i);
    }
    EXPECT_EQ(zoom, QStringList({"Largura da Página", "Página Inteira", "Tamanho Normal", "10%",
                                 "25%", "50%", "75%", "100%", "150%"}));
    QStringList menu;
    // Flattens each entry to "text|shortcut" and each separator to "-", so one list comparison
    // covers texts, keys and order.
    for (const auto* action : janela.PopupMenu1->actions()) {
        menu << (action->isSeparator() ? QStringLiteral("-")
                                       : action->text() + "|" + action->shortcut().toString());
    }
    EXPECT_EQ(menu, QStringList({"Imprime|Ctrl+P", "-", "Ir para página ...|Ctrl+G", "Zoom|Ctrl+Z",
                                 "-", "Sair|Esc"}));
}

TEST_F(PreviewWindow, GeneratesOnceWhenThePageEditTakesTheFocus) {
    Executar(janela, amostra.Report(), [&] {
        EXPECT_EQ(QApplication::focusWidget(), janela.NumEdit1);
        EXPECT_TRUE(janela.Executed());
        EXPECT_EQ(Last(), 3);
        EXPECT_EQ(janela.L_Status->text(), QStringLiteral("Página 1 de 3"));
        EXPECT_EQ(janela.AdrockComboBox1->currentIndex(), 0);
        EXPECT_EQ(janela.ppViewer1->GetZoomSetting(), report::ZoomSetting::PageWidth);
    });
}

// One long run in which each step starts from the page and scroll position the previous one left,
// so the order of the steps matters.
TEST_F(PreviewWindow, PagingKeysButtonsAndTypedPages) {
    Executar(janela, amostra.Report(), [&] {
        Key(Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(Page(), 3);
        EXPECT_EQ(janela.NumEdit1->Value(), 3);
        EXPECT_EQ(janela.L_Status->text(), QStringLiteral("Página 3 de 3"));
        Key(Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(Page(), 1);
        EXPECT_EQ(janela.NumEdit1->Value(), 1);

        // Page Down scrolls to the bottom of the page first, then turns it.
        auto* viewer = janela.ppViewer1;
        // The furthest scroll position: the height of the page less the part that is visible. It
        // must be above zero, or the page would fit the window and the scrolling steps would prove
        // nothing.
        const int bottom = viewer->VerticalRange() - viewer->VerticalVisible();
        ASSERT_GT(bottom, 0);
        while (viewer->VerticalPosition() < bottom) {
            Key(Qt::Key_PageDown);
            // An assertion, not an expectation: if the page turned too early, the position would
            // start again from the top and the loop might not end.
            ASSERT_EQ(Page(), 1);
        }
        Key(Qt::Key_PageDown);
        EXPECT_EQ(Page(), 2);
        // Turning forward lands at the top of the new page, while turning back lands at the bottom
        // of the previous one, so reading continues without a jump.
        EXPECT_EQ(viewer->VerticalPosition(), 0);
        Key(Qt::Key_PageUp);
        EXPECT_EQ(Page(), 1);
        EXPECT_EQ(viewer->VerticalPosition(), bottom);
        Key(Qt::Key_Home);
        EXPECT_EQ(viewer->VerticalPosition(), 0);
        Key(Qt::Key_Down);
        // One arrow key moves by exactly one scroll increment, counted from the top that Home has
        // just reached.
        EXPECT_EQ(viewer->VerticalPosition(), viewer->VerticalIncrement());

        // Page Down at the bottom of the last page does nothing.
        Key(Qt::Key_End, Qt::ControlModifier);
        Key(Qt::Key_End);
        Key(Qt::Key_PageDown);
        EXPECT_EQ(Page(), 3);
        EXPECT_EQ(viewer->VerticalPosition(), bottom);

        QTest::mouseClick(janela.SpeedButton3, Qt::LeftButton);
        EXPECT_EQ(Page(), 1);
        // Two clicks lead from page 1 to page 3; the first button before them sets a known start.
        QTest::mouseClick(janela.SpeedButton5, Qt::LeftButton);
        QTest::mouseClick(janela.SpeedButton5, Qt::LeftButton);
        EXPECT_EQ(Page(), 3);
        QTest::mouseClick(janela.SpeedButton4, Qt::LeftButton);
        EXPECT_EQ(Page(), 2);
        QTest::mouseClick(janela.SpeedButton3, Qt::LeftButton);
        QTest::mouseClick(janela.SpeedButton6, Qt::LeftButton);
        EXPECT_EQ(Page(), 3);

        // The number must replace the old one: without the selection, a 2 typed beside the 3 would
        // ask for another page.
        janela.NumEdit1->selectAll();
        QTest::keyClicks(janela.NumEdit1, "2");
        Key(Qt::Key_Return);
        EXPECT_EQ(Page(), 2);
        EXPECT_EQ(janela.NumEdit1->Value(), 2);
    });
}

TEST_F(PreviewWindow, APageThatIsNotAPageGoesToTheErrorHandler) {
    // Collects what reaches the application's error handler while it lives. It is declared outside
    // the run, so the lambda can count the messages after each step.
    printtest::CapturedErrors errors;
    Executar(janela, amostra.Report(), [&] {
        janela.NumEdit1->selectAll();
        QTest::keyClicks(janela.NumEdit1, "99");
        // The report has 3 pages, so 99 lies above the range; the 0 further down lies below it.
        Key(Qt::Key_Return);
        ASSERT_EQ(errors.Messages().size(), 1u);
        EXPECT_EQ(Page(), 1);
        // The page box shows the page on screen again, not the refused number.
        EXPECT_EQ(janela.NumEdit1->Value(), 1);
        QTest::mouseClick(janela.SpeedButton6, Qt::LeftButton); // last page, 3
        janela.NumEdit1->selectAll();
        QTest::keyClicks(janela.NumEdit1, "0");
        Key(Qt::Key_Return);
        // Both refusals are in the same collection, so two means that the 0 added exactly one
        // message.
        EXPECT_EQ(errors.Messages().size(), 2u);
        EXPECT_EQ(Page(), 3);
        EXPECT_EQ(janela.NumEdit1->Value(), 3);
        EXPECT_TRUE(janela.isVisible());
    });
}

TEST_F(PreviewWindow, ZoomListAndMenuShortcuts) {
    Executar(janela, amostra.Report(), [&] {
        auto* viewer = janela.ppViewer1;
        // The shortcut only moves the focus to the list; the zoom changes when an entry is chosen
        // there. The list stands at entry 0, so one Down reaches entry 1.
        Key(Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(QApplication::focusWidget(), janela.AdrockComboBox1);
        Key(Qt::Key_Down); // "Página Inteira"
        EXPECT_EQ(viewer->GetZoomSetting(), report::ZoomSetting::WholePage);
        EXPECT_EQ(QApplication::focusWidget(), janela.NumEdit1); // the focus comes back

        // Reaches an entry by arrow keys, as a user would, so the list's own handler sets the
        // zoom. From entry 2, "50%" is entry 5 and takes three presses of Down; going from entry 8
        // back to entry 0 takes eight of Up.
        const auto escolher = [&](const QString& item) {
            janela.AdrockComboBox1->setFocus();
            const int alvo = janela.AdrockComboBox1->findText(item);
            while (janela.AdrockComboBox1->currentIndex() != alvo) {
                Key(janela.AdrockComboBox1->currentIndex() < alvo ? Qt::Key_Down : Qt::Key_Up);
                // Each choice sends the focus back to the page edit, so it must return here before
                // the next arrow key, which would otherwise scroll the page.
                janela.AdrockComboBox1->setFocus();
            }
        };
        escolher(QStringLiteral("Tamanho Normal"));
        EXPECT_EQ(viewer->GetZoomSetting(), report::ZoomSetting::Percentage);
        const double normal = viewer->PixelsPerMm();
        EXPECT_EQ(viewer->ZoomPercentage(), 100);
        escolher(QStringLiteral("50%"));
        EXPECT_EQ(viewer->ZoomPercentage(), 50);
        escolher(QStringLiteral("100%"));
        // Normal size and 100% are two list entries for the same scale, so both must give the same
        // number of pixels per millimetre.
        EXPECT_DOUBLE_EQ(viewer->PixelsPerMm(), normal);
        escolher(QStringLiteral("150%"));
        EXPECT_EQ(viewer->ZoomPercentage(), 150);
        escolher(QStringLiteral("Largura da Página"));
        EXPECT_EQ(viewer->GetZoomSetting(), report::ZoomSetting::PageWidth);

        janela.AdrockComboBox1->setFocus();
        Key(Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(QApplication::focusWidget(), janela.NumEdit1);
    });
}

TEST_F(PreviewWindow, PrintAndCloseFromTheMenu) {
    int dialogs = 0;
    // Replaces the system's print dialog while this object lives. An empty result means cancelled,
    // so the test counts the requests and nothing is printed.
    const print::ScopedPrintDialog dialog([&](const print::PrintRequest&) {
        ++dialogs;
        return std::optional<print::PrintTarget>(); // the user cancels
    });
    Executar(janela, amostra.Report(), [&] {
        Key(Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(dialogs, 1);
        // The toolbar button must lead to the same dialog as the shortcut; that it can be clicked
        // at all shows that cancelling left the window open.
        QTest::mouseClick(janela.B_Imprime, Qt::LeftButton);
        EXPECT_EQ(dialogs, 2);
        Key(Qt::Key_Escape);
        EXPECT_FALSE(janela.isVisible());
    });
}

// A spooler that knows no queue.
class NoQueues : public print::RawSpooler {
public:
    // Denies every name, so the printer chosen in the test below counts as missing whatever
    // printers the machine has.
    bool PrinterExists(const std::string&) override { return false; }
    std::string DefaultPrinter() override { return {}; }
    int Submit(const std::string&, const std::string&, const std::string&) override { return 0; }
};

// A print that fails reaches the application's error handler, which translates it, and the
// preview stays open.
TEST_F(PreviewWindow, APrintFailureGoesToTheErrorHandler) {
    // Both replacements are scoped objects and must outlive the run; at the end of the test the
    // scopes end with them.
    const print::ScopedSpooler spooler(std::make_shared<NoQueues>());
    const print::ScopedPrintDialog dialog([](const print::PrintRequest&) {
        return std::optional(print::PrintTarget{.printer = "sumida"});
    });
    const printtest::CapturedErrors errors;
    Executar(janela, amostra.Report(), [&] {
        QTest::mouseClick(janela.B_Imprime, Qt::LeftButton);
        EXPECT_TRUE(janela.isVisible());
        // The preview is still open after the failure, so the script has to close it itself.
        Key(Qt::Key_Escape);
    });
    // The handler must receive exactly one message, in the user's language and naming the printer
    // that was chosen.
    EXPECT_EQ(errors.Messages(), std::vector<std::string>{"A impressora \"sumida\" não existe."});
}

} // namespace
