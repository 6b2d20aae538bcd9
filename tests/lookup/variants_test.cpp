// Where TF_PesquisaGlobal2 and TF_PesquisaGlobal differ from TF_PesquisaGlobal5.
#include "fixture.h"
#include "helpers.h"

#include "lookup/C_PesquisaGlobal.h"
#include "lookup/C_PesquisaGlobal2.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/SearchPanel.h"

#include "app/messages.h"
#include "app/modal.h"
#include "forms/DataGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using lookuptest::Codes;
using lookuptest::LookupFixture;
using Codes_t = std::vector<std::string>;

constexpr const char* kWithRowId = "SELECT ROWID, CODIGO, DESCRICAO FROM PRODUTO ORDER BY CODIGO";

// make and open belong together: open casts the base reference down with static_cast, which checks
// nothing, so a case that pairs one dialog's make with the other's open has undefined behaviour.
struct VariantCase {
    const char* name;
    std::function<std::unique_ptr<TWordSearchDialog>()> make;
    // Opens with ResultField 2 (the code), DefaultField 3 and the variant's "Contendo".
    std::function<rtl::Variant(TWordSearchDialog&)> open;
    const char* firstOperator;
    const char* buttonCaption;
    bool buttonEnabledWhileEmpty;
    bool oneRowConfirms;
    bool rowIdOffered;
    bool rowIdShown;
    QSize size;
};

// gtest builds the fixture member with the test object and calls SetUp after that, so the engine
// check runs when the database is already there.
class SearchVariants : public ::testing::TestWithParam<db::Target> {
protected:
    void SetUp() override { LOOKUP_NEED_ENGINE(GetParam()); }

    LookupFixture fixture{GetParam()};
};

TEST_P(SearchVariants, DifferencesOfTheTwoStatementDialogs) {
    if (fixture.OnServer())
        GTEST_SKIP() << "ROWID has no translation for the server in the data-access layer";
    // Both calls ask for the same result through different operator numbers. ROWID counts as
    // column 1, so 2 is CODIGO and 3 is DESCRICAO. TF_PesquisaGlobal2 has "Contendo" as its first
    // operator and takes 1; TF_PesquisaGlobal5 starts with "Iniciado" and takes 3.
    const VariantCase cases[] = {
        {"TF_PesquisaGlobal5", [] { return std::make_unique<TF_PesquisaGlobal5>(); },
         [](TWordSearchDialog& d) {
             return static_cast<TF_PesquisaGlobal5&>(d).Open(kWithRowId, 2, 3, 3, pgWordSearch);
         },
         "Iniciado", "&Localizar", false, true, false, false, QSize(540, 438)},
        {"TF_PesquisaGlobal2", [] { return std::make_unique<TF_PesquisaGlobal2>(); },
         [](TWordSearchDialog& d) {
             return static_cast<TF_PesquisaGlobal2&>(d).Open(kWithRowId, 2, 3, 1, pgWordSearch);
         },
         "Contendo", "&Pesquisar", true, false, true, true, QSize(705, 440)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto dialog = c.make();
        // These two flags are filled while the dialog is open and compared after Open returns.
        bool closedBySearch = false;
        bool rowIdColumnShown = false;
        // The script has to be in place before c.open, because it plays the user inside that call
        // and the result it returns ends the dialog.
        app::ModalScript script([&](QDialog& window) {
            auto& panel = *dialog->Panel1;
            EXPECT_EQ(panel.ComboBox2->itemText(0), c.firstOperator);
            EXPECT_EQ(panel.ComboBox2->currentText(), "Contendo");
            EXPECT_EQ(panel.ComboBox1->currentText(), "DESCRICAO");
            // findText gives -1 for a missing entry, and MatchFixedString ignores case, so the
            // check doesn't depend on how the dialog spells the column name.
            EXPECT_EQ(panel.ComboBox1->findText("ROWID", Qt::MatchFixedString) >= 0,
                      c.rowIdOffered);
            const int rowIdColumn = dialog->DBGrid1->ColumnIndex("ROWID");
            // The column may be absent from the grid or present but hidden; both count as not
            // shown. The index test comes first so that isColumnHidden is not asked about a
            // negative column.
            rowIdColumnShown = rowIdColumn >= 0 && !dialog->DBGrid1->isColumnHidden(rowIdColumn);
            EXPECT_EQ(dialog->B_Localiza->text(), c.buttonCaption);
            EXPECT_EQ(dialog->B_Localiza->isEnabled(), c.buttonEnabledWhileEmpty);
            EXPECT_EQ(window.focusWidget(), panel.Word_Search);
            // In the TF_PesquisaGlobal5 case the button was disabled a moment ago, so this typing
            // is what enables it. The other dialog had it enabled from the start.
            QTest::keyClicks(panel.Word_Search, "frango");
            EXPECT_TRUE(dialog->B_Localiza->isEnabled());
            QTest::keyClick(&window, Qt::Key_F3);
            closedBySearch = !window.isVisible();
            // A single hit closes TF_PesquisaGlobal5 by itself. TF_PesquisaGlobal2 stays open with
            // its one row, and Return in the grid has to confirm it. Both paths must end with code
            // 4.
            if (!closedBySearch) {
                EXPECT_EQ(Codes(dialog->Query).size(), 1u);
                QTest::keyClick(dialog->DBGrid1, Qt::Key_Return);
            }
            return window.result();
        });
        EXPECT_EQ(c.open(*dialog).AsString(), "4");
        EXPECT_EQ(closedBySearch, c.oneRowConfirms);
        EXPECT_EQ(rowIdColumnShown, c.rowIdShown);
        EXPECT_EQ(dialog->size(), c.size);
    }
    EXPECT_TRUE(fixture.Errors().empty());
}

class OldestDialogTest : public ::testing::TestWithParam<db::Target> {
protected:
    void SetUp() override { LOOKUP_NEED_ENGINE(GetParam()); }

    LookupFixture fixture{GetParam()};
    // Declared after the fixture, so the dialog and its query are destroyed before the database
    // they use.
    std::unique_ptr<TF_PesquisaGlobal> dialog = std::make_unique<TF_PesquisaGlobal>();

    // This dialog takes its statement and options from members set before Open, not from
    // arguments. ResultField is 1 because these statements have no ROWID and CODIGO comes first.
    void Prepare(const char* sql) {
        dialog->Query.SQL().SetText(sql);
        dialog->ResultField = 1;
        dialog->WordSearch = true;
    }
};

constexpr const char* kByWordSearch =
    "SELECT CODIGO, DESCRICAO FROM PRODUTO WHERE UPPER(DESCRICAO) LIKE :WordSearch "
    "ORDER BY CODIGO";

// One session goes through the three search modes and confirms a row; a second Open on the same
// dialog is then cancelled, to tell what Open returns from what GetResults remembers.
TEST_P(OldestDialogTest, SearchModesBindTheTextAndResultsKeepTheLastOk) {
    // Text put in before Open must be gone when the dialog shows, which the script checks first.
    dialog->Word_Search->setText("left over");
    Prepare(kByWordSearch);
    Codes_t atShow;
    Codes_t contained;
    Codes_t started;
    Codes_t ended;
    app::ModalScript script([&](QDialog& window) {
        EXPECT_TRUE(dialog->Word_Search->text().isEmpty());
        EXPECT_TRUE(dialog->Panel1->isVisibleTo(&window));
        EXPECT_EQ(dialog->B_Localiza->text(), "&Pesquisar");
        EXPECT_TRUE(dialog->B_Localiza->isEnabled());
        // Read before any search: the statement already filters on :WordSearch, so the value bound
        // at opening has to let all eight products through.
        atShow = Codes(dialog->Query);
        // No radio button has been clicked yet, so this shows the initial mode. It finds the word
        // inside the text, as in product 1, PICANHA BOVINA KG.
        QTest::keyClicks(dialog->Word_Search, " bovina ");
        QTest::keyClick(dialog->Word_Search, Qt::Key_Return);
        contained = Codes(dialog->Query);
        EXPECT_EQ(window.focusWidget(), dialog->DBGrid1);
        QTest::mouseClick(dialog->RadioIniciado, Qt::LeftButton);
        // setText replaces the previous word, where keyClicks would add to it.
        dialog->Word_Search->setText("carne_");
        QTest::keyClick(&window, Qt::Key_F3);
        started = Codes(dialog->Query);
        QTest::mouseClick(dialog->RadioFinalizado, Qt::LeftButton);
        dialog->Word_Search->setText("moida");
        QTest::keyClick(&window, Qt::Key_F3);
        ended = Codes(dialog->Query);
        // Rows count from 0. The last search left 7 and 9, so row 1 is product 9, the code that
        // Open then returns.
        dialog->DBGrid1->SetCurrentRow(1);
        QTest::keyClick(dialog->DBGrid1, Qt::Key_Return);
        return window.result();
    });
    EXPECT_EQ(dialog->Open().AsString(), "9");
    EXPECT_EQ(atShow, (Codes_t{"1", "2", "3", "4", "5", "6", "7", "9"}));
    EXPECT_EQ(contained, (Codes_t{"1", "2"}));
    EXPECT_EQ(started, (Codes_t{"6", "7", "9"})); // "_" stands for any character
    EXPECT_EQ(ended, (Codes_t{"7", "9"}));
    // GetResults counts columns from 1, so 2 is DESCRICAO of the confirmed row.
    EXPECT_EQ(dialog->GetResults(2).AsString(), "CARNE MOIDA");

    Prepare(kByWordSearch);
    app::ModalScript cancel([](QDialog& window) {
        QTest::keyClick(&window, Qt::Key_Escape);
        return window.result();
    });
    // A cancelled Open returns null, yet GetResults still answers with product 9 from the earlier
    // confirmation. Column 3 throws because the statement selects two columns.
    EXPECT_TRUE(dialog->Open().IsNull());
    EXPECT_EQ(dialog->GetResults(1).AsString(), "9");
    EXPECT_ANY_THROW(dialog->GetResults(3));
}

// The statement has no :WordSearch parameter, so the grid is filled without a search and Return
// takes its first row. ResultField 2 makes the result the description of product 1 instead of its
// code.
TEST_P(OldestDialogTest, WithoutWordSearchThePanelAndF3AreOff) {
    dialog->Query.SQL().SetText("SELECT CODIGO, DESCRICAO FROM PRODUTO ORDER BY CODIGO");
    dialog->WordSearch = false;
    dialog->ResultField = 2;
    app::ModalScript script([&](QDialog& window) {
        EXPECT_FALSE(dialog->Panel1->isVisibleTo(&window));
        EXPECT_FALSE(dialog->Pesquisar1->isEnabled());
        QTest::keyClick(dialog->DBGrid1, Qt::Key_Return);
        return window.result();
    });
    EXPECT_EQ(dialog->Open().AsString(), "PICANHA BOVINA KG");
}

TEST_P(OldestDialogTest, TitleClickAlternatesAscendingAndDescending) {
    // No ORDER BY here, so the order seen after each click comes from the title click alone.
    Prepare("SELECT CODIGO, DESCRICAO FROM PRODUTO WHERE UPPER(DESCRICAO) LIKE :WordSearch");
    Codes_t ascending;
    Codes_t descending;
    std::string statement;
    app::ModalScript script([&](QDialog& window) {
        QTest::keyClicks(dialog->Word_Search, "carne");
        QTest::keyClick(&window, Qt::Key_F3);
        // Titles count from 0, so 1 is DESCRICAO. By description the order is 6, 9, 7, which
        // differs from the order by code and so can't be mistaken for it. Only the three matches
        // come back, so the search stays in force through the sort.
        lookuptest::ClickTitle(*dialog->DBGrid1, 1);
        ascending = Codes(dialog->Query);
        lookuptest::ClickTitle(*dialog->DBGrid1, 1);
        descending = Codes(dialog->Query);
        statement = dialog->Query.SQL().Text();
        return app::mrCancel;
    });
    dialog->Open();
    EXPECT_EQ(ascending, (Codes_t{"6", "9", "7"}));
    EXPECT_EQ(descending, (Codes_t{"7", "9", "6"}));
    // The direction is also kept as a comment inside the statement text.
    EXPECT_NE(statement.find("order by \"DESCRICAO\" DESC /* ORDER DESC */"), std::string::npos)
        << statement;
    EXPECT_TRUE(fixture.Errors().empty());
}

TEST_P(OldestDialogTest, SortThatBreaksTheStatementSaysErroNoFiltroAndRestoresIt) {
    // "where" inside a column name: the rebuilt statement is not valid SQL.
    constexpr const char* kTricky = "SELECT CODIGO, DESCRICAO AS NOWHERE_X FROM PRODUTO "
                                    "WHERE UPPER(DESCRICAO) LIKE :WordSearch ORDER BY CODIGO";
    Prepare(kTricky);
    app::MessageScript messages([](const app::ShownMessage&) { return app::mrOk; });
    Codes_t after;
    std::string statement;
    app::ModalScript script([&](QDialog& window) {
        // Clicking CODIGO makes the dialog rebuild the statement. That fails, and the earlier text
        // and rows must be back before the script goes on.
        lookuptest::ClickTitle(*dialog->DBGrid1, 0);
        after = Codes(dialog->Query);
        statement = dialog->Query.SQL().Text();
        return window.result();
    });
    dialog->Open();
    // ASSERT rather than EXPECT, since the next lines index the first message.
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].text, "Erro no filtro!");
    EXPECT_EQ(messages.Shown()[0].icon, app::MsgIcon::Error);
    EXPECT_EQ(messages.Shown()[0].buttons, app::mbOK);
    // The text is compared whole. The added newline is the one SQL().Text() puts after the
    // statement's line.
    EXPECT_EQ(statement, std::string(kTricky) + "\n");
    EXPECT_EQ(after, (Codes_t{"1", "2", "3", "4", "5", "6", "7", "9"}));
    EXPECT_TRUE(fixture.Errors().empty()); // the silent abort shows nothing more
}

INSTANTIATE_TEST_SUITE_P(BothEngines, SearchVariants, lookuptest::BothEngines(),
                         lookuptest::BackendName);

INSTANTIATE_TEST_SUITE_P(BothEngines, OldestDialogTest, lookuptest::BothEngines(),
                         lookuptest::BackendName);

} // namespace
