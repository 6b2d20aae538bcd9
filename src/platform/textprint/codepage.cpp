/*
 * Turns UTF-8 into code page 850, one byte for each decoded character, and can also tell which
 * characters those bytes print as. ToCp850 holds the substitution rules, and both the encoder and
 * PrintedCharacters go through it, so they agree on the result. The loops step by the length that
 * DecodeUtf8At reports.
 */
#include "textprint/codepage.h"

#include "rtl/utf8.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace textprint {

namespace {

// Code points of the bytes 0x80 to 0xFF of code page 850.
constexpr std::array<char16_t, 128> kCp850High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, // 0x80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, // 0x88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, // 0x90
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, // 0x98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, // 0xA0
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, // 0xA8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, // 0xB0
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, // 0xB8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, // 0xC0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, // 0xC8
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, // 0xD0
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, // 0xD8
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, // 0xE0
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, // 0xE8
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8, // 0xF0
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0, // 0xF8
};

// The highest code point in kCp850High, which sets the size of the reverse table. A higher one
// added there needs this raised, or filling the table would write past its end.
constexpr char32_t kLastMapped = 0x25A0;

// Reverse of kCp850High, indexed by code point; 0 where the code page has no byte.
const std::array<unsigned char, kLastMapped + 1>& reverseTable() {
    // Filled once, on the first call. Zero can mean "no byte" because the stored bytes start at
    // 0x80; U+00E9 at index 2, for example, is stored as 0x82.
    static const auto table = [] {
        std::array<unsigned char, kLastMapped + 1> t{};
        for (std::size_t i = 0; i < kCp850High.size(); ++i) {
            t[kCp850High[i]] = static_cast<unsigned char>(0x80 + i);
        }
        return t;
    }();
    return table;
}

bool isPrintableAscii(unsigned char c) {
    return c >= 0x20 && c < 0x7F;
}

} // namespace

char32_t DecodeUtf8At(std::string_view utf8, std::size_t pos, std::size_t& len) {
    const rtl::Utf8Char c = rtl::Utf8At(utf8, pos);
    // Callers add this to their position, so it must be at least 1 for their loops to end.
    len = c.length;
    return c.code;
}

std::u32string DecodeUtf8(std::string_view utf8) {
    std::u32string out;
    // A character takes one byte or more, so the byte count is enough room.
    out.reserve(utf8.size());
    std::size_t len = 0;
    for (std::size_t pos = 0; pos < utf8.size(); pos += len) {
        out.push_back(DecodeUtf8At(utf8, pos, len));
    }
    return out;
}

unsigned char ToCp850(char32_t ch) {
    // Control characters, line feed and tab included, become a space. This test must come before
    // the ASCII one, which would let them through.
    if (ch < 0x20 || ch == 0x7F || (ch >= 0x80 && ch < 0xA0)) {
        return ' ';
    }
    if (ch < 0x80) {
        return static_cast<unsigned char>(ch);
    }
    // Guards the index below. U+20AC is within the table but has no byte, so it ends as '?', like
    // the code points above the limit.
    if (ch <= kLastMapped) {
        const unsigned char b = reverseTable()[ch];
        if (b != 0) {
            return b;
        }
    }
    return '?';
}

std::string EncodeCp850(std::string_view utf8) {
    // The output is never longer than the input, so the buffer starts at the input's size and is
    // then cut to what was written.
    std::string out(utf8.size(), '\0');
    out.resize(static_cast<std::size_t>(WriteCp850(out.data(), utf8) - out.data()));
    return out;
}

// The caller must provide room for utf8.size() bytes. The result points just past the last byte
// written, and no NUL is added.
char* WriteCp850(char* out, std::string_view utf8) {
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        // Printable ASCII is its own byte: copy such a run as it stands.
        std::size_t end = pos;
        while (end < utf8.size() && isPrintableAscii(static_cast<unsigned char>(utf8[end]))) {
            ++end;
        }
        std::memcpy(out, utf8.data() + pos, end - pos);
        out += end - pos;
        pos = end;
        // The run stopped at a control or non-ASCII character, which is converted alone before the
        // next run. "Né!" copies "N", writes 0x82, then copies "!": four bytes in, three out.
        if (pos < utf8.size()) {
            std::size_t len = 0;
            *out++ = static_cast<char>(ToCp850(DecodeUtf8At(utf8, pos, len)));
            pos += len;
        }
    }
    return out;
}

std::u32string PrintedCharacters(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    std::size_t len = 0;
    for (std::size_t pos = 0; pos < utf8.size(); pos += len) {
        // Encoding and mapping back shows the substitutions: a line feed comes out as a space,
        // U+20AC as '?'.
        const unsigned char b = ToCp850(DecodeUtf8At(utf8, pos, len));
        out.push_back(b < 0x80 ? char32_t{b} : char32_t{kCp850High[b - 0x80]});
    }
    return out;
}

std::size_t CharCount(std::string_view utf8) {
    // ASCII bytes are one character each; the count decodes from the first other byte.
    std::size_t count = 0;
    while (count < utf8.size() && static_cast<unsigned char>(utf8[count]) < 0x80) {
        ++count;
    }
    std::size_t len = 0;
    // So far one byte was one character, so count is also the byte position to go on from. "Né!"
    // starts here at 1 and ends at 3, the length of its encoded form.
    for (std::size_t pos = count; pos < utf8.size(); pos += len) {
        DecodeUtf8At(utf8, pos, len);
        ++count;
    }
    return count;
}

} // namespace textprint
