/*
 * Compares each row's break values with those kept from the row before and reports the first level
 * that differs. The search stops there because a break also ends all the groups inside it.
 */
#include "report/groupbreaks.h"

#include "rtl/exceptions.h"

namespace report {

namespace {

bool IsNumber(const rtl::Variant& v) {
    return v.Type() == rtl::VarType::Integer || v.Type() == rtl::VarType::Float;
}

} // namespace

// Integer 5 and float 5.0 are therefore one group.
bool SameGroupValue(const rtl::Variant& a, const rtl::Variant& b) {
    if (IsNumber(a) && IsNumber(b)) {
        return a.AsFloat() == b.AsFloat();
    }
    return a == b;
}

std::size_t GroupTracker::Advance(const std::vector<rtl::Variant>& values) {
    if (values.size() != levels_) {
        throw rtl::Exception("Group break values do not match the number of groups");
    }
    std::size_t level = levels_;
    if (!started_) {
        level = 0;
        started_ = true;
    } else {
        for (std::size_t i = 0; i < levels_; ++i) {
            if (!SameGroupValue(last_[i], values[i])) {
                level = i;
                break;
            }
        }
    }
    last_ = values;
    return level;
}

} // namespace report
