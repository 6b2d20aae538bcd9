/*
 * Checks the string helpers on plain and UTF-8 text: trimming, changing and comparing case,
 * replacing, splitting into lines and slicing by character. Accented letters recur in the samples
 * because each takes several bytes, which a helper working byte by byte could damage or miscount.
 */
#include "rtl/strutils.h"

#include <gtest/gtest.h>

namespace {

TEST(Trim, RemovesBlanksAndControlCharacters) {
    EXPECT_EQ(rtl::Trim("  abc  "), "abc");
    EXPECT_EQ(rtl::Trim("\t\r\n\x01 a b \x1f\x7f"),
              "a b \x1f\x7f"); // DEL is not a control byte <= ' '
    // The length is given because a C string would end at the leading NUL.
    EXPECT_EQ(rtl::Trim(std::string("\0x\0", 3)), "x");
    EXPECT_EQ(rtl::Trim(" \t\r\n "), "");
    EXPECT_EQ(rtl::Trim(""), "");
    EXPECT_EQ(rtl::Trim(" ação "), "ação"); // bytes of accented letters stay
    EXPECT_EQ(rtl::TrimLeft("\t a \t"), "a \t");
    EXPECT_EQ(rtl::TrimRight("\t a \t"), "\t a");
    EXPECT_EQ(rtl::TrimLeft("   "), "");
    EXPECT_EQ(rtl::TrimRight("   "), "");
}

TEST(CaseConversion, CoversAccentedLatinLetters) {
    EXPECT_EQ(rtl::UpperCase("ação e pé, über ñ"), "AÇÃO E PÉ, ÜBER Ñ");
    EXPECT_EQ(rtl::LowerCase("AÇÃO É ÀÊÕ Abc"), "ação é àêõ abc");
    // × and ÷ lie 32 code points apart, just like É and é, so shifting the whole block would turn
    // one sign into the other.
    EXPECT_EQ(rtl::UpperCase("× ÷ 1-2"), "× ÷ 1-2"); // signs in the same block stay
    EXPECT_EQ(rtl::LowerCase("× ÷"), "× ÷");
    EXPECT_TRUE(rtl::SameText("Ação", "AÇÃO"));
    EXPECT_TRUE(rtl::SameText("server name", "SERVER NAME"));
    EXPECT_FALSE(rtl::SameText("acao", "ação"));
    EXPECT_FALSE(rtl::SameText("abc", "abcd"));
}

TEST(StringReplaceAll, NeverSearchesTheInsertedText) {
    // Searching the inserted "aa" again would never come to an end.
    EXPECT_EQ(rtl::StringReplaceAll("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(rtl::StringReplaceAll("a-b-c", "-", ""), "abc");
    EXPECT_EQ(rtl::StringReplaceAll(":x :x", ":x", ":y"), ":y :y");
    // An empty search text changes nothing.
    EXPECT_EQ(rtl::StringReplaceAll("abc", "", "x"), "abc");
    // After "aba" is taken only "b" is left; matches do not overlap.
    EXPECT_EQ(rtl::StringReplaceAll("abab", "aba", "X"), "Xb");
}

TEST(SplitLines, BreaksAtEveryLineEnd) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(rtl::SplitLines("a\r\nb\rc\nd"), (Lines{"a", "b", "c", "d"}));
    EXPECT_EQ(rtl::SplitLines("a\n"), (Lines{"a"}));
    EXPECT_EQ(rtl::SplitLines("a\n\nb"), (Lines{"a", "", "b"}));
    // The \n ends "a", then \r\n together ends one empty line.
    EXPECT_EQ(rtl::SplitLines("a\n\r\n"), (Lines{"a", ""}));
    EXPECT_EQ(rtl::SplitLines("\n"), (Lines{""}));
    EXPECT_EQ(rtl::SplitLines(""), Lines{});
}

TEST(Utf8, CountsAndSlicesCharacters) {
    EXPECT_EQ(rtl::Utf8Length("ação"), 4U);
    EXPECT_EQ(rtl::Utf8Length(""), 0U);
    EXPECT_EQ(rtl::Utf8Length("€1"), 2U);
    // Start and count are in characters, from 0: "çã" is four bytes from byte 1. A count past the
    // end stops there, and a start at or past the end gives "".
    EXPECT_EQ(rtl::Utf8Mid("ação", 1, 2), "çã");
    EXPECT_EQ(rtl::Utf8Mid("ação", 0, 1), "a");
    EXPECT_EQ(rtl::Utf8Mid("ação", 3, 10), "o");
    EXPECT_EQ(rtl::Utf8Mid("ação", 4, 1), "");
    EXPECT_EQ(rtl::Utf8Mid("ação", 9, 1), "");
}

} // namespace
