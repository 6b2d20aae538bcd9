/*
 * Serves a query to a table view from a snapshot of its records, so that painting does not move
 * the query's current record. Reload takes the snapshot, and bindings_ maps each fixed grid column
 * to a field index, with -1 for none. A check-box click passes through setData to onToggle and
 * then into the snapshot. A change made to the query by another path stays unseen until Reload
 * runs. The delegate asks a callback for the colours of each row.
 */
#include "lookup/ReportGridModel.h"

#include "lookup/QueryCursor.h"

#include "db/query.h"
#include "rtl/exceptions.h"

#include <QPalette>

namespace lookup {

TReportGridModel::TReportGridModel(db::TQuery& query, QObject* parent)
    : QAbstractTableModel(parent), query_(query) {
    bindings_.fill(-1);
}

// Only the grid column is checked here. The field index may be -1 or past the last field, because
// Value and headerData test it when they read.
void TReportGridModel::BindColumn(int column, int fieldIndex) {
    if (column < 0 || column >= kColumnCount) {
        throw rtl::Exception("List index out of bounds (" + std::to_string(column) + ")");
    }
    bindings_[static_cast<std::size_t>(column)] = fieldIndex;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void TReportGridModel::UnbindAll() {
    bindings_.fill(-1);
    emit headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
}

// A closed query leaves the model empty. The reset makes attached views forget their current
// index, so a caller that needs one must select it again.
void TReportGridModel::Reload() {
    beginResetModel();
    rows_.clear();
    fieldNames_.clear();
    if (query_.Active()) {
        for (int i = 0; i < query_.FieldCount(); ++i) {
            fieldNames_.push_back(query_.Fields(i).FieldName());
        }
        // Copying walks the query to its end, so the record that was current is restored
        // afterwards, even if reading a field throws.
        KeepingRow(query_, [this] {
            rows_.reserve(static_cast<std::size_t>(query_.RecordCount()));
            for (query_.First(); !query_.Eof(); query_.Next()) {
                std::vector<rtl::Variant> row;
                row.reserve(fieldNames_.size());
                for (int i = 0; i < query_.FieldCount(); ++i) {
                    row.push_back(query_.Fields(i).AsVariant());
                }
                rows_.push_back(std::move(row));
            }
        });
    }
    endResetModel();
}

rtl::Variant TReportGridModel::Value(int row, int fieldIndex) const {
    // An unbound column arrives as field -1 and yields Null, so data can pass on BoundField's
    // result without a test.
    if (row < 0 || row >= static_cast<int>(rows_.size()) || fieldIndex < 0 ||
        fieldIndex >= static_cast<int>(fieldNames_.size())) {
        return rtl::Variant::Null();
    }
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(fieldIndex)];
}

int TReportGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TReportGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant TReportGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const rtl::Variant value = Value(index.row(), BoundField(index.column()));
    // This column answers only for the check state, so no "0" or "1" is drawn beside the box. Any
    // value other than "1" shows as unchecked.
    if (index.column() == kSelectionColumn) {
        if (role == Qt::CheckStateRole) {
            return value.AsString() == "1" ? Qt::Checked : Qt::Unchecked;
        }
        return {};
    }
    if (role == Qt::DisplayRole) {
        return QString::fromStdString(value.AsString());
    }
    return {};
}

bool TReportGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != kSelectionColumn || role != Qt::CheckStateRole ||
        !onToggle) {
        return false;
    }
    const bool checked = value.toInt() == Qt::Checked;
    // The owner stores the mark first; if that throws, the snapshot keeps its old value.
    onToggle(index.row(), checked);
    // Changing one cell of the snapshot avoids a Reload, which would reset the view and lose the
    // current row.
    const int field = BoundField(kSelectionColumn);
    if (field >= 0 && index.row() < static_cast<int>(rows_.size())) {
        rows_[static_cast<std::size_t>(index.row())][static_cast<std::size_t>(field)] =
            rtl::Variant(checked ? 1 : 0);
    }
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags TReportGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The checkable flag is enough for the delegate to toggle the box on a click, even in a view
    // whose edit triggers are off.
    if (index.column() == kSelectionColumn) {
        result |= Qt::ItemIsUserCheckable;
    }
    return result;
}

QVariant TReportGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    }
    if (role != Qt::DisplayRole || section < 0 || section >= kColumnCount) {
        return {};
    }
    if (section == kSelectionColumn) {
        return selectionCaption_;
    }
    const int field = BoundField(section);
    // Covers unbound columns as well as bindings left over from a query that had more fields.
    if (field < 0 || field >= static_cast<int>(fieldNames_.size())) {
        return {};
    }
    return QString::fromStdString(fieldNames_[static_cast<std::size_t>(field)]);
}

TCellColourDelegate::TCellColourDelegate(Colours colours, QObject* parent)
    : QStyledItemDelegate(parent), colours_(std::move(colours)) {}

void TCellColourDelegate::initStyleOption(QStyleOptionViewItem* option,
                                          const QModelIndex& index) const {
    // The base call fills the option from the model and must come first, or it could overwrite the
    // colours set below.
    QStyledItemDelegate::initStyleOption(option, index);
    const bool selected = option->state.testFlag(QStyle::State_Selected);
    const TCellColours colours = colours_(index.row(), selected);
    // Setting all three groups keeps the colours the same when the window loses focus or the grid
    // is disabled.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        option->palette.setColor(group, QPalette::Text, colours.text);
        option->palette.setColor(group, QPalette::HighlightedText, colours.text);
        option->palette.setColor(group, QPalette::Highlight, colours.background);
    }
    // A selected cell is filled with the Highlight colour set above, so only the others need a
    // background brush.
    if (!selected) {
        option->backgroundBrush = colours.background;
    }
}

} // namespace lookup
