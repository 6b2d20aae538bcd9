/*
 * Holds a decimal as text that has passed IsValid. The constructor from text goes through
 * SetDecimalString, so both ways in apply the same check, and the text is stored without rounding
 * or normalising.
 */
#include "soaprt/xsdecimal.h"

#include "rtl/exceptions.h"

namespace soaprt {

namespace {
constexpr TClassInfo decimalInfo{
    "TXSDecimal", "decimal", "http://www.w3.org/2001/XMLSchema", nullptr, {}, false, false};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
} // namespace

TXSDecimal::TXSDecimal() : text_("0") {}

TXSDecimal::TXSDecimal(std::string_view text) {
    SetDecimalString(text);
}

void TXSDecimal::SetDecimalString(std::string_view text) {
    // The check comes before the assignment, so a refused text leaves the old value in place.
    if (!IsValid(text)) {
        throw rtl::EConvertError("'" + std::string(text) + "' is not a valid decimal");
    }
    text_ = std::string(text);
}

bool TXSDecimal::IsValid(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    // Needs a digit on either side of the point and nothing left over: "5." and ".5" pass, "." and
    // "1e3" do not.
    return digits > 0 && i == text.size();
}

const TClassInfo& TXSDecimal::ClassInfo() const {
    return decimalInfo;
}

const TClassInfo& TXSDecimal::StaticClassInfo() {
    return decimalInfo;
}

} // namespace soaprt
