// The one UTF-8 reader: what is well-formed, where a reader resynchronises, and where a text may
// be cut.

#include "rtl/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using namespace std::string_literals;

struct FormCase {
    const char* name;
    std::string text;
    std::optional<std::size_t> firstInvalid;
};

class Utf8Form : public testing::TestWithParam<FormCase> {};

TEST_P(Utf8Form, FindsTheFirstIllFormedByte) {
    EXPECT_EQ(rtl::FirstInvalidUtf8(GetParam().text), GetParam().firstInvalid);
    EXPECT_EQ(rtl::IsValidUtf8(GetParam().text), !GetParam().firstInvalid.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Table, Utf8Form,
    testing::Values(
        FormCase{"empty", "", std::nullopt}, FormCase{"ascii_with_nul", "a\0b"s, std::nullopt},
        FormCase{"two_three_four_bytes", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", std::nullopt},
        FormCase{"last_code_point", "\xf4\x8f\xbf\xbf", std::nullopt},
        FormCase{"stray_continuation", "caf\xa9", 3},
        FormCase{"overlong_two_bytes", "a\xc0\xaf", 1},
        FormCase{"overlong_three_bytes", "\xe0\x80\xaf", 0},
        FormCase{"overlong_four_bytes", "\xf0\x80\x80\xaf", 0},
        FormCase{"surrogate", "x\xed\xa0\x80", 1},
        FormCase{"past_last_code_point", "\xf4\x90\x80\x80", 0},
        FormCase{"lead_f5", "\xf5\x80\x80\x80", 0}, FormCase{"truncated_at_end", "S\xc3", 1},
        FormCase{"continuation_missing", "\xe2\x82x", 0}, FormCase{"latin1_byte", "Jo\xe3o", 2}),
    [](const testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });

TEST(Utf8At, DecodesAndResynchronisesAfterOneIllFormedByte) {
    const std::string text = "\xe2\x82\xac\xe2\x82"
                             "A";
    const rtl::Utf8Char euro = rtl::Utf8At(text, 0);
    EXPECT_EQ(euro.code, U'\u20ac');
    EXPECT_EQ(euro.length, 3u);
    EXPECT_TRUE(euro.wellFormed);
    const rtl::Utf8Char broken = rtl::Utf8At(text, 3);
    EXPECT_EQ(broken.code, rtl::kReplacementCharacter);
    EXPECT_EQ(broken.length, 1u);
    EXPECT_FALSE(broken.wellFormed);
    // The stray continuation byte is one ill-formed byte too, then the reader is back on 'A'.
    EXPECT_FALSE(rtl::Utf8At(text, 4).wellFormed);
    EXPECT_EQ(rtl::Utf8At(text, 5).code, U'A');
}

TEST(Utf8PrefixLength, NeverEndsInsideACharacter) {
    const std::string text = "ab\xc3\xa9\xe2\x82\xac"; // a b é €
    const std::size_t expected[] = {0, 1, 2, 2, 4, 4, 4, 7, 7};
    for (std::size_t max = 0; max < std::size(expected); ++max)
        EXPECT_EQ(rtl::Utf8PrefixLength(text, max), expected[max]) << "at most " << max;
    // An ill-formed byte is a character of its own and may be cut after.
    EXPECT_EQ(rtl::Utf8PrefixLength("a\xff\xc3\xa9", 2), 2u);
}

} // namespace
