#pragma once
// Query parameters: one per distinct bind name of the statement (":name" or ":1"), matched
// without regard to case. A parameter that was never given a value is an error at execution.

#include "rtl/variant.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace db {

class TParam {
public:
    explicit TParam(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    bool Bound() const { return bound_; }
    bool IsNull() const { return value_.IsNull(); }
    const rtl::Variant& Value() const { return value_; }

    void SetValue(rtl::Variant value) {
        value_ = std::move(value);
        bound_ = true;
    }
    void SetAsFloat(double value) { SetValue(rtl::Variant(value)); }
    void SetAsInteger(std::int64_t value) { SetValue(rtl::Variant(value)); }
    void SetAsString(std::string value) { SetValue(rtl::Variant(std::move(value))); }
    void SetAsDateTime(rtl::TDateTime value) { SetValue(rtl::Variant(value)); }
    void Clear() { SetValue(rtl::Variant()); } // a Null value

    double AsFloat() const { return value_.AsFloat(); }
    std::int64_t AsInteger() const { return value_.AsInteger(); }
    std::string AsString() const { return value_.AsString(); }
    rtl::TDateTime AsDateTime() const { return value_.AsDateTime(); }

private:
    std::string name_;
    rtl::Variant value_;
    bool bound_ = false;
};

class TParams {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    TParam& operator[](int index) { return items_.at(static_cast<std::size_t>(index)); }
    const TParam& operator[](int index) const { return items_.at(static_cast<std::size_t>(index)); }
    TParam* FindParam(std::string_view name);

    // Takes the names of a new statement, keeping the values of names that remain.
    void Rebuild(const std::vector<std::string>& names);

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<TParam> items_;
};

} // namespace db
