#pragma once
// The digits "00" to "99", two at a time, and "000" to "999", three at a time: number writers
// emit two or three digits per step.

#include <array>

namespace rtl {

inline constexpr char kDigitPairs[] = "00010203040506070809"
                                      "10111213141516171819"
                                      "20212223242526272829"
                                      "30313233343536373839"
                                      "40414243444546474849"
                                      "50515253545556575859"
                                      "60616263646566676869"
                                      "70717273747576777879"
                                      "80818283848586878889"
                                      "90919293949596979899";

// "000" to "999" in the last three bytes of four: a writer working leftwards stores all four
// bytes just before its cursor (the first byte lands where the next step writes) and moves
// back three, or fewer for a number's leading digits.
inline constexpr auto kDigitTriples = [] {
    std::array<std::array<char, 4>, 1000> triples{};
    for (int v = 0; v < 1000; ++v) {
        auto& t = triples[static_cast<std::size_t>(v)];
        t[0] = '0';
        t[1] = static_cast<char>('0' + v / 100);
        t[2] = static_cast<char>('0' + v / 10 % 10);
        t[3] = static_cast<char>('0' + v % 10);
    }
    return triples;
}();

} // namespace rtl
