#pragma once
// A column of an open query, read from the current row. Null reads as "" / 0 / date 0, a date
// prints in the short date format (with the time when it has one), a whole float without
// decimals. A field reference stays valid while its query stays open.

#include "rtl/variant.h"

#include <cstdint>
#include <string>

namespace db {

class DataSet;
class TQuery;

enum class TFieldType { Unknown, Integer, Float, String, DateTime, Blob };

class TField {
public:
    TField(DataSet* owner, int index, std::string name, TFieldType type)
        : owner_(owner), index_(index), name_(std::move(name)), type_(type) {}

    const std::string& FieldName() const { return name_; }
    const std::string& DisplayName() const { return name_; }
    TFieldType DataType() const { return type_; }
    int Index() const { return index_; }

    bool IsNull() const { return Value().IsNull(); }
    std::string AsString() const;
    double AsFloat() const;
    std::int64_t AsInteger() const;
    rtl::TDateTime AsDateTime() const;
    rtl::Variant AsVariant() const { return Value(); }
    // The value of the current row in place (valid until the query moves, changes or closes).
    const rtl::Variant& Value() const;
    std::string AsBytes() const; // the raw bytes of a blob

    // Only while the query is in edit state (cached updates): the change stays in memory.
    void SetValue(rtl::Variant value);
    void SetAsString(std::string value) { SetValue(rtl::Variant(std::move(value))); }
    void SetAsFloat(double value) { SetValue(rtl::Variant(value)); }
    void SetAsInteger(std::int64_t value) { SetValue(rtl::Variant(value)); }
    void SetAsDateTime(rtl::TDateTime value) { SetValue(rtl::Variant(value)); }
    void Clear() { SetValue(rtl::Variant()); }

private:
    friend class TQuery;

    DataSet* owner_;
    int index_;
    std::string name_;
    TFieldType type_;
};

} // namespace db
