/*
 * Converts the current row's value, fetched anew from the owning data set at each call, to the
 * type the caller asks for. Null gives zero for numbers and dates, texts are parsed, and writes go
 * back through the data set, which refuses them outside edit mode.
 */
#include "db/field.h"

#include "db/dataset.h"
#include "rtl/exceptions.h"
#include "rtl/format.h"

#include <cmath>
#include <cstdlib>

namespace db {
namespace {

double TextToFloat(const std::string& text) {
    double value = 0;
    if (rtl::TryStrToFloat(text, value))
        return value;
    char* end = nullptr;
    // Second try, in C notation; the end check accepts it only if the whole text was consumed, so
    // "12abc" falls through to the raising call.
    value = std::strtod(text.c_str(), &end);
    if (!text.empty() && end != nullptr && *end == '\0')
        return value;
    return rtl::StrToFloat(text); // raises the classic conversion error
}

} // namespace

const rtl::Variant& TField::Value() const {
    return owner_->CurrentValue(index_);
}

std::string TField::AsString() const {
    return Value().AsString();
}

double TField::AsFloat() const {
    const rtl::Variant& v = Value();
    switch (v.Type()) {
    case rtl::VarType::Null:
        return 0.0;
    case rtl::VarType::Text:
        return TextToFloat(v.AsString());
    default:
        return v.AsFloat();
    }
}

std::int64_t TField::AsInteger() const {
    const rtl::Variant& v = Value();
    switch (v.Type()) {
    case rtl::VarType::Null:
        return 0;
    case rtl::VarType::Text:
        // In the default rounding mode a tie goes to the even neighbour: "2.5" gives 2, "3.5"
        // gives 4.
        return static_cast<std::int64_t>(std::nearbyint(TextToFloat(v.AsString())));
    default:
        return v.AsInteger();
    }
}

rtl::TDateTime TField::AsDateTime() const {
    const rtl::Variant& v = Value();
    switch (v.Type()) {
    case rtl::VarType::Null:
        return rtl::TDateTime(0.0);
    case rtl::VarType::Integer:
    case rtl::VarType::Float:
        return rtl::TDateTime(v.AsFloat());
    default:
        return v.AsDateTime();
    }
}

std::string TField::AsBytes() const {
    return Value().AsString();
}

void TField::SetValue(rtl::Variant value) {
    owner_->SetCurrentValue(index_, std::move(value));
}

} // namespace db
