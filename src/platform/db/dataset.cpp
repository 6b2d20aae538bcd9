/*
 * Reads and writes one column of the current row, using the edit buffer while editing and the flat
 * row store otherwise.
 */
#include "db/dataset.h"

#include "db/dberror.h"

namespace db {

const rtl::Variant& DataSet::CurrentValue(int column) const {
    static const rtl::Variant null;
    const auto c = static_cast<std::size_t>(column);
    // Tested before the row count, so a row being edited is readable even at zero rows.
    if (editing_)
        return editBuffer_[c];
    if (rowCount_ == 0)
        return null;
    return values_[cursor_ * columnCount_ + c];
}

void DataSet::SetCurrentValue(int column, rtl::Variant value) {
    if (!editing_)
        throw EDatabaseError("Dataset not in edit or insert mode", text_);
    editBuffer_[static_cast<std::size_t>(column)] = std::move(value);
}

} // namespace db
