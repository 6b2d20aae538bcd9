/*
 * Converts the one value held in a std::variant to the type the caller asks for. Each conversion
 * switches on the type, which is the index of the active alternative, and returns directly when it
 * succeeds. Cases that fail leave the switch and reach a shared throw at the end, so a failed
 * conversion never yields a default value. Text is parsed and formatted by the library's own
 * helpers.
 */
#include "rtl/variant.h"

#include "rtl/exceptions.h"
#include "rtl/format.h"
#include "rtl/strutils.h"

#include <cmath>

namespace rtl {

namespace {

// The classic runtime's Boolean as a number: True is -1.
constexpr std::int64_t kTrueNumber = -1;

[[noreturn]] void CannotConvert(const Variant& v, const char* target) {
    throw EVariantError(std::string("Could not convert variant of type (") + v.TypeName() +
                        ") into type (" + target + ")");
}

// Rounds to the nearest integer, ties to even; false when out of range.
bool RoundToInt64(double value, std::int64_t& result) {
    const double rounded = std::nearbyint(value); // default mode: ties to even
    // The bounds stand for 2^63. The lower one is itself a valid int64, the upper is one past the
    // largest, hence "<" against ">=". NaN and infinities are refused too, since casting any such
    // value would be undefined.
    if (!std::isfinite(rounded) || rounded < -9.2233720368547758e18 ||
        rounded >= 9.2233720368547758e18) {
        return false;
    }
    result = static_cast<std::int64_t>(rounded);
    return true;
}

} // namespace

VarType Variant::Type() const {
    // Relies on the VarType enumerators standing in the same order as the alternatives of `data_`;
    // change both together, along with kNames below.
    return static_cast<VarType>(data_.index());
}

const char* Variant::TypeName() const {
    static constexpr const char* kNames[] = {"Null",   "Int64", "Double",
                                             "String", "Date",  "Boolean"};
    return kNames[data_.index()];
}

std::string Variant::AsString() const {
    switch (Type()) {
    case VarType::Null:
        return {};
    case VarType::Integer:
        return std::to_string(std::get<std::int64_t>(data_));
    case VarType::Float:
        return FloatToStr(std::get<double>(data_));
    case VarType::Text:
        return std::get<std::string>(data_);
    case VarType::DateTime:
        return DateTimeToStr(std::get<TDateTime>(data_));
    case VarType::Boolean:
        return std::get<bool>(data_) ? "True" : "False";
    }
    // Every enumerator returns above; this covers the path after the switch.
    return {};
}

double Variant::AsFloat() const {
    switch (Type()) {
    case VarType::Integer:
        return static_cast<double>(std::get<std::int64_t>(data_));
    case VarType::Float:
        return std::get<double>(data_);
    case VarType::Text: {
        double value = 0.0;
        if (TryStrToFloat(std::get<std::string>(data_), value)) {
            return value;
        }
        break;
    }
    case VarType::DateTime:
        return std::get<TDateTime>(data_).value;
    case VarType::Boolean:
        // True becomes -1.0 here, matching AsInteger.
        return std::get<bool>(data_) ? static_cast<double>(kTrueNumber) : 0.0;
    case VarType::Null:
        break;
    }
    // Reached by Null and by text that does not parse. The call does not return, so no value is
    // needed after it.
    CannotConvert(*this, "Double");
}

std::int64_t Variant::AsInteger() const {
    std::int64_t result = 0;
    switch (Type()) {
    case VarType::Integer:
        return std::get<std::int64_t>(data_);
    case VarType::Float:
    case VarType::DateTime:
        // A date goes through AsFloat as its day number and is rounded, not cut: 2.5 gives 2 and
        // 3.5 gives 4.
        if (RoundToInt64(AsFloat(), result)) {
            return result;
        }
        break;
    case VarType::Text: {
        const std::string& text = std::get<std::string>(data_);
        int small = 0;
        // Whole numbers that fit an int are taken directly; other text is tried as a float and
        // rounded like a Float value, failing when it is outside the int64 range.
        if (TryStrToInt(text, small)) {
            return small;
        }
        double value = 0.0;
        if (TryStrToFloat(text, value) && RoundToInt64(value, result)) {
            return result;
        }
        break;
    }
    case VarType::Boolean:
        return std::get<bool>(data_) ? kTrueNumber : 0;
    case VarType::Null:
        break;
    }
    CannotConvert(*this, "Int64");
}

bool Variant::AsBoolean() const {
    switch (Type()) {
    case VarType::Integer:
        return std::get<std::int64_t>(data_) != 0;
    case VarType::Float:
        return std::get<double>(data_) != 0.0;
    case VarType::DateTime:
        return std::get<TDateTime>(data_).value != 0.0;
    case VarType::Boolean:
        return std::get<bool>(data_);
    case VarType::Text: {
        // Trimmed so that blanks around the words do not matter. The words are tried first, in any
        // case, then a number, where nonzero means true; any other text, the empty one included if
        // it is no number, raises the error.
        const std::string text = Trim(std::get<std::string>(data_));
        if (SameText(text, "True")) {
            return true;
        }
        if (SameText(text, "False")) {
            return false;
        }
        double value = 0.0;
        if (TryStrToFloat(text, value)) {
            return value != 0.0;
        }
        break;
    }
    case VarType::Null:
        break;
    }
    CannotConvert(*this, "Boolean");
}

TDateTime Variant::AsDateTime() const {
    switch (Type()) {
    case VarType::DateTime:
        return std::get<TDateTime>(data_);
    case VarType::Integer:
    case VarType::Float:
        // The number becomes the date's value directly, without a range check here.
        return TDateTime(AsFloat());
    case VarType::Text: {
        TDateTime value;
        if (TryStrToDateTime(std::get<std::string>(data_), value)) {
            return value;
        }
        break;
    }
    // Boolean is refused here although AsFloat would give it a number.
    case VarType::Boolean:
    case VarType::Null:
        break;
    }
    CannotConvert(*this, "Date");
}

} // namespace rtl
