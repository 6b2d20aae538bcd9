#include "rtl/floatmask.h"

#include <cmath>

namespace rtl {

namespace {

constexpr double kGeneralFrom = 1e18; // more than 18 integer digits: the general format

} // namespace

FloatMask::FloatMask(std::string_view mask)
    : mask_(mask), plain_(detail::ScanPlainMask(mask, layout_)) {}

std::string FloatMask::Format(double value, const TFormatSettings& fs) const {
    // NaN, infinities and huge values take the general route, as FormatFloat sends them.
    if (!plain_ || !(std::fabs(value) < kGeneralFrom)) {
        return FormatFloat(mask_, value, fs);
    }
    return detail::FormatPlain(layout_, value, fs);
}

void FloatMask::AppendTo(std::string& out, double value) const {
    if (!plain_ || !(std::fabs(value) < kGeneralFrom)) {
        out += FormatFloat(mask_, value);
        return;
    }
    detail::AppendPlain(out, layout_, value, FormatSettings());
}

char* FloatMask::WriteBefore(char* end, double value) const {
    if (!plain_ || !(std::fabs(value) < kGeneralFrom)) {
        return nullptr;
    }
    return detail::WritePlainLeft(layout_, value, FormatSettings(), end);
}

std::string FloatMask::Format(double value) const {
    return Format(value, FormatSettings());
}

} // namespace rtl
