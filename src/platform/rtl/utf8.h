#pragma once
// Reading UTF-8: the one decoder every part of the library uses, with one strictness.
//
// A sequence is well-formed exactly as the Unicode standard defines it (Table 3-7): no overlong
// forms, no encoded surrogates (U+D800 to U+DFFF), nothing past U+10FFFF, no lead byte without
// all its continuation bytes. Anything else is one ill-formed byte, read as U+FFFD with length 1,
// so that a reader always moves on and resynchronises at the next byte that can lead. NUL is a
// well-formed character here; callers that refuse it say so themselves.

#include <cstddef>
#include <optional>
#include <string_view>

namespace rtl {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

struct Utf8Char {
    char32_t code;      // the code point, or U+FFFD when not well-formed
    std::size_t length; // bytes taken: 1 to 4, always 1 when not well-formed
    bool wellFormed;
};

// The character that starts at byte `at` of `text` (at < text.size()). Inline: the text kits
// call it for every character they print.
inline Utf8Char Utf8At(std::string_view text, std::size_t at) {
    constexpr Utf8Char kIllFormed{kReplacementCharacter, 1, false};
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return {lead, 1, true};
    // The lead byte fixes the length and the range of the second byte; the range is what
    // excludes overlong forms, surrogates and code points past U+10FFFF.
    std::size_t length = 0;
    char32_t code = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return kIllFormed;
    }
    if (text.size() - at < length || byte(1) < low || byte(1) > high)
        return kIllFormed;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return kIllFormed;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    return {code, length, true};
}

// The byte offset of the first ill-formed sequence, or nothing when the whole text is UTF-8.
std::optional<std::size_t> FirstInvalidUtf8(std::string_view text);

inline bool IsValidUtf8(std::string_view text) {
    return !FirstInvalidUtf8(text).has_value();
}

// The longest prefix of at most `maxBytes` bytes that does not end inside a well-formed
// character (for cutting a text to fit a buffer or a message).
std::size_t Utf8PrefixLength(std::string_view text, std::size_t maxBytes);

} // namespace rtl
