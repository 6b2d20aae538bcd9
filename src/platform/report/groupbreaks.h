#pragma once
// Group-break detection: for each row, the outermost group whose break value differs from the
// previous row's. Null is a value of its own: Null equals Null and differs from everything else.

#include "rtl/variant.h"

#include <cstddef>
#include <vector>

namespace report {

// Whether two break values belong to the same group. Integers and floats compare as numbers.
bool SameGroupValue(const rtl::Variant& a, const rtl::Variant& b);

class GroupTracker {
public:
    explicit GroupTracker(std::size_t levels) : levels_(levels) {}

    // Takes the next row's break values (outermost group first) and returns the outermost level
    // that breaks: 0 for the first row, Levels() when no group breaks.
    std::size_t Advance(const std::vector<rtl::Variant>& values);

    std::size_t Levels() const { return levels_; }

private:
    std::size_t levels_;
    std::vector<rtl::Variant> last_;
    bool started_ = false;
};

} // namespace report
