#pragma once
// TXSDecimal: an xs:decimal value kept as its exact decimal text, never as a binary float, so
// money and weights travel digit for digit.

#include "soaprt/remotable.h"

#include <memory>
#include <string>
#include <string_view>

namespace soaprt {

class TXSDecimal : public TRemotable {
public:
    TXSDecimal(); // zero, "0"
    // Throws rtl::EConvertError when `text` is not an xs:decimal ("-12.50", "3", ".5").
    explicit TXSDecimal(std::string_view text);

    static std::unique_ptr<TXSDecimal> Create(std::string_view text) {
        return std::make_unique<TXSDecimal>(text);
    }

    const std::string& DecimalString() const { return text_; }
    void SetDecimalString(std::string_view text);

    // The text written on the wire: the decimal text as it was given.
    const std::string& NativeToXS() const { return text_; }

    static bool IsValid(std::string_view text);

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

private:
    std::string text_;
};

} // namespace soaprt
