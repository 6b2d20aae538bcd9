#pragma once
// A FormatFloat mask read once and applied to many values: Format(value) prints exactly what
// FormatFloat(mask, value) prints. A plain mask ("###,###,##0.00") is laid out when the object is
// made; any other mask is kept as text and goes through FormatFloat.

#include "rtl/format.h"
#include "rtl/plainmask.h"

#include <string>
#include <string_view>

namespace rtl {

class FloatMask {
public:
    explicit FloatMask(std::string_view mask);

    std::string Format(double value) const;
    std::string Format(double value, const TFormatSettings& fs) const;
    // Format(value) written at the end of `out`.
    void AppendTo(std::string& out, double value) const;
    // Room WriteBefore may need before its end.
    static constexpr std::size_t kRoom = detail::kPlainRoom;
    // Format(value) written leftwards ending just before `end` (room: kRoom bytes), for a plain
    // mask and the usual amounts; returns the start, or nullptr when Format must be used. What
    // it writes holds one byte per character (digits, separators, sign).
    char* WriteBefore(char* end, double value) const;

    const std::string& Mask() const { return mask_; }

private:
    bool general(double value) const;

    std::string mask_;
    detail::SectionLayout layout_;
    bool plain_ = false;
    double scale_ = 0; // 10^decimals of a plain mask the rounding to whole units covers, else 0
};

} // namespace rtl
