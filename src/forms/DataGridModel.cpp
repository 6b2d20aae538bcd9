/*
 * Feeds the grid from a query by copying its records, batch by batch, into two parallel lists: the
 * values and their plain texts. Reset empties both and notes the record count; the view or
 * EnsureLoaded then calls fetchMore, which has ReadRows walk the query and return it to its
 * record. Cells are drawn from these copies, so painting does not move the query. Grid columns are
 * tied to query fields by name in MapColumns, and the column definitions are read through a
 * pointer to the caller's list, which must outlive its use here.
 */
#include "forms/DataGridModel.h"

#include "db/query.h"
#include "rtl/format.h"

#include <QBrush>

#include <algorithm>
#include <cctype>

namespace forms {

namespace {

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

bool IsNumeric(db::TFieldType type) {
    return type == db::TFieldType::Integer || type == db::TFieldType::Float;
}

} // namespace

// Searches from the first field, so the first of several fields with the same name wins; -1 means
// none.
int FindFieldIndex(db::TQuery& query, std::string_view name) {
    for (int i = 0; i < query.FieldCount(); ++i)
        if (SameName(query.Fields(i).FieldName(), name))
            return i;
    return -1;
}

rtl::Variant TCellInfo::Value(std::string_view fieldName) const {
    if (query == nullptr || values == nullptr || !query->Active())
        return {};
    const int field = FindFieldIndex(*query, fieldName);
    return field < 0 ? rtl::Variant() : (*values)[static_cast<std::size_t>(field)];
}

// Steps record by record from where the query stands, so the cost grows with the distance; only
// row 0 is reached directly. From RecNo 5, which is row 4, row 7 takes three calls of Next. A
// closed query or a row out of range leaves everything as it was.
void MoveQueryToRow(db::TQuery& query, int row) {
    if (!query.Active() || row < 0 || row >= query.RecordCount())
        return;
    if (row == 0) {
        query.First();
        return;
    }
    int at = query.RecNo() - 1;
    while (at < row) {
        query.Next();
        ++at;
    }
    while (at > row) {
        query.Prior();
        --at;
    }
}

TDataGridModel::TDataGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void TDataGridModel::Reset(db::TQuery* query, const std::vector<TGridColumn>* columns) {
    beginResetModel();
    query_ = query;
    columns_ = columns;
    values_.clear();
    texts_.clear();
    // Taken once, here: records that appear or vanish later are not noticed until the next Reset.
    // No row is read yet.
    totalRows_ = (query_ != nullptr && query_->Active()) ? query_->RecordCount() : 0;
    MapColumns();
    endResetModel();
}

// Keeps one entry per column, in the same order. A name the query lacks, or a query that is
// closed, gives -1, and the column's cells are then blank.
void TDataGridModel::MapColumns() {
    fieldOfColumn_.clear();
    if (columns_ == nullptr)
        return;
    for (const TGridColumn& column : *columns_)
        fieldOfColumn_.push_back(
            query_ != nullptr && query_->Active() ? FindFieldIndex(*query_, column.fieldName) : -1);
}

// Meant for changes to existing columns, such as a caption or field name. Adding or removing
// columns needs Reset, since the view is not told of a new count here.
void TDataGridModel::ColumnsChanged() {
    MapColumns();
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int TDataGridModel::rowCount(const QModelIndex& parent) const {
    // Tells the view only of rows already read; it learns of the others through canFetchMore. A
    // table's cells have no children, hence 0 for a valid parent.
    return parent.isValid() ? 0 : LoadedRows();
}

int TDataGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || columns_ == nullptr ? 0 : static_cast<int>(columns_->size());
}

bool TDataGridModel::canFetchMore(const QModelIndex& parent) const {
    // A query being edited cannot move, so no rows are read while it is.
    return !parent.isValid() && LoadedRows() < totalRows_ && query_ != nullptr &&
           query_->Active() && !query_->Editing();
}

void TDataGridModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid())
        return;
    // The last batch is cut to what is left: with 100 of 120 rows loaded, no more than 20 are
    // read.
    const int count = std::min(kBatch, totalRows_ - LoadedRows());
    if (count <= 0)
        return;
    // The last row is inclusive, hence the - 1: 20 rows after the first 100 are rows 100 to 119.
    // The view must be told before the lists grow.
    beginInsertRows({}, LoadedRows(), LoadedRows() + count - 1);
    ReadRows(count);
    endInsertRows();
}

// Reads whole batches until the row is in. The row can still be absent afterwards, if it lies past
// the end or the query is being edited.
void TDataGridModel::EnsureLoaded(int row) {
    while (row >= LoadedRows() && canFetchMore({}))
        fetchMore({});
}

void TDataGridModel::ReadRows(int count) {
    // The query's record is put back where it was: reading rows for the view must not move it.
    const int home = query_->RecNo() - 1;
    // Rows are loaded in order without gaps, so the number loaded is also the next row to read,
    // and a row's number is its place in both lists.
    const int first = LoadedRows();
    const int fields = query_->FieldCount();
    MoveQueryToRow(*query_, first);
    for (int row = first; row < first + count; ++row) {
        // MoveQueryToRow has already placed the query on the first row. Stepping before each
        // further row, not after each one, leaves the query on the last row read.
        if (row > first)
            query_->Next();
        std::vector<rtl::Variant> values;
        std::vector<QString> texts;
        values.reserve(static_cast<std::size_t>(fields));
        texts.reserve(static_cast<std::size_t>(fields));
        for (int f = 0; f < fields; ++f) {
            const db::TField& field = query_->Fields(f);
            // The value serves masks, summaries and hooks; the text is what a cell shows without a
            // mask.
            values.push_back(field.AsVariant());
            texts.push_back(QString::fromStdString(field.AsString()));
        }
        values_.push_back(std::move(values));
        texts_.push_back(std::move(texts));
    }
    MoveQueryToRow(*query_, home);
}

int TDataGridModel::FieldIndex(int column) const {
    return column >= 0 && column < static_cast<int>(fieldOfColumn_.size())
               ? fieldOfColumn_[static_cast<std::size_t>(column)]
               : -1;
}

QString TDataGridModel::Format(int column, const rtl::Variant& value, const QString& plain) const {
    const std::string& mask = (*columns_)[static_cast<std::size_t>(column)].displayFormat;
    // A Null keeps the field's own text, as a mask would have no value to format.
    if (mask.empty() || value.IsNull())
        return plain;
    // The value's own type picks the kind of mask. Types other than numbers and dates ignore it.
    switch (value.Type()) {
    case rtl::VarType::Integer:
    case rtl::VarType::Float:
        return QString::fromStdString(rtl::FormatFloat(mask, value.AsFloat()));
    case rtl::VarType::DateTime:
        return QString::fromStdString(rtl::FormatDateTime(mask, value.AsDateTime()));
    default:
        return plain;
    }
}

// Reads only what is loaded and gives an empty text for the rest; TDataGrid::CellText calls
// EnsureLoaded first for that reason.
QString TDataGridModel::Text(int row, int column) const {
    const int field = FieldIndex(column);
    if (row < 0 || row >= LoadedRows() || field < 0)
        return {};
    const auto r = static_cast<std::size_t>(row);
    const auto f = static_cast<std::size_t>(field);
    return Format(column, values_[r][f], texts_[r][f]);
}

// Runs the hook anew for each of the background, foreground and font roles, so one drawn cell can
// call it three times. A hook should therefore be quick and give the same answer each time. The
// row must be loaded, which data has checked.
TCellStyle TDataGridModel::StyleOf(int row, int column) const {
    TCellStyle style;
    if (!hook_)
        return style;
    TCellInfo cell;
    cell.row = row;
    cell.column = column;
    cell.gridColumn = &(*columns_)[static_cast<std::size_t>(column)];
    // Points into the cached rows, which may be moved in memory when more are read, so a hook must
    // not keep this pointer after it returns.
    cell.values = &values_[static_cast<std::size_t>(row)];
    cell.fieldIndex = FieldIndex(column);
    cell.query = query_;
    hook_(cell, style);
    return style;
}

QVariant TDataGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= LoadedRows() || index.column() >= columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return Text(index.row(), index.column());
    case Qt::TextAlignmentRole: {
        const TGridColumn& column = (*columns_)[static_cast<std::size_t>(index.column())];
        // An alignment set on the column wins; otherwise Integer and Float fields go to the right
        // and other fields to the left.
        if (column.alignment != Qt::Alignment{})
            return QVariant::fromValue(column.alignment | Qt::AlignVCenter);
        const int field = FieldIndex(index.column());
        const bool numeric = field >= 0 && query_ != nullptr && query_->Active() &&
                             IsNumeric(query_->Fields(field).DataType());
        return QVariant::fromValue((numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    case Qt::BackgroundRole:
        if (auto colour = StyleOf(index.row(), index.column()).background)
            return QBrush(*colour);
        return {};
    case Qt::ForegroundRole:
        if (auto colour = StyleOf(index.row(), index.column()).foreground)
            return QBrush(*colour);
        return {};
    case Qt::FontRole:
        if (auto bold = StyleOf(index.row(), index.column()).bold) {
            // Only the weight is set on this font, so Qt's item delegate takes the family and size
            // from the view.
            QFont font;
            font.setBold(*bold);
            return font;
        }
        return {};
    default:
        return {};
    }
}

QVariant TDataGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // An empty text replaces the row numbers Qt shows by default.
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant(); // a bare indicator
    if (section < 0 || section >= columnCount())
        return {};
    const TGridColumn& column = (*columns_)[static_cast<std::size_t>(section)];
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(column.caption.empty() ? column.fieldName : column.caption);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(column.titleAlignment | Qt::AlignVCenter);
    case Qt::FontRole:
        // Until SetTitleFont is called the header's own font applies.
        return titleFont_ ? QVariant(*titleFont_) : QVariant();
    default:
        return {};
    }
}

void TDataGridModel::SetTitleFont(const QFont& font) {
    titleFont_ = font;
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

} // namespace forms
