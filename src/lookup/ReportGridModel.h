#pragma once
// The list of the report search dialog: eleven fixed columns over the dialog's query. Column 0
// shows the selection flag as a check box (ticked for "1"), columns 1 to 9 show data fields and
// column 10 carries the active flag. The rows are read once per Reload; ticking a box goes
// through a callback, which changes the query's cached row.

#include "rtl/variant.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStyledItemDelegate>

#include <array>
#include <functional>
#include <vector>

namespace db {
class TQuery;
}

namespace lookup {

struct TCellColours {
    QColor text;
    QColor background;
};

class TReportGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kColumnCount = 11;
    static constexpr int kSelectionColumn = 0;
    static constexpr int kFirstDataColumn = 1;
    static constexpr int kLastDataColumn = 9;
    static constexpr int kActiveColumn = 10;

    TReportGridModel(db::TQuery& query, QObject* parent);

    // Binds a grid column to a field of the query (-1 unbinds); raises outside the grid.
    void BindColumn(int column, int fieldIndex);
    void UnbindAll();
    int BoundField(int column) const { return bindings_.at(static_cast<std::size_t>(column)); }
    void SetSelectionCaption(const QString& caption) { selectionCaption_ = caption; }

    // Reads the query's rows again (after it was opened, reopened, closed or its cache changed).
    void Reload();
    // A value of the rows read (Null outside them).
    rtl::Variant Value(int row, int fieldIndex) const;

    // Called when the user ticks or clears the box of a row.
    std::function<void(int row, bool checked)> onToggle;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    db::TQuery& query_;
    std::array<int, kColumnCount> bindings_{};
    std::vector<std::string> fieldNames_;
    std::vector<std::vector<rtl::Variant>> rows_;
    QString selectionCaption_;
};

// Draws each cell in the colours a callback gives for its row and selection state.
class TCellColourDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using Colours = std::function<TCellColours(int row, bool selected)>;
    TCellColourDelegate(Colours colours, QObject* parent);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    Colours colours_;
};

} // namespace lookup
