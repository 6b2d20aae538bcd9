// The UTF-8 reader against glibc's iconv: a text is well-formed for rtl exactly when iconv
// converts the whole of it to UTF-32 without complaint, and then the code points read one by one
// are the ones iconv gives. Cutting a text never ends inside a well-formed character.

#include "fuzz_check.h"

#include "rtl/utf8.h"

#include <iconv.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using fuzzcheck::Check;

// The code points iconv reads from `text`, or nothing when it refuses a byte.
std::optional<std::u32string> IconvCodePoints(std::string_view text) {
    static const iconv_t converter = iconv_open("UTF-32LE", "UTF-8");
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    std::string input(text);
    std::vector<char> output(text.size() * 4 + 4);
    char* in = input.data();
    char* out = output.data();
    std::size_t inLeft = input.size();
    std::size_t outLeft = output.size();
    if (iconv(converter, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) ||
        inLeft != 0)
        return std::nullopt;
    std::u32string codes;
    for (const char* p = output.data(); p < out; p += 4) {
        const auto* b = reinterpret_cast<const unsigned char*>(p);
        codes.push_back(static_cast<char32_t>(b[0] | b[1] << 8 | b[2] << 16 | b[3] << 24));
    }
    return codes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    std::u32string read;
    bool wellFormed = true;
    for (std::size_t at = 0; at < text.size();) {
        const rtl::Utf8Char c = rtl::Utf8At(text, at);
        Check(c.length >= 1 && c.length <= 4 && at + c.length <= text.size(),
              "every character moves the reader on, inside the text");
        Check(c.wellFormed || (c.length == 1 && c.code == rtl::kReplacementCharacter),
              "an ill-formed sequence is one byte read as U+FFFD");
        wellFormed = wellFormed && c.wellFormed;
        read.push_back(c.code);
        at += c.length;
    }
    Check(wellFormed == rtl::IsValidUtf8(text),
          "IsValidUtf8 agrees with reading character by character");

    const auto oracle = IconvCodePoints(text);
    Check(oracle.has_value() == wellFormed, "well-formed exactly when iconv takes the whole text",
          wellFormed ? "rtl took a text iconv refuses" : "rtl refused a text iconv takes");
    if (oracle)
        Check(*oracle == read, "the code points are iconv's");

    for (std::size_t max = 0; max <= text.size(); ++max) {
        const std::size_t cut = rtl::Utf8PrefixLength(text, max);
        Check(cut <= max, "a prefix fits");
        if (wellFormed)
            Check(rtl::IsValidUtf8(text.substr(0, cut)) && max - cut < 4,
                  "a prefix of a well-formed text is well-formed and loses less than a character");
    }
    return 0;
}
