// xs:dateTime text round-trips: any text the reader takes prints as a text that reads back to the
// same date, time and offset, and printing that again changes nothing; any valid date and time
// (by the calendar, independently checked) is taken, prints and reads back unchanged, and survives
// the trip through the day count of the runtime; an impossible one is refused with EConvertError.
//
// Input: one byte choosing text or parts; then the text, or the parts' bytes.

#include "fuzz_check.h"

#include "rtl/exceptions.h"
#include "soaprt/xsdatetime.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

namespace {

using fuzzcheck::Check;
using soaprt::TXSDateTime;
using soaprt::TXSDateTimeParts;

std::string Describe(const TXSDateTimeParts& p) {
    char text[96];
    std::snprintf(text, sizeof text, "%d-%d-%d %d:%d:%d.%d offset %s", p.year, p.month, p.day,
                  p.hour, p.minute, p.second, p.millisecond,
                  p.offsetMinutes ? std::to_string(*p.offsetMinutes).c_str() : "none");
    return text;
}

bool Leap(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

bool Valid(const TXSDateTimeParts& p) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (p.year < 1 || p.year > 9999 || p.month < 1 || p.month > 12 || p.day < 1) {
        return false;
    }
    const int inMonth = days[p.month - 1] + (p.month == 2 && Leap(p.year) ? 1 : 0);
    return p.day <= inMonth && p.hour >= 0 && p.hour < 24 && p.minute >= 0 && p.minute < 60 &&
           p.second >= 0 && p.second < 60 && p.millisecond >= 0 && p.millisecond < 1000 &&
           (!p.offsetMinutes || std::abs(*p.offsetMinutes) <= 14 * 60);
}

std::unique_ptr<TXSDateTime> ReadOrNothing(std::string_view text) {
    try {
        return TXSDateTime::FromXS(text);
    } catch (const rtl::EConvertError&) {
        return nullptr;
    } catch (const std::exception& e) {
        fuzzcheck::Fail("a bad xs:dateTime text is refused with EConvertError only", e.what());
    }
}

void CheckPrinted(const TXSDateTime& value, std::string_view source) {
    const std::string printed = value.NativeToXS();
    const auto again = ReadOrNothing(printed);
    Check(again != nullptr, "the printed text reads back", std::string(source) + " -> " + printed);
    Check(again->Parts() == value.Parts(), "the printed text reads back to the same parts",
          std::string(source) + " -> " + printed + ": " + Describe(value.Parts()) + " vs " +
              Describe(again->Parts()));
    Check(again->NativeToXS() == printed, "printing is a fixed point", printed);
    Check(Valid(value.Parts()), "what is read is a valid date and time", Describe(value.Parts()));
}

void FromText(std::string_view text) {
    if (const auto value = ReadOrNothing(text)) {
        CheckPrinted(*value, text);
    }
}

int Take(const std::uint8_t*& data, std::size_t& size, int modulo, int offset) {
    int value = 0;
    for (int i = 0; i < 2 && size > 0; ++i, ++data, --size) {
        value = value * 256 + *data;
    }
    return value % modulo + offset;
}

void FromParts(const std::uint8_t* data, std::size_t size) {
    TXSDateTimeParts p;
    p.year = Take(data, size, 10100, -50);
    p.month = Take(data, size, 15, -1);
    p.day = Take(data, size, 34, -1);
    p.hour = Take(data, size, 26, -1);
    p.minute = Take(data, size, 62, -1);
    p.second = Take(data, size, 62, -1);
    p.millisecond = Take(data, size, 1002, -1);
    const int offset = Take(data, size, 2 * 14 * 60 + 5, -(14 * 60 + 2));
    if (offset % 7 != 0) {
        p.offsetMinutes = offset;
    }
    std::unique_ptr<TXSDateTime> value;
    try {
        value = std::make_unique<TXSDateTime>(p);
    } catch (const rtl::EConvertError&) {
        Check(!Valid(p), "a valid date and time is taken", Describe(p));
        return;
    }
    Check(Valid(p), "an impossible date and time is refused", Describe(p));
    Check(value->Parts() == p, "the parts are kept as given", Describe(p));
    CheckPrinted(*value, Describe(p));
    // The day count carries no offset; the rest comes back to the millisecond.
    const auto counted = TXSDateTime::FromDateTime(value->AsDateTime());
    TXSDateTimeParts local = p;
    local.offsetMinutes.reset();
    Check(counted->Parts() == local, "the day count gives the same date and time back",
          Describe(p) + " -> " + Describe(counted->Parts()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    if ((data[0] & 1) == 0) {
        FromText(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    } else {
        FromParts(data + 1, size - 1);
    }
    return 0;
}
