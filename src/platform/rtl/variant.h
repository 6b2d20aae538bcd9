#pragma once
// Variant: Null, integer, float, text, date-time or boolean, converted the way the classic runtime
// converts them (Null to text is "", Null to a number raises EVariantError).

#include "rtl/datetime.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace rtl {

enum class VarType { Null, Integer, Float, Text, DateTime, Boolean };

class Variant {
public:
    Variant() = default; // Null
    Variant(int v) : data_(std::int64_t{v}) {}
    Variant(std::int64_t v) : data_(v) {}
    Variant(double v) : data_(v) {}
    Variant(bool v) : data_(v) {}
    Variant(std::string v) : data_(std::move(v)) {}
    Variant(std::string_view v) : data_(std::string(v)) {}
    Variant(const char* v) : data_(std::string(v)) {}
    Variant(TDateTime v) : data_(v) {}

    static Variant Null() { return {}; }

    VarType Type() const;
    bool IsNull() const { return Type() == VarType::Null; }
    const char* TypeName() const; // "Null", "Int64", "Double", "String", "Date", "Boolean"

    // Conversions. Text converts with StrToFloat/TryStrToDate under the format settings, a date
    // to text with the short date format (and the time when it has one), a float to text as
    // FloatToStr does. Each raises EVariantError when the value cannot be converted.
    std::string AsString() const;
    // The text a Text value holds, in place; nullptr for any other type.
    const std::string* Text() const { return std::get_if<std::string>(&data_); }
    double AsFloat() const;
    std::int64_t AsInteger() const; // a float rounds to the nearest, ties to even
    bool AsBoolean() const;
    TDateTime AsDateTime() const;

    // Same type and value; Null equals only Null.
    friend bool operator==(const Variant& a, const Variant& b) { return a.data_ == b.data_; }

private:
    std::variant<std::monostate, std::int64_t, double, std::string, TDateTime, bool> data_;
};

} // namespace rtl
