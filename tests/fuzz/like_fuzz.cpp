// LIKE against a reference matcher: on valid UTF-8 pattern and text, with no escape or with an
// escape character, LikeMatch answers what a plain dynamic-programming match over characters
// answers ("%" any run, "_" one character, the escape makes the next character literal, an escape
// at the very end stands for itself). On any other bytes it only has to come back.
//
// Input: one byte choosing the escape, then the pattern, a NUL byte, the text.

#include "fuzz_check.h"

#include "db/like.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using fuzzcheck::Check;

// The reference costs pattern times text; longer inputs are only run.
constexpr std::size_t kLongest = 400;

constexpr std::array<std::string_view, 6> kEscapes = {"", "\\", "#", "%", "_", "\xc3\xa9"};

// The characters of a UTF-8 text, or nothing when it is not well-formed (written apart from the
// library's reader, as a second opinion).
std::optional<std::vector<std::string_view>> Characters(std::string_view text) {
    std::vector<std::string_view> chars;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t len = c < 0x80         ? 1
                                : (c >> 5) == 6  ? 2
                                : (c >> 4) == 14 ? 3
                                : (c >> 3) == 30 ? 4
                                                 : 0;
        if (len == 0 || i + len > text.size()) {
            return std::nullopt;
        }
        char32_t code = len == 1 ? c : c & (0x7F >> len);
        for (std::size_t k = 1; k < len; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if ((b & 0xC0) != 0x80) {
                return std::nullopt;
            }
            code = code << 6 | (b & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
        constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[len] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
            return std::nullopt;
        }
        chars.push_back(text.substr(i, len));
        i += len;
    }
    return chars;
}

struct Item {
    enum Kind { Literal, One, Run } kind;
    std::string_view literal;
};

std::vector<Item> Items(const std::vector<std::string_view>& pattern,
                        std::optional<std::string_view> escape) {
    std::vector<Item> items;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (escape && pattern[i] == *escape && i + 1 < pattern.size()) {
            items.push_back({Item::Literal, pattern[++i]});
        } else if (pattern[i] == "%") {
            items.push_back({Item::Run, {}});
        } else if (pattern[i] == "_") {
            items.push_back({Item::One, {}});
        } else {
            items.push_back({Item::Literal, pattern[i]});
        }
    }
    return items;
}

// match[i][j]: the first i items match the first j characters.
bool Reference(const std::vector<Item>& items, const std::vector<std::string_view>& text) {
    std::vector<std::vector<bool>> match(items.size() + 1, std::vector<bool>(text.size() + 1));
    match[0][0] = true;
    for (std::size_t i = 1; i <= items.size(); ++i) {
        const Item& item = items[i - 1];
        for (std::size_t j = 0; j <= text.size(); ++j) {
            if (item.kind == Item::Run) {
                match[i][j] = match[i - 1][j] || (j > 0 && match[i][j - 1]);
            } else if (j > 0) {
                match[i][j] =
                    match[i - 1][j - 1] && (item.kind == Item::One || item.literal == text[j - 1]);
            }
        }
    }
    return match[items.size()][text.size()];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view escapeText = kEscapes[data[0] % kEscapes.size()];
    const std::optional<std::string_view> escape =
        escapeText.empty() ? std::nullopt : std::optional<std::string_view>(escapeText);
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto nul = rest.find('\0');
    const std::string_view pattern = rest.substr(0, nul);
    const std::string_view text =
        nul == std::string_view::npos ? std::string_view{} : rest.substr(nul + 1);

    const bool got = db::LikeMatch(pattern, text, escape);
    const auto patternChars = Characters(pattern);
    const auto textChars = Characters(text);
    if (!patternChars || !textChars || patternChars->size() > kLongest ||
        textChars->size() > kLongest) {
        return 0;
    }
    const bool expected = Reference(Items(*patternChars, escape), *textChars);
    Check(got == expected, "LIKE agrees with the reference matcher",
          "pattern [" + std::string(pattern) + "] text [" + std::string(text) + "] escape [" +
              std::string(escapeText) + "]: got " + (got ? "match" : "no match"));
    return 0;
}
