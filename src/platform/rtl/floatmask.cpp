#include "rtl/floatmask.h"

#include <cmath>

namespace rtl {

namespace {

constexpr double kGeneralFrom = 1e18; // more than 18 integer digits: the general format

} // namespace

FloatMask::FloatMask(std::string_view mask)
    : mask_(mask), plain_(detail::ScanPlainMask(mask, layout_)) {}

// NaN, infinities and huge values take the general route, as FormatFloat sends them.
bool FloatMask::general(double value) const {
    return !plain_ || !(std::fabs(value) < kGeneralFrom);
}

std::string FloatMask::Format(double value, const TFormatSettings& fs) const {
    return general(value) ? FormatFloat(mask_, value, fs) : detail::FormatPlain(layout_, value, fs);
}

void FloatMask::AppendTo(std::string& out, double value) const {
    char buffer[kRoom];
    char* const end = buffer + sizeof buffer;
    if (const char* start = WriteBefore(end, value)) {
        out.append(start, static_cast<std::size_t>(end - start));
        return;
    }
    out += Format(value);
}

char* FloatMask::WriteBefore(char* end, double value) const {
    return general(value) ? nullptr : detail::WritePlainLeft(layout_, value, FormatSettings(), end);
}

std::string FloatMask::Format(double value) const {
    return Format(value, FormatSettings());
}

} // namespace rtl
