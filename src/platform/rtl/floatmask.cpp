#include "rtl/floatmask.h"

#include <cmath>

namespace rtl {

namespace {

constexpr double kGeneralFrom = 1e18; // more than 18 integer digits: the general format

} // namespace

FloatMask::FloatMask(std::string_view mask)
    : mask_(mask), plain_(detail::ScanPlainMask(mask, layout_)),
      scale_(plain_ && layout_.decimalPlaces <= detail::kMostScaledDecimals
                 ? static_cast<double>(detail::PowerOf10(layout_.decimalPlaces))
                 : 0.0) {}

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
    // The usual amount under a plain mask rounds in floating point; the rest as FormatPlain.
    if (std::uint64_t scaled = 0;
        scale_ != 0.0 && detail::RoundUsualAmount(std::fabs(value), scale_, scaled)) {
        return detail::WritePlainScaledLeft(layout_, scaled, value < 0 && scaled != 0,
                                            FormatSettings(), end);
    }
    return general(value) ? nullptr : detail::WritePlainLeft(layout_, value, FormatSettings(), end);
}

std::string FloatMask::Format(double value) const {
    return Format(value, FormatSettings());
}

} // namespace rtl
