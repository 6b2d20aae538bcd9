// TF_PesquisaGlobal5Report: the parameter record, multiple selection, the active filter and the
// marks that never reach the database.
#include "fixture.h"
#include "helpers.h"

#include "lookup/C_PesquisaGlobal5Report.h"
#include "lookup/ReportGridModel.h"
#include "lookup/SearchPanel.h"

#include "app/messages.h"
#include "app/modal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

using lookuptest::Codes;
using lookuptest::LookupFixture;
using Codes_t = std::vector<std::string>;

// The dialog is declared after the fixture, so it is created once the database is open and
// destroyed before the database closes.
class ReportDialogTest : public ::testing::TestWithParam<db::Target> {
protected:
    void SetUp() override { LOOKUP_NEED_ENGINE(GetParam()); }

    LookupFixture fixture{GetParam()};
    std::unique_ptr<TF_PesquisaGlobal5Report> dialog = std::make_unique<TF_PesquisaGlobal5Report>();

    // Needed before every Open, because Open puts the whole record back to its defaults. Fields
    // not set here keep those defaults: result column 1, search column 2, operator 3.
    void Request(const char* sql, bool multiple) {
        dialog->parametrosPesquisa.Sql = sql;
        dialog->parametrosPesquisa.utilizaMultiplasSelecao = multiple;
    }
    QTableView& Grid() const { return *dialog->cxGrid1DBTableView1; }
    Codes_t Items(const rtl::TStringList& list) const { return list.Lines(); }
    // Every row starts with SEL 0, so the sum stays "0" as long as no tick is written to the
    // table.
    std::string MarksInTable() const { return fixture.Scalar("SELECT SUM(SEL) FROM PRODUTO"); }
};

// A single row is accepted as soon as the window is shown, so the script already finds it hidden.
// The result is the code and not the SEL value, because result positions skip the selection
// column: position 1 is CODIGO here.
TEST_P(ReportDialogTest, OneRowIsReturnedEvenUnticked) {
    Request("SELECT SEL, CODIGO, DESCRICAO FROM PRODUTO WHERE CODIGO = 4", true);
    bool closedAtShow = false;
    app::ModalScript script([&](QDialog& window) {
        closedAtShow = !window.isVisible();
        return window.result();
    });
    const auto result = dialog->Open();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(closedAtShow);
    EXPECT_EQ(Items(*result), (Codes_t{"4"}));
}

// Confirming with nothing ticked gives an empty list, which callers can tell from the null pointer
// of a cancel. This holds for several rows; a single row is returned without a tick.
TEST_P(ReportDialogTest, TickedRowsAreReturnedInListOrderAndNoneTickedGivesAnEmptyList) {
    constexpr const char* kThree =
        "SELECT SEL, CODIGO, DESCRICAO FROM PRODUTO WHERE CODIGO IN (1, 2, 4) ORDER BY CODIGO";
    Request(kThree, true);
    app::ModalScript untouched([&](QDialog& window) {
        EXPECT_TRUE(dialog->pnlMultiplasSelecao->isVisibleTo(&window));
        EXPECT_FALSE(Grid().isColumnHidden(lookup::TReportGridModel::kSelectionColumn));
        // The selection column is not offered as a search field and is not counted either, so
        // default field 2 is DESCRICAO although it stands third in the SELECT.
        EXPECT_EQ(dialog->Panel1->ComboBox1->findText("SEL"), -1);
        EXPECT_EQ(dialog->Panel1->ComboBox1->currentText(), "DESCRICAO");
        QTest::keyClick(&Grid(), Qt::Key_Return);
        return window.result();
    });
    auto result = dialog->Open();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(Items(*result).empty());

    // The first Open emptied the record, so the same request has to be filled in again.
    Request(kThree, true);
    app::ModalScript ticked([&](QDialog& window) {
        Grid().setFocus();
        // The grid starts on row 0. Each Down moves one row and Space ticks it, so codes 2 and 4
        // are marked and code 1 is passed over.
        QTest::keyClick(&Grid(), Qt::Key_Down);
        QTest::keyClick(&Grid(), Qt::Key_Space);
        QTest::keyClick(&Grid(), Qt::Key_Down);
        QTest::keyClick(&Grid(), Qt::Key_Space);
        QTest::keyClick(&Grid(), Qt::Key_Return);
        return window.result();
    });
    result = dialog->Open();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(Items(*result), (Codes_t{"2", "4"}));
    EXPECT_EQ(MarksInTable(), "0");
}

// Selecting all gives 1 1 1, the first inversion 0 0 0 and the second 1 1 1 again, so OK returns
// all three codes. The table is read both while the window is open and after OK, so a write at
// either moment would show.
TEST_P(ReportDialogTest, MarkButtonsChangeOnlyTheCache) {
    Request("SELECT SEL, CODIGO, DESCRICAO FROM PRODUTO WHERE CODIGO IN (1, 2, 4) ORDER BY CODIGO",
            true);
    Codes_t afterInvert;
    app::ModalScript script([&](QDialog& window) {
        QTest::mouseClick(dialog->b_SelecionarTodos, Qt::LeftButton);
        QTest::mouseClick(dialog->b_InverterSelecao, Qt::LeftButton);
        for (int row = 0; row < 3; ++row) {
            // Qt::CheckStateRole is the value a view draws its check box from, so this compares
            // what the user would see.
            afterInvert.push_back(
                dialog->GridModel()
                            .data(dialog->GridModel().index(row, 0), Qt::CheckStateRole)
                            .toInt() == Qt::Checked
                    ? "1"
                    : "0");
        }
        QTest::mouseClick(dialog->b_InverterSelecao, Qt::LeftButton);
        EXPECT_EQ(MarksInTable(), "0");
        QTest::mouseClick(dialog->B_OK, Qt::LeftButton);
        return window.result();
    });
    const auto result = dialog->Open();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(afterInvert, (Codes_t{"0", "0", "0"}));
    EXPECT_EQ(Items(*result), (Codes_t{"1", "2", "4"}));
    EXPECT_EQ(MarksInTable(), "0");
}

// ResultField and nomeCampoAtivo are moved off their defaults first, so that the checks can tell a
// real reset from fields nobody touched. The reset has to happen on cancel too, or the next caller
// would inherit this request.
TEST_P(ReportDialogTest, CancelGivesNothingAndEveryCallEndsWithTheDefaults) {
    Request("SELECT SEL, CODIGO, DESCRICAO FROM PRODUTO", true);
    dialog->parametrosPesquisa.ResultField = 2;
    dialog->parametrosPesquisa.nomeCampoAtivo = "SEL";
    app::ModalScript script([](QDialog& window) {
        QTest::keyClick(&window, Qt::Key_Escape);
        return window.result();
    });
    EXPECT_EQ(dialog->Open(), nullptr);
    const TParametrosPesquisa& p = dialog->parametrosPesquisa;
    EXPECT_TRUE(p.Sql.empty());
    EXPECT_EQ(p.ResultField.AsInteger(), 1);
    EXPECT_EQ(p.DefaultField.AsInteger(), 2);
    EXPECT_EQ(p.DefaultOperator.AsInteger(), 3);
    EXPECT_TRUE(p.nomeCampoAtivo.empty());
    EXPECT_EQ(p.Style, pgWordSearch);
    EXPECT_FALSE(p.utilizaMultiplasSelecao);
}

// Down moves to code 2 and ResultField 2 picks its description. The result is still a list, here
// with one item. The selection column stays in the model and is just hidden, so model column
// numbers are the same in both modes.
TEST_P(ReportDialogTest, SingleModeReturnsTheCurrentRowsField) {
    Request("SELECT CODIGO, DESCRICAO FROM PRODUTO WHERE CODIGO IN (1, 2) ORDER BY CODIGO", false);
    dialog->parametrosPesquisa.ResultField = 2;
    app::ModalScript script([&](QDialog& window) {
        EXPECT_FALSE(dialog->pnlMultiplasSelecao->isVisibleTo(&window));
        EXPECT_TRUE(Grid().isColumnHidden(lookup::TReportGridModel::kSelectionColumn));
        Grid().setFocus();
        QTest::keyClick(&Grid(), Qt::Key_Down);
        QTest::keyClick(&Grid(), Qt::Key_Return);
        return window.result();
    });
    const auto result = dialog->Open();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(Items(*result), (Codes_t{"ALCATRA BOVINA KG"}));
    EXPECT_TRUE(dialog->parametrosPesquisa.Sql.empty());
}

// The filter starts on active rows, then passes through neither box, inactive and both. Code 8 has
// ATIVO 1 but appears in no list, because its NULL description passes no LIKE pattern.
TEST_P(ReportDialogTest, ActiveFlagFiltersColoursAndAsksForAState) {
    Request("SELECT CODIGO, DESCRICAO, ATIVO FROM PRODUTO ORDER BY CODIGO", false);
    // Clearing the last checked box brings up a message, and this script answers it so that the
    // test does not wait for a user.
    app::MessageScript messages([](const app::ShownMessage&) { return app::mrOk; });
    Codes_t atShow;
    Codes_t withoutState;
    Codes_t inactive;
    Codes_t both;
    QColor inactiveText;
    QColor selectedText;
    QColor selectedBackground;
    app::ModalScript script([&](QDialog& window) {
        EXPECT_TRUE(dialog->pnlAtivo->isVisibleTo(&window));
        EXPECT_EQ(dialog->Panel1->ComboBox1->findText("ATIVO"), -1);
        atShow = Codes(dialog->Query);
        QTest::mouseClick(dialog->chkAtivos, Qt::LeftButton); // neither box checked now
        // With no state chosen the list keeps its previous rows. The box stays cleared after the
        // message, which is why the next click shows inactive rows alone.
        withoutState = Codes(dialog->Query);
        QTest::mouseClick(dialog->chkInativos, Qt::LeftButton);
        inactive = Codes(dialog->Query);
        // The list now holds inactive rows only, 3 and 9, so row 1 must be drawn in red. Selection
        // takes priority and replaces the red with white on the highlight colour.
        inactiveText = dialog->cxGrid1DBTableView1CustomDrawCell(1, false).text;
        const auto selected = dialog->cxGrid1DBTableView1CustomDrawCell(1, true);
        selectedText = selected.text;
        selectedBackground = selected.background;
        QTest::mouseClick(dialog->chkAtivos, Qt::LeftButton);
        both = Codes(dialog->Query);
        QTest::keyClick(&window, Qt::Key_Escape);
        return window.result();
    });
    EXPECT_EQ(dialog->Open(), nullptr);
    EXPECT_EQ(atShow, (Codes_t{"1", "2", "4", "5", "6", "7"}));
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].text, "Informe uma das situações, \"Ativo\" ou \"Inativo\" !");
    EXPECT_EQ(messages.Shown()[0].icon, app::MsgIcon::Information);
    EXPECT_EQ(withoutState, atShow);
    EXPECT_EQ(inactive, (Codes_t{"3", "9"}));
    EXPECT_EQ(inactiveText, QColor(Qt::red));
    EXPECT_EQ(selectedText, QColor(Qt::white));
    EXPECT_EQ(selectedBackground, QColor(10, 36, 106));
    EXPECT_EQ(both, (Codes_t{"1", "2", "3", "4", "5", "6", "7", "9"}));
    EXPECT_TRUE(fixture.Errors().empty());
}

// Both calls return a null pointer, the first because of Escape and the second because ten columns
// are refused. The script count tells them apart: it stays at 1 because the second window is not
// shown. The refused call also clears the record.
TEST_P(ReportDialogTest, NineDataColumnsFitAndTenEndTheCallWithNothing) {
    constexpr const char* kNine =
        "SELECT CODIGO, DESCRICAO, 1 A, 2 B, 3 C, 4 D, 5 E, 6 F, 7 G FROM PRODUTO";
    constexpr const char* kTen =
        "SELECT CODIGO, DESCRICAO, 1 A, 2 B, 3 C, 4 D, 5 E, 6 F, 7 G, 8 H FROM PRODUTO";
    app::ModalScript script([](QDialog& window) {
        QTest::keyClick(&window, Qt::Key_Escape);
        return window.result();
    });
    Request(kNine, false);
    EXPECT_EQ(dialog->Open(), nullptr);
    EXPECT_EQ(script.Count(), 1);
    Request(kTen, false);
    EXPECT_EQ(dialog->Open(), nullptr);
    EXPECT_EQ(script.Count(), 1);
    EXPECT_TRUE(dialog->parametrosPesquisa.Sql.empty());
}

TEST_P(ReportDialogTest, DoubleClickMarksTheRowAndConfirms) {
    Request("SELECT SEL, CODIGO, DESCRICAO FROM PRODUTO WHERE CODIGO IN (1, 2, 4) ORDER BY CODIGO",
            true);
    app::ModalScript script([&](QDialog& window) {
        // Row 2 is code 4, and column 2 lies outside the check box column, so the tick must come
        // from the double click on the row. visualRect gives viewport coordinates, which is why
        // the clicks go to the viewport and not to the grid.
        const QRect cell = Grid().visualRect(dialog->GridModel().index(2, 2));
        QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(Grid().viewport(), Qt::LeftButton, {}, cell.center());
        return window.result();
    });
    const auto result = dialog->Open();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(Items(*result), (Codes_t{"4"}));
    EXPECT_EQ(MarksInTable(), "0");
}

// Each test runs once per engine, and the backend name is added to the test name.
INSTANTIATE_TEST_SUITE_P(BothEngines, ReportDialogTest, lookuptest::BothEngines(),
                         lookuptest::BackendName);

} // namespace
