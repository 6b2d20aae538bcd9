#pragma once
// The data pipeline a report reads: a forward cursor over rows of named fields. A query adapter
// implements the six virtual functions; MemoryDataSource holds rows in memory.

#include "rtl/variant.h"

#include <string>
#include <string_view>
#include <vector>

namespace report {

class DataSource {
public:
    virtual ~DataSource() = default;

    virtual void First() = 0;
    virtual void Next() = 0;
    virtual bool Eof() const = 0;

    virtual int FieldCount() const = 0;
    virtual std::string FieldName(int index) const = 0;
    // The current row's value of field `index` (0 <= index < FieldCount()).
    virtual rtl::Variant Value(int index) const = 0;

    // The index of the field called `name` (matched without regard to case), or -1.
    int FieldIndex(std::string_view name) const;
    // The current row's value of the field called `name`; raises rtl::Exception when there is
    // no such field.
    rtl::Variant FieldValue(std::string_view name) const;
    std::vector<std::string> FieldNames() const;
};

// Rows held in memory, for tests and for reports built from computed data.
class MemoryDataSource : public DataSource {
public:
    using Row = std::vector<rtl::Variant>;

    explicit MemoryDataSource(std::vector<std::string> fields, std::vector<Row> rows = {});

    void AddRow(Row row); // raises rtl::Exception when the row's size is not the field count

    void First() override { current_ = 0; }
    void Next() override;
    bool Eof() const override { return current_ >= rows_.size(); }
    int FieldCount() const override { return static_cast<int>(fields_.size()); }
    std::string FieldName(int index) const override;
    rtl::Variant Value(int index) const override;

    std::size_t RowCount() const { return rows_.size(); }

private:
    std::vector<std::string> fields_;
    std::vector<Row> rows_;
    std::size_t current_ = 0;
};

} // namespace report
