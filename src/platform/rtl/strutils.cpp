/*
 * Trims, compares, replaces and splits UTF-8 text by working directly on its bytes. Case changes
 * go through one shared routine that covers ASCII and the two-byte Latin-1 letters, and comparison
 * without case is built on it. The character count and slice rely on continuation bytes being
 * recognisable on their own, so they step over characters without decoding or validating them.
 */
#include "rtl/strutils.h"

#include <algorithm>

namespace rtl {

namespace {

// Without the cast, bytes from 0x80 up would be negative where char is signed and would count as
// blanks, cutting accented letters.
bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U;
}

// The Latin-1 letters U+00C0..U+00DE and U+00E0..U+00FE (UTF-8 lead byte 0xC3) differ in case by
// 0x20 in the second byte; U+00D7 and U+00F7 are signs, not letters.
constexpr unsigned char kLatinLead = 0xC3;

// Works in place because both cases of each letter handled take the same number of bytes. Other
// characters pass through unchanged.
std::string ChangeCase(std::string_view s, bool upper) {
    std::string out(s);
    for (std::size_t i = 0; i < out.size(); ++i) {
        auto& c = reinterpret_cast<unsigned char&>(out[i]);
        if (upper && c >= 'a' && c <= 'z') {
            c = static_cast<unsigned char>(c - 0x20);
        } else if (!upper && c >= 'A' && c <= 'Z') {
            c = static_cast<unsigned char>(c + 0x20);
        } else if (c == kLatinLead && i + 1 < out.size()) {
            auto& next = reinterpret_cast<unsigned char&>(out[i + 1]);
            // "ã" is C3 A3 and becomes C3 83, "Ã". The limit 0xBE leaves out U+00FF, whose capital
            // lies outside this block.
            if (upper && next >= 0xA0 && next <= 0xBE && next != 0xB7) {
                next = static_cast<unsigned char>(next - 0x20);
            } else if (!upper && next >= 0x80 && next <= 0x9E && next != 0x97) {
                next = static_cast<unsigned char>(next + 0x20);
            }
            // The second byte was dealt with as part of the pair.
            ++i;
        }
    }
    return out;
}

} // namespace

std::string Trim(std::string_view s) {
    const auto first = std::find_if_not(s.begin(), s.end(), IsBlank);
    const auto last = std::find_if_not(s.rbegin(), s.rend(), IsBlank).base();
    // For an all-blank text `first` is the end and `last` the beginning, so this comparison yields
    // the empty string instead of a reversed range.
    return first < last ? std::string(first, last) : std::string();
}

std::string TrimLeft(std::string_view s) {
    return std::string(std::find_if_not(s.begin(), s.end(), IsBlank), s.end());
}

std::string TrimRight(std::string_view s) {
    return std::string(s.begin(), std::find_if_not(s.rbegin(), s.rend(), IsBlank).base());
}

std::string UpperCase(std::string_view s) {
    return ChangeCase(s, true);
}

std::string LowerCase(std::string_view s) {
    return ChangeCase(s, false);
}

bool SameText(std::string_view a, std::string_view b) {
    // The size test can come first because ChangeCase keeps the byte length; it spares two copies
    // for most unequal texts.
    return a.size() == b.size() && UpperCase(a) == UpperCase(b);
}

std::string StringReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // An empty pattern would be found at `pos` every time without moving it on, and the loop would
    // not end.
    if (from.empty()) {
        return std::string(text);
    }
    std::string out;
    std::size_t pos = 0;
    while (true) {
        const auto hit = text.find(from, pos);
        if (hit == std::string_view::npos) {
            break;
        }
        out.append(text.substr(pos, hit - pos));
        out.append(to);
        // Resumes after the match, so matches do not overlap: "aaa" with "aa" replaced by "b"
        // gives "ba".
        pos = hit + from.size();
    }
    out.append(text.substr(pos));
    return out;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            // Takes CR LF as one break; otherwise the LF would add an empty line.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    // Only unfinished text is left here: "a\n" gives one line, while "a\n\nb" gives "a", "" and
    // "b".
    if (start < text.size()) {
        lines.emplace_back(text.substr(start));
    }
    return lines;
}

std::size_t Utf8Length(std::string_view s) {
    // Each character has exactly one byte that is not a continuation: "ação" has 6 bytes and
    // counts 4.
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return !IsContinuation(c); }));
}

std::string Utf8Mid(std::string_view s, std::size_t start, std::size_t count) {
    // Byte offset of the character with the given index (or the end of the text).
    const auto offsetOf = [s](std::size_t index, std::size_t from) {
        std::size_t pos = from;
        while (index > 0 && pos < s.size()) {
            ++pos;
            while (pos < s.size() && IsContinuation(s[pos])) {
                ++pos;
            }
            --index;
        }
        return pos;
    };
    const std::size_t begin = offsetOf(start, 0);
    // Counts on from `begin`, so the first part is not scanned twice; both offsets stop at the end
    // of the text.
    const std::size_t end = offsetOf(count, begin);
    return std::string(s.substr(begin, end - begin));
}

} // namespace rtl
