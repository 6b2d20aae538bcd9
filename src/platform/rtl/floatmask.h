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

    const std::string& Mask() const { return mask_; }

private:
    std::string mask_;
    detail::SectionLayout layout_;
    bool plain_ = false;
};

} // namespace rtl
