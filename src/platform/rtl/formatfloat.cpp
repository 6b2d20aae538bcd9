// FormatFloat: the classic number mask language.

#include "rtl/decimaldigits.h"
#include "rtl/format.h"
#include "rtl/plainmask.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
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

using detail::SectionDigits;
using detail::SectionLayout;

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
            detail::AddDigitPlace(layout, c, afterPoint);
        } else if (c == '.') {
            afterPoint = true;
        } else if (c == ',') {
            layout.grouping = true;
        }
    }
    return layout;
}

// Writes the section with its literals, placing the digits at the "0"/"#" places. Integer digits
// beyond the places go out at the first place; with no integer place they go out before the decimal
// point. A section without any digit place prints its literals only.
class SectionWriter {
public:
    SectionWriter(const SectionLayout& layout, const SectionDigits& digits,
                  const TFormatSettings& fs, std::string& out)
        : layout_(layout), digits_(digits), fs_(fs), out_(out) {}

    void Write(std::string_view section) {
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
        const int count = static_cast<int>(digits_.IntegerCount());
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
            PutIntegerDigits(0, static_cast<int>(digits_.IntegerCount()));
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
        const int count = static_cast<int>(digits_.IntegerCount());
        for (int i = std::max(from, 0); i < to; ++i) {
            out_ += digits_.IntegerDigit(static_cast<std::size_t>(i));
            const int right = count - 1 - i;
            if (layout_.grouping && right > 0 && right % 3 == 0) {
                out_ += fs_.ThousandSeparator;
            }
        }
    }

    const SectionLayout& layout_;
    const SectionDigits& digits_;
    const TFormatSettings& fs_;
    std::string& out_;
    int integerIndex_ = 0;
    std::size_t decimalIndex_ = 0;
    bool afterPoint_ = false;
    bool integerDone_ = false;
};

// Whether a mask is plain, with its layout, remembered for the few masks a caller uses over and
// over (a form prints the same patterns on every line). A slot is found by where the mask's text
// lives and serves only when the text there is still the same.
class PlainMaskMemo {
public:
    bool Plain(std::string_view mask, SectionLayout& layout) {
        if (mask.size() > kLongest) {
            return detail::ScanPlainMask(mask, layout);
        }
        const auto address = reinterpret_cast<std::uintptr_t>(mask.data());
        Slot& slot = slots_[((address >> 3) ^ mask.size()) % slots_.size()];
        if (slot.data != mask.data() || slot.size != mask.size() ||
            std::memcmp(slot.text.data(), mask.data(), mask.size()) != 0) {
            slot.data = mask.data();
            slot.size = mask.size();
            std::memcpy(slot.text.data(), mask.data(), mask.size());
            slot.layout = SectionLayout{};
            slot.plain = detail::ScanPlainMask(mask, slot.layout);
        }
        layout = slot.layout;
        return slot.plain;
    }

private:
    static constexpr std::size_t kLongest = 32;
    struct Slot {
        const char* data = nullptr;
        std::size_t size = 0;
        std::array<char, kLongest> text{};
        SectionLayout layout;
        bool plain = false;
    };
    std::array<Slot, 8> slots_;
};

bool PlainMask(std::string_view mask, SectionLayout& layout) {
    thread_local PlainMaskMemo memo;
    return memo.Plain(mask, layout);
}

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
    if (SectionLayout plain; PlainMask(mask, plain)) {
        return detail::FormatPlain(plain, value, fs);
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
    detail::DigitBuffer buffer;
    SectionDigits digits = detail::DigitsFor(value, layout, buffer);
    if (digits.zero && value != 0.0) {
        // Rounded to zero: printed as zero, with the zero section when there is one.
        sign = false;
        section = Usable(sections[2]) ? *sections[2] : first;
        layout = ScanSection(section);
        digits = detail::DigitsFor(0.0, layout, buffer);
    }
    std::string text;
    text.reserve(section.size() + digits.IntegerCount() + digits.IntegerCount() / 3 + 2);
    if (sign) {
        text += '-';
    }
    SectionWriter(layout, digits, fs, text).Write(section);
    return text;
}

std::string FormatFloat(std::string_view mask, double value) {
    return FormatFloat(mask, value, FormatSettings());
}

} // namespace rtl
