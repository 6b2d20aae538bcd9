// TDataGrid over a real query: lazy reading, the current row following the query's record and
// back, columns, the footer, title clicks, Enter and double-click, the cell hook.

#include "gridfixture.h"

#include "datamodule/cxlocalizer.h"
#include "forms/DataGrid.h"
#include "forms/GridTexts.h"

#include "db/query.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using forms::TDataGrid;
using forms::TGridColumn;

class DataGridTest : public ::testing::TestWithParam<db::Target> {
protected:
    void SetUp() override { QORDA_NEED_ENGINE(GetParam()); }
    void Open(int rows, const char* order = "CODIGO") {
        database_ = std::make_unique<formstest::GridDatabase>(rows, GetParam());
        query_.SQL().Add("SELECT CODIGO, DESCRICAO, PRECO FROM QORDA.ITEM");
        query_.SQL().Add(std::string("ORDER BY ") + order);
        query_.Open();
        grid_.resize(400, 300);
        grid_.SetQuery(&query_);
    }

    std::unique_ptr<formstest::GridDatabase> database_;
    db::TQuery query_{formstest::kDatabase};
    TDataGrid grid_;
};

TEST_P(DataGridTest, ReadsRowsInBatchesWithoutMovingTheQuery) {
    Open(1000);
    query_.Next();
    query_.Next(); // the record the caller chose: row 2
    grid_.Refresh();
    EXPECT_EQ(grid_.RowCount(), 1000);
    // Only the first batch is read until someone asks for more.
    EXPECT_LT(grid_.model()->rowCount(), 1000);
    EXPECT_EQ(grid_.CellText(999, 1), "Item 1000");
    EXPECT_EQ(grid_.CellText(500, 0), "501");
    EXPECT_EQ(query_.RecNo(), 3); // reading for the view left the record alone
    EXPECT_EQ(grid_.CurrentRow(), 2);
    EXPECT_EQ(grid_.CellText(1000, 0), "");
}

TEST_P(DataGridTest, CurrentRowAndQueryRecordFollowEachOther) {
    Open(600);
    QSignalSpy changed(&grid_, &TDataGrid::CurrentRowChanged);
    grid_.SetCurrentRow(450); // beyond the first batch
    EXPECT_EQ(query_.RecNo(), 451);
    EXPECT_EQ(query_.FieldByName("DESCRICAO").AsString(), "Item 451");
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 450);

    query_.Prior();
    query_.Prior();
    grid_.SyncFromQuery();
    EXPECT_EQ(grid_.CurrentRow(), 448);

    grid_.setFocus();
    QTest::keyClick(&grid_, Qt::Key_Down);
    EXPECT_EQ(query_.RecNo(), 450);
    QTest::keyClick(&grid_, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(query_.RecNo(), 1);
}

// Columns without a width of their own are as wide as their caption and their widest value, and
// the widest of them (the description) takes the rest of the window; a window too narrow for
// all takes the excess from the description. The default of 100 pixels cut descriptions.
TEST_P(DataGridTest, ColumnsAreSizedFromTheirContentWithinTheWindow) {
    Open(5);
    database_->Exec("UPDATE QORDA.ITEM SET DESCRICAO = 'CAMARA FRIGORIFICA DE RESFRIAMENTO 2' "
                    "WHERE CODIGO = 2");
    query_.Close();
    query_.Open();
    const QFontMetrics cells(grid_.font());
    const QFontMetrics titles(grid_.horizontalHeader()->font());
    const auto available = [this] {
        return grid_.width() - 2 * grid_.frameWidth() - grid_.verticalHeader()->width();
    };
    const auto layOut = [this](int width) {
        grid_.resize(width, 300);
        grid_.SetColumns({{.fieldName = "CODIGO", .caption = "Código do item"},
                          {.fieldName = "DESCRICAO", .caption = "Descrição"},
                          {.fieldName = "PRECO", .caption = "Preço", .width = 60}});
    };
    const QString longest = QStringLiteral("CAMARA FRIGORIFICA DE RESFRIAMENTO 2");
    layOut(700);
    EXPECT_EQ(grid_.columnWidth(2), 60); // a width of its own stays
    EXPECT_GT(grid_.columnWidth(0), titles.horizontalAdvance(QStringLiteral("Código do item")));
    EXPECT_LT(grid_.columnWidth(0), 100 + 40);
    EXPECT_GT(grid_.columnWidth(1), cells.horizontalAdvance(longest));
    EXPECT_EQ(grid_.columnWidth(0) + grid_.columnWidth(1) + grid_.columnWidth(2), available());
    const int code = grid_.columnWidth(0);

    // Too narrow for everything: the description gives up the excess, the code keeps its width.
    layOut(400);
    EXPECT_EQ(grid_.columnWidth(0), code);
    EXPECT_LT(grid_.columnWidth(1), cells.horizontalAdvance(longest));
    EXPECT_EQ(grid_.columnWidth(0) + grid_.columnWidth(1) + grid_.columnWidth(2), available());

    // The window on screen grows: the description follows.
    grid_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid_));
    grid_.resize(900, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid_.columnWidth(0) + grid_.columnWidth(1) + grid_.columnWidth(2),
              grid_.viewport()->width());
    EXPECT_GT(grid_.columnWidth(1), 500);
}

TEST_P(DataGridTest, ColumnsCarryCaptionsVisibilityFormatsAndNames) {
    Open(3);
    // Without a column list every field shows under its own name.
    ASSERT_EQ(grid_.ColumnCount(), 3);
    EXPECT_EQ(grid_.model()->headerData(2, Qt::Horizontal).toString(), "PRECO");

    grid_.SetColumns(
        {{.fieldName = "preco", .caption = "Preço", .width = 90, .displayFormat = "#,##0.00"},
         {.fieldName = "CODIGO", .caption = "Código", .visible = false},
         {.fieldName = "DESCRICAO", .caption = "Descrição"}});
    EXPECT_EQ(grid_.model()->headerData(0, Qt::Horizontal).toString(), "Preço");
    EXPECT_EQ(grid_.CellText(1, 0), "3,00"); // 2 * 1.5 through the mask
    EXPECT_EQ(grid_.CellText(2, 2), "Item 3");
    EXPECT_TRUE(grid_.isColumnHidden(1));
    EXPECT_EQ(grid_.columnWidth(0), 90);
    EXPECT_EQ(grid_.ColumnIndex("Descricao"), 2);
    EXPECT_EQ(grid_.ColumnIndex("NADA"), -1);

    // Columns survive a reopen of the query.
    query_.Close();
    query_.Open();
    grid_.Refresh();
    EXPECT_EQ(grid_.model()->headerData(2, Qt::Horizontal).toString(), "Descrição");
    EXPECT_EQ(grid_.CellText(0, 2), "Item 1");
}

TEST_P(DataGridTest, SelectingTheNextColumnSkipsHiddenOnesAndWraps) {
    Open(2);
    grid_.SetColumnVisible(1, false);
    grid_.SetCurrentRow(0);
    grid_.SetSelectedIndex(0);
    grid_.SelectNextColumn();
    EXPECT_EQ(grid_.SelectedIndex(), 2);
    grid_.SelectNextColumn();
    EXPECT_EQ(grid_.SelectedIndex(), 0);
}

TEST_P(DataGridTest, FooterSummariesFollowTheQuery) {
    Open(1234);
    grid_.SetSummaries(
        {{.fieldName = "CODIGO", .displayFormat = "Total:,0"},
         {.fieldName = "PRECO", .kind = forms::TFooterKind::Sum, .displayFormat = "#,##0.00"}});
    grid_.SetFooterVisible(true);
    EXPECT_EQ(grid_.FooterText(0), "Total:1.234");
    EXPECT_EQ(grid_.FooterText(2), "1.142.992,50"); // 1.5 * (1234 * 1235 / 2)
    EXPECT_EQ(grid_.FooterText(1), "");

    query_.Close();
    query_.SQL().Set(0, "SELECT CODIGO, DESCRICAO, PRECO FROM QORDA.ITEM WHERE CODIGO < 0");
    query_.Open();
    grid_.Refresh();
    EXPECT_EQ(grid_.FooterText(0), "Total:0");

    // The footer sits under the rows, inside the grid.
    grid_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid_));
    const auto* footer = grid_.findChild<QWidget*>("DataGridFooter");
    ASSERT_NE(footer, nullptr);
    EXPECT_TRUE(footer->isVisible());
    EXPECT_GT(footer->height(), 0);
    EXPECT_GT(footer->geometry().top(), grid_.viewport()->geometry().bottom());
}

TEST_P(DataGridTest, TitleClicksEnterAndDoubleClicksAreSignalled) {
    Open(5);
    grid_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid_));
    QSignalSpy titles(&grid_, &TDataGrid::TitleClicked);
    QSignalSpy enter(&grid_, &TDataGrid::EnterPressed);
    QSignalSpy doubles(&grid_, &TDataGrid::DoubleClicked);

    QHeaderView* header = grid_.horizontalHeader();
    const int x = header->sectionViewportPosition(1) + header->sectionSize(1) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    ASSERT_EQ(titles.count(), 1);
    EXPECT_EQ(titles.at(0).at(0).toInt(), 1);

    grid_.setFocus();
    QTest::keyClick(&grid_, Qt::Key_Return);
    EXPECT_EQ(enter.count(), 1);

    const QRect cell = grid_.visualRect(grid_.model()->index(3, 2));
    QTest::mouseDClick(grid_.viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(doubles.count(), 1);
    EXPECT_EQ(doubles.at(0).at(0).toInt(), 3);
    EXPECT_EQ(doubles.at(0).at(1).toInt(), 2);
    EXPECT_EQ(query_.RecNo(), 4);
}

TEST_P(DataGridTest, CellHookColoursByTheRowsValues) {
    Open(4);
    grid_.SetCellStyleHook([](const forms::TCellInfo& cell, forms::TCellStyle& style) {
        if (cell.Value("CODIGO").AsInteger() % 2 == 0 && cell.gridColumn->fieldName == "PRECO")
            style.background = Qt::yellow;
    });
    const auto background = [&](int row, int column) {
        return grid_.model()->index(row, column).data(Qt::BackgroundRole);
    };
    EXPECT_FALSE(background(0, 2).isValid());
    EXPECT_EQ(background(1, 2).value<QBrush>().color(), QColor(Qt::yellow));
    EXPECT_FALSE(background(1, 1).isValid());
}

TEST_P(DataGridTest, AClosedOrMissingQueryShowsAnEmptyGrid) {
    Open(3);
    query_.Close();
    grid_.Refresh();
    EXPECT_EQ(grid_.RowCount(), 0);
    EXPECT_EQ(grid_.CurrentRow(), -1);
    grid_.SetQuery(nullptr);
    EXPECT_EQ(grid_.model()->rowCount(), 0);
    EXPECT_EQ(grid_.CellText(0, 0), "");
}

} // namespace

namespace {

// The empty grid's line comes from the grid translation file while the localiser is active, in
// the language it was set to, and is the grid's own text again once the localiser is gone.
TEST_P(DataGridTest, AnEmptyGridSpeaksTheTranslationFilesLanguage) {
    Open(0);
    grid_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid_));
    const QImage builtIn = grid_.grab().toImage();
    EXPECT_EQ(forms::GridText(forms::kGridNoDataText, forms::kGridNoDataDefault),
              forms::kGridNoDataDefault);

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("traducaodevexpress.ini"));
    {
        QFile ini(file);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Portuguese]\nscxGridNoDataInfoText=<Nenhum dado para exibir>\n"
                  "[Spanish]\nscxGridNoDataInfoText=<No hay datos para mostrar>\n");
    }
    {
        TcxLocalizer localizer;
        ASSERT_TRUE(localizer.LoadFromFile(file.toStdString()));
        localizer.SetLanguageIndex(2);
        localizer.SetActive(true);
        EXPECT_EQ(forms::GridText(forms::kGridNoDataText, forms::kGridNoDataDefault),
                  "<No hay datos para mostrar>");
        // A text the file does not hold keeps the grid's own.
        EXPECT_EQ(forms::GridText("scxGridFilterCustomizeButtonCaption", "Customize..."),
                  "Customize...");
        grid_.update();
        EXPECT_NE(grid_.grab().toImage(), builtIn);
    }
    EXPECT_EQ(forms::GridText(forms::kGridNoDataText, forms::kGridNoDataDefault),
              forms::kGridNoDataDefault);
    EXPECT_EQ(grid_.grab().toImage(), builtIn);
}

INSTANTIATE_TEST_SUITE_P(BothEngines, DataGridTest,
                         ::testing::Values(db::Target::SQLite, db::Target::PostgreSQL),
                         enginetest::BackendName);

} // namespace
