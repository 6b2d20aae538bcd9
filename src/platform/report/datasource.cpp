/*
 * Gives data sources access by field name on top of their access by index, and implements a source
 * whose rows are held in memory and read through a forward cursor.
 */
#include "report/datasource.h"

#include "rtl/exceptions.h"
#include "rtl/strutils.h"

namespace report {

// Names are compared with rtl::SameText, and the first match wins when two fields share a name.
int DataSource::FieldIndex(std::string_view name) const {
    const int count = FieldCount();
    for (int i = 0; i < count; ++i) {
        if (rtl::SameText(FieldName(i), name)) {
            return i;
        }
    }
    return -1;
}

rtl::Variant DataSource::FieldValue(std::string_view name) const {
    const int index = FieldIndex(name);
    if (index < 0) {
        throw rtl::Exception("Field '" + std::string(name) + "' not found");
    }
    return Value(index);
}

std::vector<std::string> DataSource::FieldNames() const {
    std::vector<std::string> names;
    const int count = FieldCount();
    names.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        names.push_back(FieldName(i));
    }
    return names;
}

MemoryDataSource::MemoryDataSource(std::vector<std::string> fields, std::vector<Row> rows)
    : fields_(std::move(fields)) {
    // Each row passes through AddRow, so one of the wrong width makes the construction fail.
    for (auto& row : rows) {
        AddRow(std::move(row));
    }
}

void MemoryDataSource::AddRow(Row row) {
    if (row.size() != fields_.size()) {
        throw rtl::Exception("Row has " + std::to_string(row.size()) + " values for " +
                             std::to_string(fields_.size()) + " fields");
    }
    rows_.push_back(std::move(row));
}

void MemoryDataSource::Next() {
    // The cursor stops one past the last row: with 3 rows it can reach 3, and further calls leave
    // it there.
    if (current_ < rows_.size()) {
        ++current_;
    }
}

std::string MemoryDataSource::FieldName(int index) const {
    return fields_.at(static_cast<std::size_t>(index));
}

rtl::Variant MemoryDataSource::Value(int index) const {
    // Tested first because rows_[current_] is unchecked; a bad field index is caught by at().
    if (Eof()) {
        throw rtl::Exception("No current row");
    }
    return rows_[current_].at(static_cast<std::size_t>(index));
}

} // namespace report
