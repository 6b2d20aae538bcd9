#pragma once
// Copying a short text while checking its bytes a word at a time, shared by the page writers (the
// ESC/P encoder and the JSON dump). A writer names the bytes that may go out as they are with a
// rule type that offers:
//   static bool Word(std::uint64_t word);                    all eight bytes pass
//   static bool Words(std::uint64_t first, std::uint64_t last); all sixteen bytes pass
// Only the text's own bytes are read and written.

#include <cstdint>
#include <cstring>
#include <string_view>

namespace textprint::detail {

inline std::uint64_t Load8(const char* from) {
    std::uint64_t word = 0;
    std::memcpy(&word, from, 8);
    return word;
}

inline std::uint32_t Load4(const char* from) {
    std::uint32_t word = 0;
    std::memcpy(&word, from, 4);
    return word;
}

// Copies the text to `out` in the same pass that checks it; false (with `out` partly written)
// when some byte does not pass the rule. A text shorter than a word is covered by two overlapping
// half words, or by its first, middle and last bytes, the rest of the tested word filled with a
// byte that passes every rule ('A'); one of up to sixteen bytes by two overlapping words.
template <typename Rule>
[[gnu::always_inline]] inline bool CopyChecked(char* out, std::string_view text) {
    const char* const from = text.data();
    const std::size_t size = text.size();
    if (size > 16) {
        for (std::size_t pos = 0; pos + 8 < size; pos += 8) {
            const std::uint64_t word = Load8(from + pos);
            if (!Rule::Word(word)) {
                return false;
            }
            std::memcpy(out + pos, &word, 8);
        }
        const std::uint64_t last = Load8(from + size - 8);
        std::memcpy(out + size - 8, &last, 8);
        return Rule::Word(last);
    }
    if (size >= 8) {
        const std::uint64_t first = Load8(from);
        const std::uint64_t last = Load8(from + size - 8);
        std::memcpy(out, &first, 8);
        std::memcpy(out + size - 8, &last, 8);
        return Rule::Words(first, last);
    }
    if (size >= 4) {
        const std::uint32_t first = Load4(from);
        const std::uint32_t last = Load4(from + size - 4);
        std::memcpy(out, &first, 4);
        std::memcpy(out + size - 4, &last, 4);
        return Rule::Word(first | (std::uint64_t{last} << 32));
    }
    if (size == 0) {
        return true;
    }
    constexpr std::uint64_t kFill = 0x4141414141000000ULL; // "AAAAA" above three bytes
    const auto first = static_cast<unsigned char>(from[0]);
    const auto middle = static_cast<unsigned char>(from[size / 2]);
    const auto last = static_cast<unsigned char>(from[size - 1]);
    out[0] = static_cast<char>(first);
    out[size / 2] = static_cast<char>(middle);
    out[size - 1] = static_cast<char>(last);
    return Rule::Word(kFill | first | (std::uint64_t{middle} << 8) | (std::uint64_t{last} << 16));
}

// The rule under which every byte passes: CopyChecked as a plain copy of a short text.
struct AnyByte {
    static bool Word(std::uint64_t) { return true; }
    static bool Words(std::uint64_t, std::uint64_t) { return true; }
};

} // namespace textprint::detail
