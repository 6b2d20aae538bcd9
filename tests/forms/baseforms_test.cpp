// The base windows driven by keys and clicks: Enter moving through the controls, Esc closing
// through the close button, the toolbar, the exit check of "Localizar" and the column sort.

#include "gridfixture.h"

#include "forms/C_Consult_Form5.h"
#include "forms/DataGrid.h"

#include "app/application.h"
#include "db/query.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using forms::TF_Consult_Form5;
using forms::TF_Single_Form5;

// A window with two edits, a memo and a grid, in that tab order.
class SampleForm : public TF_Consult_Form5 {
public:
    // Qt chains the focus in the order widgets are created, so moving one of these lines changes
    // where Enter goes. ClientArea is the parent and deletes them, which is why plain pointers are
    // enough.
    SampleForm() {
        first = new QLineEdit(ClientArea());
        second = new QLineEdit(ClientArea());
        memo = new QPlainTextEdit(ClientArea());
        grid = new forms::TDataGrid(ClientArea());
        for (QWidget* w : std::initializer_list<QWidget*>{first, second, memo, grid})
            ClientLayout()->addWidget(w);
    }
    QLineEdit* first;
    QLineEdit* second;
    QPlainTextEdit* memo;
    forms::TDataGrid* grid;
};

// Records what reaches the application's exception handling.
class HandlerScope {
public:
    HandlerScope() {
        // The callback holds a pointer to this object, so the destructor has to remove it before
        // the list of messages is gone.
        app::Application().SetOnException(
            [this](const std::exception& e) { messages.push_back(e.what()); });
    }
    ~HandlerScope() { app::Application().SetOnException({}); }
    std::vector<std::string> messages;
};

class BaseFormsTest : public ::testing::TestWithParam<db::Target> {
protected:
    // Key and focus checks need a window that is shown and active. If it never appears, the
    // assertion keeps the test body from running.
    void SetUp() override {
        QORDA_NEED_ENGINE(GetParam());
        form_ = std::make_unique<SampleForm>();
        form_->show();
        form_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    }
    // The statement ends with the WHERE marker and has no ORDER BY block, which is the starting
    // point the sort tests rely on. The grid is attached after the query is open.
    void OpenGrid() {
        query_.SQL().Add("SELECT CODIGO, DESCRICAO, PRECO FROM QORDA.ITEM");
        query_.SQL().Add("/* Clausula WHERE */");
        query_.Open();
        form_->grid->SetQuery(&query_);
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (int i = 0; i < query_.SQL().Count(); ++i)
            lines.push_back(query_.SQL()[i]);
        return lines;
    }

    // Members are destroyed from the last to the first: the window with its grid, then the query
    // the grid reads, then the database. Changing their order would leave the grid or the query
    // pointing at something already gone.
    formstest::GridDatabase database_{4, GetParam()};
    db::TQuery query_{formstest::kDatabase};
    std::unique_ptr<SampleForm> form_;
};

TEST_P(BaseFormsTest, EnterMovesThroughEditsStartsMemoLinesAndWalksGridColumns) {
    OpenGrid();
    form_->first->setFocus();
    QTest::keyClicks(form_->first, "abc");
    QTest::keyClick(form_->first, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form_->second);
    EXPECT_EQ(form_->first->text(), "abc"); // swallowed: nothing typed

    QTest::keyClick(form_->second, Qt::Key_Enter); // the keypad Enter is the same key
    EXPECT_EQ(QApplication::focusWidget(), form_->memo);

    QTest::keyClicks(form_->memo, "x");
    QTest::keyClick(form_->memo, Qt::Key_Return);
    // This letter lands on the second line, which shows that Enter in the memo broke the line
    // instead of moving the focus.
    QTest::keyClicks(form_->memo, "y");
    EXPECT_EQ(form_->memo->toPlainText(), "x\ny");
    EXPECT_EQ(QApplication::focusWidget(), form_->memo);

    form_->grid->setFocus();
    // The grid has columns 0 to 2. From column 1, Enter goes to 2 and then wraps to 0, while the
    // row stays at 1 and the focus stays in the grid.
    form_->grid->SetCurrentRow(1);
    form_->grid->SetSelectedIndex(1);
    QTest::keyClick(form_->grid, Qt::Key_Return);
    EXPECT_EQ(form_->grid->SelectedIndex(), 2);
    QTest::keyClick(form_->grid, Qt::Key_Return); // last column: back to the first
    EXPECT_EQ(form_->grid->SelectedIndex(), 0);
    EXPECT_EQ(form_->grid->CurrentRow(), 1);
    EXPECT_EQ(QApplication::focusWidget(), form_->grid);
}

TEST_P(BaseFormsTest, EnterReachesTheGridAfterTheColumnMoves) {
    OpenGrid();
    int entered = 0;
    QObject::connect(form_->grid, &forms::TDataGrid::EnterPressed, [&] {
        ++entered;
        // Checked inside the handler because the order matters: a handler of EnterPressed already
        // finds the column moved from 0 to 1.
        EXPECT_EQ(form_->grid->SelectedIndex(), 1); // the window saw the key first
    });
    form_->grid->setFocus();
    form_->grid->SetCurrentRow(0);
    form_->grid->SetSelectedIndex(0);
    QTest::keyClick(form_->grid, Qt::Key_Return);
    // One key press gives one signal, although both the window and the grid handle the key.
    EXPECT_EQ(entered, 1);
}

TEST_P(BaseFormsTest, EscClicksTheCloseButtonAndItsHandlers) {
    int clicks = 0;
    // Counting clicks on the button shows that Esc goes through it, so whatever is attached to the
    // button runs as well as the closing.
    QObject::connect(form_->B_Sair, &QToolButton::clicked, [&] { ++clicks; });
    form_->first->setFocus();
    QTest::keyClick(form_->first, Qt::Key_Escape);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(form_->isVisible());

    // Closing only hides the window, so the same object can be shown again for the second way out.
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    form_->Sair1->trigger(); // the pop-up menu's item does the same
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(form_->isVisible());
}

TEST_P(BaseFormsTest, ToolbarHoldsTheListButtonsInOrder) {
    std::vector<QString> names;
    // An action without a widget gives null here and is skipped. Visibility is taken from the
    // action, so a button hidden in the toolbar does not count.
    for (QAction* action : form_->ToolBar1->actions())
        if (QWidget* w = form_->ToolBar1->widgetForAction(action); w && action->isVisible())
            names.push_back(w->objectName());
    const std::vector<QString> expected{"Panel_Separator_1", "B_Sair",    "ToolButton1",
                                        "B_Localiza",        "b_detalhe", "b_imprime"};
    EXPECT_EQ(names, expected); // b_grafico is there but hidden
    EXPECT_FALSE(form_->b_grafico->isVisible());
    EXPECT_EQ(form_->B_Sair->toolTip(), "Fechar a janela");
    EXPECT_EQ(form_->B_Localiza->text(), "&Localizar");
    EXPECT_EQ(form_->windowTitle(), "<Inserir um Título>");

    TF_Single_Form5 single;
    EXPECT_EQ(single.B_Sair->toolTip(), "Fechar a tela");
    // In this window the menu item itself carries Esc as its shortcut.
    EXPECT_EQ(single.Sair1->shortcut(), QKeySequence(Qt::Key_Escape));
}

TEST_P(BaseFormsTest, LocalizarTakesTheFocusSoTheExitCheckRunsFirst) {
    form_->first->setFocus();
    ASSERT_TRUE(form_->first->hasFocus());
    QTest::keyClicks(form_->first, "12"); // an edited field checks itself when it is left
    int exits = 0;
    QObject::connect(form_->first, &QLineEdit::editingFinished, [&] { ++exits; });
    // A QToolButton does not take the focus by default when clicked, so the edit would not be left
    // and editingFinished would not fire. The window has to move the focus itself; the check then
    // runs exactly once.
    QTest::mouseClick(form_->B_Localiza, Qt::LeftButton);
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(form_->first->hasFocus());
}

TEST_P(BaseFormsTest, TitleClicksKeepOneOrderByBlockAtTheEnd) {
    // The sort names the column quoted, "PRECO", as Oracle spells a name created unquoted; the
    // server holds that column as preco.
    HandlerScope handler; // a failing reopen ends the test instead of waiting on a message box
    OpenGrid();
    // Connects the sort to the title clicks of this grid; the real clicks below depend on it.
    form_->SortOnTitleClick(*form_->grid);
    QHeaderView* header = form_->grid->horizontalHeader();
    const auto clickTitle = [&](int column) {
        // Aims at the middle of the title, since a press near its edge would start resizing the
        // column. The position is relative to the header's viewport, which receives the click.
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    };
    // Without an ORDER BY block yet, the first click appends the WHERE marker and the block.
    clickTitle(2);
    // The WHERE marker stands twice: one from OpenGrid and one added with the new block. The
    // missing ORDER BY marker alone decides that both are appended, whether or not a WHERE marker
    // is already there.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"SELECT CODIGO, DESCRICAO, PRECO FROM QORDA.ITEM",
                                                 "/* Clausula WHERE */", "/* Clausula WHERE */",
                                                 "/* Clausula ORDER BY */", "ORDER BY \"PRECO\""}));
    // The sort also opens the query again after changing its text, since the change closes it.
    EXPECT_TRUE(query_.Active());

    // The second click replaces the block and adds nothing else.
    clickTitle(1);
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"SELECT CODIGO, DESCRICAO, PRECO FROM QORDA.ITEM",
                                        "/* Clausula WHERE */", "/* Clausula WHERE */",
                                        "/* Clausula ORDER BY */", "ORDER BY \"DESCRICAO\""}));
    // The rows really were read again in the new order, and all four are still there.
    EXPECT_EQ(form_->grid->CellText(0, 1), "Item 1");
    EXPECT_EQ(form_->grid->RowCount(), 4);
    // The streamed text is evaluated only when the check fails, so front is not called on an empty
    // list.
    EXPECT_TRUE(handler.messages.empty()) << handler.messages.front();
}

// Works on the SQL lines alone, so the query needs no database and the test runs once, not per
// engine.
TEST(SortStatementTest, RewritesTheStatementByTheMarkers) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        const char* field;
        std::vector<std::string> expected;
    };
    const std::string where = "/* Clausula WHERE */";
    const std::string order = "/* Clausula ORDER BY */";
    // The rule behind the cases: the last line after the first that contains the ORDER BY marker
    // is cut together with everything below it, then a plain marker and the new clause are added.
    // In the longer-line case the indented marker line and the "x" both go. With two markers the
    // earlier one and its "x" stay. If no such line exists, a WHERE marker is added as well. A
    // quote in the name is doubled, so A"B becomes "A""B".
    const std::vector<Case> cases{
        {"no markers: WHERE marker added once",
         {"select * from t"},
         "A",
         {"select * from t", where, order, "ORDER BY \"A\""}},
        {"ORDER BY block replaced",
         {"select * from t", where, "and x = 1", order, "ORDER BY \"A\""},
         "B",
         {"select * from t", where, "and x = 1", order, "ORDER BY \"B\""}},
        {"last marker line wins",
         {"select 1", order, "x", order, "ORDER BY \"A\""},
         "C",
         {"select 1", order, "x", order, "ORDER BY \"C\""}},
        {"marker on the first line does not count",
         {order + " select * from t"},
         "A",
         {order + " select * from t", where, order, "ORDER BY \"A\""}},
        {"marker inside a longer line",
         {"select * from t", "  " + order + " -- sort", "x"},
         "A",
         {"select * from t", order, "ORDER BY \"A\""}},
        {"embedded quote doubled",
         {"select 1"},
         "A\"B",
         {"select 1", where, order, "ORDER BY \"A\"\"B\""}},
    };
    for (const Case& c : cases) {
        db::TQuery query;
        for (const std::string& line : c.lines)
            query.SQL().Add(line);
        forms::SortStatementBy(query.SQL(), c.field);
        std::vector<std::string> got;
        for (int i = 0; i < query.SQL().Count(); ++i)
            got.push_back(query.SQL()[i]);
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST_P(BaseFormsTest, AFailingSortRestoresTheCursorAndReachesTheErrorHandler) {
    HandlerScope handler;
    query_.SQL().Add("SELECT CODIGO, DESCRICAO FROM QORDA.ITEM");
    query_.Open();
    form_->grid->SetQuery(&query_);
    form_->SortOnTitleClick(*form_->grid);
    // The statement ends in a comment line, so the appended sort turns it into invalid SQL.
    query_.SQL().Set(0, "SELECT CODIGO, DESCRICAO FROM QORDA.ITEM_INEXISTENTE");
    emit form_->grid->TitleClicked(0);
    // Exactly one message is expected. The assertion also guards the access to the first element
    // below.
    ASSERT_EQ(handler.messages.size(), 1u);
    EXPECT_NE(handler.messages[0].find("ITEM_INEXISTENTE"), std::string::npos)
        << handler.messages[0];
    // A null override cursor means that a cursor set during the sort was taken off again although
    // the open failed. The query stays closed and the grid shows no rows.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(query_.Active());
    EXPECT_EQ(form_->grid->RowCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothEngines, BaseFormsTest,
                         ::testing::Values(db::Target::SQLite, db::Target::PostgreSQL),
                         enginetest::BackendName);

TEST(FormCreateTest, HandlesWaitingEventsBeforeTheWindowBuildsItself) {
    bool ran = false;
    // A queued call waits until events are processed. The test never does that itself, so the flag
    // can only be set while the form is being constructed.
    QMetaObject::invokeMethod(
        qApp, [&] { ran = true; }, Qt::QueuedConnection);
    TF_Single_Form5 form;
    EXPECT_TRUE(ran);
}

} // namespace
