// FormatFloat: the classic number mask language.

#include "rtl/decimaldigits.h"
#include "rtl/format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace rtl {

namespace {

constexpr std::size_t kMaxSections = 3;
constexpr double kGeneralFrom = 1e18; // more than 18 integer digits: the general format

bool IsQuote(char c) {
    return c == '"' || c == '\'';
}

// Splits the mask at ";" outside quotes into at most three sections; the rest is ignored.
std::array<std::optional<std::string_view>, kMaxSections> SplitSections(std::string_view mask) {
    std::array<std::optional<std::string_view>, kMaxSections> sections;
    std::size_t index = 0;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i <= mask.size() && index < kMaxSections; ++i) {
        if (i == mask.size() || (quote == 0 && mask[i] == ';')) {
            sections[index++] = mask.substr(start, i - start);
            start = i + 1;
        } else if (quote != 0) {
            quote = mask[i] == quote ? 0 : quote;
        } else if (IsQuote(mask[i])) {
            quote = mask[i];
        }
    }
    return sections;
}

// What a section asks for: its digit places and whether it groups thousands.
struct SectionLayout {
    int integerPlaces = 0;     // "0" and "#" before the decimal point
    int firstIntegerZero = -1; // index of the first "0" among them; -1 when none
    int decimalPlaces = 0;     // "0" and "#" after the decimal point
    int mandatoryDecimals = 0; // up to and including the last "0" after the point
    bool grouping = false;
};

SectionLayout ScanSection(std::string_view section) {
    SectionLayout layout;
    bool afterPoint = false;
    char quote = 0;
    for (const char c : section) {
        if (quote != 0) {
            quote = c == quote ? 0 : quote;
        } else if (IsQuote(c)) {
            quote = c;
        } else if (c == '0' || c == '#') {
            if (afterPoint) {
                ++layout.decimalPlaces;
                if (c == '0') {
                    layout.mandatoryDecimals = layout.decimalPlaces;
                }
            } else {
                if (c == '0' && layout.firstIntegerZero < 0) {
                    layout.firstIntegerZero = layout.integerPlaces;
                }
                ++layout.integerPlaces;
            }
        } else if (c == '.') {
            afterPoint = true;
        } else if (c == ',') {
            layout.grouping = true;
        }
    }
    return layout;
}

// The digits a section prints: the integer digits padded to the mandatory places, and the
// decimals without the optional trailing zeros.
struct SectionDigits {
    std::string integer;
    std::string fraction;
    bool zero = true;
};

SectionDigits DigitsFor(double value, const SectionLayout& layout) {
    detail::FixedDigits fixed = detail::RoundToDecimals(value, layout.decimalPlaces);
    SectionDigits digits;
    digits.zero =
        fixed.integer.empty() && fixed.fraction.find_first_not_of('0') == std::string::npos;
    const int mandatoryInteger =
        layout.firstIntegerZero < 0 ? 0 : layout.integerPlaces - layout.firstIntegerZero;
    digits.integer = std::move(fixed.integer);
    if (static_cast<int>(digits.integer.size()) < mandatoryInteger) {
        digits.integer.insert(0, static_cast<std::size_t>(mandatoryInteger) - digits.integer.size(),
                              '0');
    }
    digits.fraction = std::move(fixed.fraction);
    while (static_cast<int>(digits.fraction.size()) > layout.mandatoryDecimals &&
           digits.fraction.back() == '0') {
        digits.fraction.pop_back();
    }
    return digits;
}

// Writes the section with its literals, placing the digits at the "0"/"#" places. Integer digits
// beyond the places go out at the first place; with no integer place they go out before the decimal
// point. A section without any digit place prints its literals only.
class SectionWriter {
public:
    SectionWriter(const SectionLayout& layout, const SectionDigits& digits,
                  const TFormatSettings& fs)
        : layout_(layout), digits_(digits), fs_(fs) {}

    std::string Write(std::string_view section) {
        char quote = 0;
        for (const char c : section) {
            if (quote != 0) {
                if (c == quote) {
                    quote = 0;
                } else {
                    out_ += c;
                }
            } else if (IsQuote(c)) {
                quote = c;
            } else if (c == '0' || c == '#') {
                PutPlace();
            } else if (c == '.') {
                PutPoint();
            } else if (c != ',') {
                out_ += c;
            }
        }
        return std::move(out_);
    }

private:
    void PutPlace() {
        if (afterPoint_) {
            if (decimalIndex_ < digits_.fraction.size()) {
                out_ += digits_.fraction[decimalIndex_];
            }
            ++decimalIndex_;
            return;
        }
        const int count = static_cast<int>(digits_.integer.size());
        const int position = layout_.integerPlaces - 1 - integerIndex_; // from the right
        if (integerIndex_ == 0) {
            PutIntegerDigits(0, count - position);
        } else if (position < count) {
            PutIntegerDigits(count - 1 - position, count - position);
        }
        ++integerIndex_;
        integerDone_ = true;
    }

    void PutPoint() {
        if (afterPoint_) {
            return;
        }
        if (!integerDone_ && layout_.decimalPlaces > 0) {
            PutIntegerDigits(0, static_cast<int>(digits_.integer.size()));
            integerDone_ = true;
        }
        afterPoint_ = true;
        if (!digits_.fraction.empty()) {
            out_ += fs_.DecimalSeparator;
        }
    }

    // Digits [from, to) of the integer part, with a group separator after each digit that has a
    // multiple of three digits to its right.
    void PutIntegerDigits(int from, int to) {
        const int count = static_cast<int>(digits_.integer.size());
        for (int i = std::max(from, 0); i < to; ++i) {
            out_ += digits_.integer[static_cast<std::size_t>(i)];
            const int right = count - 1 - i;
            if (layout_.grouping && right > 0 && right % 3 == 0) {
                out_ += fs_.ThousandSeparator;
            }
        }
    }

    const SectionLayout& layout_;
    const SectionDigits& digits_;
    const TFormatSettings& fs_;
    std::string out_;
    int integerIndex_ = 0;
    std::size_t decimalIndex_ = 0;
    bool afterPoint_ = false;
    bool integerDone_ = false;
};

bool Usable(const std::optional<std::string_view>& section) {
    return section.has_value() && !section->empty();
}

std::string NonFinite(double value) {
    if (std::isnan(value)) {
        return "NAN";
    }
    return value < 0 ? "-INF" : "INF";
}

} // namespace

std::string FormatFloat(std::string_view mask, double value, const TFormatSettings& fs) {
    if (!std::isfinite(value)) {
        return NonFinite(value);
    }
    if (std::fabs(value) >= kGeneralFrom) {
        return FloatToStr(value, fs);
    }
    const auto sections = SplitSections(mask);
    if (!Usable(sections[0]) && !Usable(sections[1]) && !Usable(sections[2])) {
        return FloatToStr(value, fs);
    }
    const std::string_view first = sections[0].value_or(std::string_view{});
    const bool negative = value < 0;
    std::string_view section = first;
    bool sign = false;
    if (value == 0.0 && Usable(sections[2])) {
        section = *sections[2];
    } else if (negative && Usable(sections[1])) {
        section = *sections[1];
    } else {
        sign = negative;
    }

    SectionLayout layout = ScanSection(section);
    SectionDigits digits = DigitsFor(value, layout);
    if (digits.zero && value != 0.0) {
        // Rounded to zero: printed as zero, with the zero section when there is one.
        sign = false;
        section = Usable(sections[2]) ? *sections[2] : first;
        layout = ScanSection(section);
        digits = DigitsFor(0.0, layout);
    }
    std::string text = SectionWriter(layout, digits, fs).Write(section);
    return sign ? "-" + text : text;
}

std::string FormatFloat(std::string_view mask, double value) {
    return FormatFloat(mask, value, FormatSettings());
}

} // namespace rtl
