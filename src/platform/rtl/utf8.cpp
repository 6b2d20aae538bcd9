/*
 * Walks text one decoded character at a time to find the first ill-formed byte or a cutting point
 * between characters.
 */
#include "rtl/utf8.h"

namespace rtl {

std::optional<std::size_t> FirstInvalidUtf8(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        // Plain ASCII is most of what the library reads: skip it without decoding.
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
            continue;
        }
        const Utf8Char c = Utf8At(text, at);
        if (!c.wellFormed)
            return at;
        at += c.length;
    }
    return std::nullopt;
}

std::size_t Utf8PrefixLength(std::string_view text, std::size_t maxBytes) {
    if (maxBytes >= text.size())
        return text.size();
    std::size_t at = 0;
    while (at < maxBytes) {
        // A character is taken whole or not at all: "aé" is 3 bytes, and a limit of 2 keeps only
        // "a".
        const std::size_t next = at + Utf8At(text, at).length;
        if (next > maxBytes)
            break;
        at = next;
    }
    return at;
}

} // namespace rtl
