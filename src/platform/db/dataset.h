#pragma once
// What a field and a database know of an open query: the rows it holds, which one is current,
// and how to close it. A field reads its column of the current row here and a database closes its
// open queries through it, neither of them knowing the query type itself.

#include "rtl/variant.h"

#include <cstddef>
#include <string>
#include <vector>

namespace db {

class DataSet {
public:
    DataSet() = default;
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;
    virtual ~DataSet() = default;

    virtual void Close() = 0;

    // The value of a column in the current row (its edit buffer while editing); Null when there
    // are no rows.
    const rtl::Variant& CurrentValue(int column) const;
    // Only while editing; raises otherwise.
    void SetCurrentValue(int column, rtl::Variant value);

protected:
    std::string text_;                 // the statement as last run, for the messages
    std::vector<rtl::Variant> values_; // rowCount_ * columnCount_, row after row
    std::size_t columnCount_ = 0;
    std::size_t rowCount_ = 0;
    std::size_t cursor_ = 0;
    bool editing_ = false;
    std::vector<rtl::Variant> editBuffer_;
};

} // namespace db
