// Number masks against an independent exact rounding: for a mask made of digit places (FormatFloat
// "#,##0.00" kinds) and for an Oracle TO_CHAR model ("FM9G990D00" kinds), every way the product
// prints a value (FormatFloat, a FloatMask's Format and its fast writer, the general route that a
// literal in the mask takes, TO_CHAR) gives the digits of the value's exact decimal expansion
// rounded half away from zero, laid out as the mask asks.
//
// Input: two bytes of mask shape, then the eight bytes of the value (little-endian).

#include "fuzz_check.h"

#include "db/oracleformat.h"
#include "rtl/floatmask.h"
#include "rtl/format.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using fuzzcheck::Check;

// The exact decimal expansion of a finite double's magnitude: every binary fraction is a finite
// decimal, m * 2^e = m * 5^-e / 10^-e.
struct Decimal {
    std::string integer;  // without leading zeros; "" for zero
    std::string fraction; // every digit, none dropped
};

// Little-endian decimal digits times `factor` (small enough for 64-bit carries).
void Multiply(std::vector<std::uint8_t>& digits, std::uint64_t factor) {
    std::uint64_t carry = 0;
    for (auto& d : digits) {
        const std::uint64_t v = d * factor + carry;
        d = static_cast<std::uint8_t>(v % 10);
        carry = v / 10;
    }
    for (; carry != 0; carry /= 10) {
        digits.push_back(static_cast<std::uint8_t>(carry % 10));
    }
}

Decimal Expand(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = -1074;
    if (biased != 0) {
        mantissa |= std::uint64_t{1} << 52;
        exponent = biased - 1075;
    }
    std::vector<std::uint8_t> digits;
    for (std::uint64_t m = mantissa; m != 0; m /= 10) {
        digits.push_back(static_cast<std::uint8_t>(m % 10));
    }
    std::size_t scale = 0; // decimals
    if (exponent >= 0) {
        for (int i = 0; i < exponent; ++i) {
            Multiply(digits, 2);
        }
    } else {
        scale = static_cast<std::size_t>(-exponent);
        for (std::size_t done = 0; done < scale;) {
            const std::size_t step = std::min<std::size_t>(13, scale - done);
            std::uint64_t power = 1;
            for (std::size_t i = 0; i < step; ++i) {
                power *= 5;
            }
            Multiply(digits, power);
            done += step;
        }
    }
    while (digits.size() <= scale) {
        digits.push_back(0);
    }
    std::string text;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        text += static_cast<char>('0' + *it);
    }
    Decimal d{text.substr(0, text.size() - scale), text.substr(text.size() - scale)};
    d.integer.erase(0, std::min(d.integer.find_first_not_of('0'), d.integer.size()));
    return d;
}

// Rounded half away from zero to `decimals` places: the first dropped digit decides.
Decimal Round(const Decimal& exact, std::size_t decimals) {
    std::string fraction = exact.fraction;
    fraction.resize(std::max(fraction.size(), decimals + 1), '0');
    const bool up = fraction[decimals] >= '5';
    std::string digits = "0" + exact.integer + fraction.substr(0, decimals);
    if (up) {
        std::size_t i = digits.size();
        while (digits[--i] == '9') {
            digits[i] = '0';
        }
        ++digits[i];
    }
    Decimal r{digits.substr(0, digits.size() - decimals), digits.substr(digits.size() - decimals)};
    r.integer.erase(0, std::min(r.integer.find_first_not_of('0'), r.integer.size()));
    return r;
}

bool IsZero(const Decimal& d) {
    return d.integer.empty() && d.fraction.find_first_not_of('0') == std::string::npos;
}

std::string Grouped(const std::string& integer, char separator) {
    std::string out;
    for (std::size_t i = 0; i < integer.size(); ++i) {
        out += integer[i];
        const std::size_t right = integer.size() - 1 - i;
        if (right > 0 && right % 3 == 0) {
            out += separator;
        }
    }
    return out;
}

std::string Exact17(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

struct Shape {
    int optionalInteger;  // '#' places
    int mandatoryInteger; // '0' places after them
    bool grouping;
    int mandatoryDecimals; // '0' places after the point
    int optionalDecimals;  // '#' places after them
};

Shape ReadShape(std::uint8_t a, std::uint8_t b) {
    Shape s{(a & 7) + (b >> 4) * 2, (a >> 3) & 3, ((a >> 5) & 1) != 0, (a >> 6) & 3, b & 15};
    if (s.optionalInteger + s.mandatoryInteger == 0) {
        s.optionalInteger = 1; // a plain mask has an integer place
    }
    return s;
}

int Decimals(const Shape& s) {
    return s.mandatoryDecimals + s.optionalDecimals;
}

std::string FloatMaskText(const Shape& s) {
    std::string mask(static_cast<std::size_t>(s.optionalInteger), '#');
    mask.append(static_cast<std::size_t>(s.mandatoryInteger), '0');
    if (s.grouping) {
        mask.insert(1, ",");
    }
    if (Decimals(s) > 0) {
        mask += '.';
        mask.append(static_cast<std::size_t>(s.mandatoryDecimals), '0');
        mask.append(static_cast<std::size_t>(s.optionalDecimals), '#');
    }
    return mask;
}

// FormatFloat's promise for a plain mask, from the exact digits.
std::string ExpectedFloatMask(const Shape& s, double value, const rtl::TFormatSettings& fs) {
    const Decimal r = Round(Expand(value), static_cast<std::size_t>(Decimals(s)));
    std::string integer = r.integer;
    if (integer.size() < static_cast<std::size_t>(s.mandatoryInteger)) {
        integer.insert(0, static_cast<std::size_t>(s.mandatoryInteger) - integer.size(), '0');
    }
    std::string fraction = r.fraction;
    while (fraction.size() > static_cast<std::size_t>(s.mandatoryDecimals) &&
           fraction.back() == '0') {
        fraction.pop_back();
    }
    std::string out = value < 0 && !IsZero(r) ? "-" : "";
    out += s.grouping ? Grouped(integer, fs.ThousandSeparator) : integer;
    if (!fraction.empty()) {
        out += fs.DecimalSeparator;
        out += fraction;
    }
    return out;
}

void CheckFloatMask(const Shape& s, double value) {
    const std::string mask = FloatMaskText(s);
    const auto& fs = rtl::FormatSettings();
    const std::string context = "mask " + mask + ", value " + Exact17(value);
    if (!std::isfinite(value)) {
        const std::string expected = std::isnan(value) ? "NAN" : value < 0 ? "-INF" : "INF";
        Check(rtl::FormatFloat(mask, value) == expected, "a non-finite value prints its name",
              context);
        return;
    }
    const rtl::FloatMask prepared(mask);
    std::string appended = "[";
    prepared.AppendTo(appended, value);
    if (std::fabs(value) >= 1e18) {
        // The general format: the same text whichever way it is asked for.
        Check(prepared.Format(value) == rtl::FormatFloat(mask, value) &&
                  appended == "[" + rtl::FormatFloat(mask, value),
              "a huge value prints alike through every route", context);
        return;
    }
    const std::string expected = ExpectedFloatMask(s, value, fs);
    const std::string got = rtl::FormatFloat(mask, value);
    Check(got == expected, "FormatFloat rounds the exact value half away from zero",
          context + ": got " + got + ", expected " + expected);
    Check(prepared.Format(value) == expected, "FloatMask::Format agrees with the exact rounding",
          context + ": got " + prepared.Format(value));
    Check(appended == "[" + expected, "FloatMask::AppendTo agrees with the exact rounding",
          context + ": got " + appended);
    // A quoted literal makes the mask general; the digits stay the same.
    const std::string literal = rtl::FormatFloat(mask + "'u'", value);
    Check(literal == expected + "u", "a mask with a literal prints the same digits",
          context + ": got " + literal + ", expected " + expected + "u");
}

std::string OracleModel(const Shape& s) {
    std::string model = "FM";
    model.append(static_cast<std::size_t>(s.optionalInteger), '9');
    model.append(static_cast<std::size_t>(s.mandatoryInteger), '0');
    if (s.grouping) {
        model.insert(3, "G");
    }
    if (Decimals(s) > 0) {
        model += 'D';
        model.append(static_cast<std::size_t>(Decimals(s)), '0');
    }
    return model;
}

// TO_CHAR's layout of a fill-mode model whose decimal places are all '0', from the exact digits.
std::string ExpectedOracle(const Shape& s, double value, const rtl::TFormatSettings& fs) {
    const auto decimals = static_cast<std::size_t>(Decimals(s));
    const Decimal r = Round(Expand(value), decimals);
    const auto slots = static_cast<std::size_t>(s.optionalInteger + s.mandatoryInteger);
    const std::size_t width = slots + (s.grouping ? 1 : 0) + (decimals > 0 ? decimals + 1 : 0);
    std::string integer = r.integer;
    if (integer.empty() && decimals == 0) {
        integer = "0";
    }
    if (integer.size() > slots) {
        return std::string(width + 1, '#');
    }
    if (integer.size() < static_cast<std::size_t>(s.mandatoryInteger)) {
        integer.insert(0, static_cast<std::size_t>(s.mandatoryInteger) - integer.size(), '0');
    }
    std::string out = value < 0 && !IsZero(r) ? "-" : "";
    // The group mark stands after the first place; it prints only with a digit before it.
    if (s.grouping && integer.size() == slots) {
        out += integer.substr(0, 1) + fs.ThousandSeparator + integer.substr(1);
    } else {
        out += integer;
    }
    if (decimals > 0) {
        out += fs.DecimalSeparator;
        out += r.fraction;
    }
    return out;
}

void CheckOracle(const Shape& s, double value) {
    const std::string model = OracleModel(s);
    if (!std::isfinite(value) || std::fabs(value) >= 1e25) {
        db::OracleNumberToChar(value, model); // no digits to compare; it only has to come back
        return;
    }
    const auto got = db::OracleNumberToChar(value, model);
    const std::string expected = ExpectedOracle(s, value, rtl::FormatSettings());
    Check(got.has_value() && *got == expected, "TO_CHAR rounds the exact value half away from zero",
          "model " + model + ", value " + Exact17(value) + ": got " + got.value_or("(none)") +
              ", expected " + expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const Shape shape = ReadShape(data[0], data[1]);
    std::uint8_t bytes[8] = {};
    std::memcpy(bytes, data + 2, std::min<std::size_t>(size - 2, sizeof bytes));
    double value = 0;
    std::memcpy(&value, bytes, sizeof value);
    CheckFloatMask(shape, value);
    CheckOracle(shape, value);
    return 0;
}
