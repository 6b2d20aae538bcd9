#pragma once
// TDataGrid: a read-only data grid over an open db::TQuery. The model reads the query's rows in
// batches as the view scrolls (no widget per row); the grid's current row and the query's current
// record follow each other. Columns are chosen and captioned by the caller (or default to every
// field of the query), titles can be clicked, a footer line can summarise columns, and a hook can
// colour single cells.

#include "forms/DataGridColumns.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QTableView>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace db {
class TQuery;
}

namespace forms {

enum class TFooterKind { None, Count, Sum, Average, Min, Max };

struct TGridSummary {
    std::string fieldName{}; // the column under which the summary is shown
    TFooterKind kind = TFooterKind::Count;
    std::string displayFormat{}; // FormatFloat mask ("Total:,0"); plain number when empty
};

class TDataGridModel;
class TDataGridFooter;

class TDataGrid : public QTableView {
    Q_OBJECT
public:
    explicit TDataGrid(QWidget* parent = nullptr);
    ~TDataGrid() override;

    // The query is not owned; it must outlive the grid or be detached with SetQuery(nullptr).
    void SetQuery(db::TQuery* query);
    db::TQuery* Query() const { return query_; }

    // Re-reads the query (call after it is opened, reopened or closed). Keeps the columns when
    // they were set, otherwise builds one column per field. Selects the query's current record.
    void Refresh();

    // Columns. An empty list means "every field of the query, captioned by its name".
    void SetColumns(std::vector<TGridColumn> columns);
    const std::vector<TGridColumn>& Columns() const { return columns_; }
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    const TGridColumn& Column(int index) const { return columns_.at(index); }
    int ColumnIndex(std::string_view fieldName) const; // -1 when absent
    void SetColumnVisible(int index, bool visible);
    void SetColumnCaption(int index, const std::string& caption);
    void SetColumnWidth(int index, int width);
    void SetTitleFont(const QFont& font);

    // The selected column (the grid's "SelectedIndex"), 0-based; -1 when the grid has no column.
    int SelectedIndex() const;
    void SetSelectedIndex(int index);
    // Moves the selected column to the next visible column, wrapping to the first.
    void SelectNextColumn();

    // The current row, 0-based (-1 when empty). Setting it moves the query's record as well.
    int CurrentRow() const;
    void SetCurrentRow(int row);
    int RowCount() const; // rows of the query (not only the rows read so far)
    // Selects the row of the query's current record (after the query was moved from code).
    void SyncFromQuery();
    // A cell's shown text ("" outside the grid).
    QString CellText(int row, int column) const;

    // Footer.
    void SetFooterVisible(bool visible);
    bool FooterVisible() const { return footerVisible_; }
    void SetSummaries(std::vector<TGridSummary> summaries);
    // The footer text under a column ("" when that column has no summary).
    QString FooterText(int column) const;

    void SetCellStyleHook(CellStyleHook hook);

signals:
    void TitleClicked(int column); // index into Columns()
    void CurrentRowChanged(int row);
    void EnterPressed();
    void DoubleClicked(int row, int column);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void updateGeometries() override;

private:
    friend class TDataGridFooter;
    void ApplyColumnLayout();
    void UpdateFooterGeometry();
    void MoveQueryTo(int row);

    db::TQuery* query_ = nullptr;
    std::vector<TGridColumn> columns_;
    bool columnsFromQuery_ = true;
    std::vector<TGridSummary> summaries_;
    bool footerVisible_ = false;
    bool syncing_ = false;
    int selectedColumn_ = 0;
    TDataGridModel* model_ = nullptr;   // owned by this widget (Qt parent)
    TDataGridFooter* footer_ = nullptr; // owned by this widget (Qt parent)
};

} // namespace forms
