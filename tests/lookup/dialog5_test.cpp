// TF_PesquisaGlobal5 driven through the keyboard and mouse on the offscreen platform.
#include "fixture.h"
#include "helpers.h"

#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/SearchPanel.h"
#include "lookup/SearchStatement.h"

#include "app/messages.h"
#include "app/modal.h"
#include "forms/DataGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using lookuptest::Codes;
using lookuptest::kProducts;
using lookuptest::LookupFixture;
using Codes_t = std::vector<std::string>;

// GoogleTest constructs the members before it calls SetUp, so the fixture already exists when a
// test is about to be skipped. The order of the members matters too: the dialog is destroyed
// before the fixture, and so goes away before the database is closed.
class Dialog5Test : public ::testing::TestWithParam<db::Target> {
protected:
    void SetUp() override { LOOKUP_NEED_ENGINE(GetParam()); }

    LookupFixture fixture{GetParam()};
    std::unique_ptr<TF_PesquisaGlobal5> dialog = std::make_unique<TF_PesquisaGlobal5>();

    QLineEdit& Edit() const { return *dialog->Panel1->Word_Search; }
    // keyClicks inserts at the cursor, so text left by an earlier search has to be cleared first.
    void Type(const char* text) const {
        Edit().clear();
        QTest::keyClicks(&Edit(), text);
    }
    // Column positions count from 1: the result comes from CODIGO and the search runs on DESCRICAO
    // with operator 3, "Contendo". A ModalScript must be in place before this call, because the
    // script acts on the window while Open is still running.
    rtl::Variant OpenProducts() const { return dialog->Open(kProducts, 1, 2, 3, pgWordSearch); }
};

// "picanha" matches code 1 alone, so the Return that runs the search also closes the window, with
// no separate confirmation.
TEST_P(Dialog5Test, OneRowFoundConfirmsAtOnceAndReturnsTheCode) {
    bool closedBySearch = false;
    app::ModalScript script([&](QDialog& window) {
        EXPECT_EQ(dialog->Panel1->ComboBox1->currentText(), "DESCRICAO");
        EXPECT_EQ(dialog->Panel1->ComboBox2->currentText(), "Contendo");
        Type("picanha");
        QTest::keyClick(&Edit(), Qt::Key_Return);
        // Read inside the script, straight after the key, because a check made after Open could
        // not tell a window closed by the search from one closed by the end of the call.
        closedBySearch = !window.isVisible();
        return window.result();
    });
    const rtl::Variant result = OpenProducts();
    EXPECT_TRUE(closedBySearch);
    EXPECT_EQ(result.AsString(), "1");
    EXPECT_FALSE(dialog->Query.Active());
}

// "bovina" matches codes 1 and 2, so Return in the edit must search without confirming the dialog.
TEST_P(Dialog5Test, SeveralRowsStopOnTheFirstThenOkTakesTheRowChosen) {
    app::ModalScript script([&](QDialog& window) {
        Type("bovina");
        QTest::keyClick(&Edit(), Qt::Key_Return);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(Codes(dialog->Query), (Codes_t{"1", "2"}));
        // Codes has just walked the query to its end, so this also checks that the grid row stays
        // put while the query is read.
        EXPECT_EQ(dialog->DBGrid1->CurrentRow(), 0);
        // The silent abort kept the focus in the search edit.
        EXPECT_EQ(window.focusWidget(), &Edit());
        // From row 0, Down moves to code 2, and Return pressed in the grid, unlike Return in the
        // edit, accepts the row.
        dialog->DBGrid1->setFocus();
        QTest::keyClick(dialog->DBGrid1, Qt::Key_Down);
        QTest::keyClick(dialog->DBGrid1, Qt::Key_Return);
        return window.result();
    });
    EXPECT_EQ(OpenProducts().AsString(), "2");
    EXPECT_TRUE(fixture.Errors().empty());
}

// An empty text under "Contendo" becomes the pattern "%%", which matches every value except NULL.
// Code 8 has no description and therefore drops out. F3 runs this search even though the button is
// disabled.
TEST_P(Dialog5Test, EmptyTextWithContendoListsEveryRowWithAValueAndEscGivesNull) {
    Codes_t listed;
    app::ModalScript script([&](QDialog& window) {
        EXPECT_FALSE(dialog->B_Localiza->isEnabled());
        QTest::keyClick(&window, Qt::Key_F3);
        // Copied before Escape, because Codes returns an empty list once the query is closed.
        listed = Codes(dialog->Query);
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible());
        return window.result();
    });
    EXPECT_TRUE(OpenProducts().IsNull());
    EXPECT_EQ(listed, (Codes_t{"1", "2", "3", "4", "5", "6", "7", "9"}));
}

TEST_P(Dialog5Test, ReopeningShowsTheWholeListWithThePreviousTextSelected) {
    {
        // The inner block ends this script's life before the script for the second opening is
        // created.
        app::ModalScript script([&](QDialog& window) {
            Type("frango");
            QTest::keyClick(&Edit(), Qt::Key_Return);
            return window.result();
        });
        EXPECT_EQ(OpenProducts().AsString(), "4");
    }
    app::ModalScript script([&](QDialog& window) {
        EXPECT_EQ(Edit().text(), "frango");
        EXPECT_EQ(Edit().selectedText(), "frango");
        EXPECT_EQ(window.focusWidget(), &Edit());
        EXPECT_TRUE(dialog->B_Localiza->isEnabled());
        // Nine rows include code 8, which a search on the description would drop: the old text is
        // shown again but not applied.
        EXPECT_EQ(dialog->DBGrid1->RowCount(), 9);
        window.close(); // the close box
        return window.result();
    });
    EXPECT_TRUE(OpenProducts().IsNull());
}

// Each text matches exactly one row, so F3 closes the window by itself and the returned value
// depends just on the positions passed to Open.
TEST_P(Dialog5Test, ResultAndSearchColumnsAreChosenByPosition) {
    struct Case {
        int resultField;
        int defaultField;
        int defaultOperator;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {1, 2, 3, "frango", "4"},         // search the description, return the code
        {2, 1, 4, "4", "FRANGO INTEIRO"}, // search the code with "=", return the description
        {1, 2, 1, "linguica", "5"},       // "Iniciado"
        {1, 2, 2, "magra", "6"},          // "Finalizado"
    };
    for (const auto& c : cases) {
        app::ModalScript script([&](QDialog& window) {
            Type(c.text);
            QTest::keyClick(&window, Qt::Key_F3);
            return window.result();
        });
        EXPECT_EQ(
            dialog->Open(kProducts, c.resultField, c.defaultField, c.defaultOperator, pgWordSearch)
                .AsString(),
            c.expected)
            << c.text;
    }
}

// "carne" finds 6, 7 and 9. By description they become 6, 9, 7, because "CARNE 100%" comes before
// "CARNE MOIDA" and a space sorts before the underscore of "CARNE_MOIDA".
TEST_P(Dialog5Test, TitleClickAfterASearchSortsTheFilteredRows) {
    Codes_t filtered;
    Codes_t sorted;
    std::string statement;
    app::ModalScript script([&](QDialog& window) {
        Type("carne");
        QTest::keyClick(&window, Qt::Key_F3);
        filtered = Codes(dialog->Query);
        // Grid columns count from 0, so 1 is DESCRICAO here, while Open calls the same column 2.
        lookuptest::ClickTitle(*dialog->DBGrid1, 1);
        sorted = Codes(dialog->Query);
        lookuptest::ClickTitle(*dialog->DBGrid1, 1);
        statement = dialog->Query.SQL().Text();
        return app::mrCancel;
    });
    OpenProducts();
    EXPECT_EQ(filtered, (Codes_t{"6", "7", "9"}));
    EXPECT_EQ(sorted, (Codes_t{"6", "9", "7"}));
    EXPECT_NE(statement.find("WHERE UPPER(CAST(\"DESCRICAO\" AS VARCHAR2(4000))) LIKE"),
              std::string::npos);
    // Equal first and last positions mean the second click added no second marker. The next check
    // also requires the statement to end in a plain ORDER BY, so a repeated click does not switch
    // to descending.
    EXPECT_EQ(statement.find(lookup::kOrderByMarker), statement.rfind(lookup::kOrderByMarker));
    EXPECT_TRUE(statement.ends_with("ORDER BY \"DESCRICAO\"\n")) << statement;
}

struct SearchCase {
    const char* field;
    const char* op;
    const char* text;
    int caseOption; // 0 upper, 1 lower, 2 as typed
    Codes_t expected;
};

// Typed wildcards keep their meaning: "bovina%kg" spans the gap in codes 1 and 2, and the
// underscore in "CARNE_MOIDA" also matches the space of code 9. Quotes are plain data, so "' OR
// '1'='1" finds nothing. " kg " is trimmed before it becomes "%kg". "picanha" as typed misses the
// upper-case row, so LIKE has to respect case on both engines.
TEST_P(Dialog5Test, TypedValuesAreBoundWithWildcardsAndApostrophesIntact) {
    const SearchCase cases[] = {
        {"DESCRICAO", "Contendo", "d'agua", 0, {"5"}},
        {"DESCRICAO", "Contendo", "' OR '1'='1", 0, {}},
        {"DESCRICAO", "=", "x' OR 1=1 --", 0, {}},
        {"DESCRICAO", "Contendo", "bovina%kg", 0, {"1", "2"}},
        {"DESCRICAO", "Iniciado", "_rango", 0, {"4"}},
        {"DESCRICAO", "Contendo", "CARNE_MOIDA", 2, {"7", "9"}},
        {"DESCRICAO", "Contendo", "100%", 0, {"6"}},
        {"DESCRICAO", "Finalizado", " kg ", 0, {"1", "2", "3"}},
        {"DESCRICAO", "Contendo", "picanha", 2, {}},
        {"DESCRICAO", "Contendo", "picanha", 1, {"1"}},
        {"CODIGO", "=", "4", 0, {"4"}},
        {"CODIGO", ">", "7", 0, {"8", "9"}},
        {"CODIGO", "<>", "", 0, {}},
    };
    for (const auto& c : cases) {
        Codes_t found;
        app::ModalScript script([&](QDialog& window) {
            auto& panel = *dialog->Panel1;
            // One dialog serves all the cases, so field, operator and case option are set each
            // time and nothing rests on what the previous case left.
            panel.ComboBox1->setCurrentText(c.field);
            panel.ComboBox2->setCurrentText(c.op);
            QRadioButton* radios[] = {panel.RadioMaiuscula, panel.RadioMinuscula,
                                      panel.RadioIdentico};
            QTest::mouseClick(radios[c.caseOption], Qt::LeftButton);
            Type(c.text);
            QTest::keyClick(&window, Qt::Key_F3);
            // A single hit has already closed the window here, but the query stays open until Open
            // returns, so its rows can still be read.
            found = Codes(dialog->Query);
            return app::mrCancel;
        });
        OpenProducts();
        EXPECT_EQ(found, c.expected) << c.field << " " << c.op << " [" << c.text << "]";
    }
    EXPECT_TRUE(fixture.Errors().empty());
    // The full count shows that no typed text ran as a statement against the table.
    EXPECT_EQ(fixture.Scalar("SELECT COUNT(*) FROM PRODUTO"), "9");
}

// The failure happens inside a key event, so it goes to the installed handler and not to the
// caller of Open. The window stays open, with an empty grid and no wait cursor left behind.
TEST_P(Dialog5Test, RejectedSearchGoesToTheErrorHandlerWithTheCursorRestored) {
    bool stillOpen = false;
    app::ModalScript script([&](QDialog& window) {
        // The table goes away under the open list: the search statement is rejected.
        fixture.Exec("ALTER TABLE PRODUTO RENAME TO PRODUTO_ANTIGO");
        Type("x");
        QTest::keyClick(&window, Qt::Key_F3);
        stillOpen = window.isVisible();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(dialog->DBGrid1->RowCount(), 0);
        return app::mrCancel;
    });
    OpenProducts();
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(fixture.Errors().size(), 1u);
    EXPECT_NE(fixture.Errors()[0].find("PRODUTO"), std::string::npos) << fixture.Errors()[0];
}

// Here the statement fails before the window is shown: the script count stays 0 and the exception
// leaves Open itself.
TEST_P(Dialog5Test, RejectedStatementAtOpenReachesTheCaller) {
    app::ModalScript script([](QDialog&) { return app::mrOk; });
    EXPECT_ANY_THROW(dialog->Open("SELECT NADA FROM NENHUMA", 1, 2, 3, pgWordSearch));
    EXPECT_EQ(script.Count(), 0);
    EXPECT_FALSE(dialog->Query.Active());
}

// The padded order field still sorts by DESCRICAO, which puts "ALCATRA BOVINA KG" first, and
// Return takes that row. If code 8 were kept, its NULL description would by default sort first on
// SQLite and last on PostgreSQL.
TEST_P(Dialog5Test, ListStyleShowsNoSearchAndStartsSortedByOrderField) {
    std::string statementBefore;
    std::string statementAfter;
    app::ModalScript script([&](QDialog& window) {
        EXPECT_FALSE(dialog->Panel1->isVisibleTo(&window));
        EXPECT_FALSE(dialog->B_Localiza->isVisibleTo(&window));
        EXPECT_FALSE(dialog->Pesquisar1->isEnabled());
        EXPECT_EQ(window.focusWidget(), dialog->DBGrid1);
        statementBefore = dialog->Query.SQL().Text();
        QTest::keyClick(&window, Qt::Key_F3);
        statementAfter = dialog->Query.SQL().Text();
        QTest::keyClick(dialog->DBGrid1, Qt::Key_Return);
        return window.result();
    });
    const rtl::Variant result =
        dialog->Open("SELECT CODIGO, DESCRICAO FROM PRODUTO WHERE CODIGO <> 8", 2, 2, 3, pgSingle,
                     " DESCRICAO ");
    EXPECT_EQ(result.AsString(), "ALCATRA BOVINA KG");
    EXPECT_EQ(statementBefore, statementAfter);
}

// With no row found the window stays open, and OK then gives the same null as a cancel.
TEST_P(Dialog5Test, OkOnAnEmptyListGivesNull) {
    app::ModalScript script([&](QDialog& window) {
        Type("nada disso");
        QTest::keyClick(&window, Qt::Key_F3);
        EXPECT_EQ(dialog->DBGrid1->RowCount(), 0);
        QTest::mouseClick(dialog->B_OK, Qt::LeftButton);
        return window.result();
    });
    EXPECT_TRUE(OpenProducts().IsNull());
}

INSTANTIATE_TEST_SUITE_P(BothEngines, Dialog5Test, lookuptest::BothEngines(),
                         lookuptest::BackendName);

} // namespace
