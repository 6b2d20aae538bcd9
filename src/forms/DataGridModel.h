#pragma once
// The table model behind TDataGrid: rows of a db::TQuery read in batches as the view asks for
// them. Each row read keeps its values and its shown texts, so painting never moves the query.

#include "forms/DataGridColumns.h"

#include <QAbstractTableModel>
#include <QFont>

#include <optional>
#include <string_view>
#include <vector>

namespace forms {

class TDataGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kBatch = 256;

    explicit TDataGridModel(QObject* parent = nullptr);

    // Starts again over the query (closed or null: no rows) and the grid's columns.
    void Reset(db::TQuery* query, const std::vector<TGridColumn>* columns);
    // The columns changed (captions, visibility, formats): header and cells repaint.
    void ColumnsChanged();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    int TotalRows() const { return totalRows_; }
    int LoadedRows() const { return static_cast<int>(values_.size()); }
    // Reads rows up to and including `row` (no-op outside the query).
    void EnsureLoaded(int row);
    const std::vector<rtl::Variant>& RowValues(int row) const { return values_.at(row); }
    QString Text(int row, int column) const;
    int FieldIndex(int column) const;

    void SetTitleFont(const QFont& font);
    void SetCellStyleHook(CellStyleHook hook) { hook_ = std::move(hook); }

private:
    void ReadRows(int count);
    void MapColumns();
    QString Format(int column, const rtl::Variant& value, const QString& plain) const;
    TCellStyle StyleOf(int row, int column) const;

    db::TQuery* query_ = nullptr;
    const std::vector<TGridColumn>* columns_ = nullptr;
    std::vector<int> fieldOfColumn_;
    int totalRows_ = 0;
    std::vector<std::vector<rtl::Variant>> values_;
    std::vector<std::vector<QString>> texts_; // plain field texts, by field
    std::optional<QFont> titleFont_;
    CellStyleHook hook_;
};

// The index of a query field by name without regard to case; -1 when absent.
int FindFieldIndex(db::TQuery& query, std::string_view name);

// Moves the query's record to a 0-based row, stepping from where it is.
void MoveQueryToRow(db::TQuery& query, int row);

} // namespace forms
