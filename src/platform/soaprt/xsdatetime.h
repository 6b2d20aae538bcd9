#pragma once
// TXSDateTime: an xs:dateTime value (date, time to the millisecond, optional offset from UTC).

#include "rtl/datetime.h"
#include "soaprt/remotable.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace soaprt {

struct TXSDateTimeParts {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    std::optional<int> offsetMinutes; // none: local time without an offset
    friend bool operator==(const TXSDateTimeParts&, const TXSDateTimeParts&) = default;
};

class TXSDateTime : public TRemotable {
public:
    TXSDateTime() = default; // 1899-12-30T00:00:00, the zero date
    // Throws rtl::EConvertError for an impossible date or time.
    explicit TXSDateTime(const TXSDateTimeParts& parts);

    // From the xs:dateTime text ("2024-03-01T08:30:00", "...T08:30:00.250-03:00", "...Z").
    static std::unique_ptr<TXSDateTime> FromXS(std::string_view text);
    // From the day count of rtl::TDateTime (days since 1899-12-30, time as the fraction).
    static std::unique_ptr<TXSDateTime> FromDateTime(rtl::TDateTime value);

    const TXSDateTimeParts& Parts() const { return parts_; }
    rtl::TDateTime AsDateTime() const; // the offset is not applied
    std::string NativeToXS() const;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

private:
    TXSDateTimeParts parts_;
};

} // namespace soaprt
