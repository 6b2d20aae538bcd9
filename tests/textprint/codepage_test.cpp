// UTF-8 texts to the printer's single-byte code page.
#include "textprint/codepage.h"

#include <gtest/gtest.h>

namespace textprint {
namespace {

struct Case {
    const char* utf8;
    std::string cp850;
};

TEST(CodePage850, MapsPortugueseLettersAndFallsBackForTheRest) {
    const std::vector<Case> cases = {
        {"ABC xyz 019 !@#", "ABC xyz 019 !@#"},
        {"áàâãéêíóôõúüç", "\xA0\x85\x83\xC6\x82\x88\xA1\xA2\x93\xE4\xA3\x81\x87"},
        {"ÁÀÂÃÉÊÍÓÔÕÚÜÇ", "\xB5\xB7\xB6\xC7\x90\xD2\xD6\xE0\xE2\xE5\xE9\x9A\x80"},
        {"ºª°§", "\xA7\xA6\xF8\xF5"},
        {"€ “x” 中", "? ?x? ?"}, // not in the code page
        {"a\tb\x7F"
         "c\u0085d",
         "a b c d"}, // control characters become blanks
        {"\xC3(\xFF"
         "a",
         "?(?a"},           // malformed UTF-8: one '?' per bad byte
        {"\xE2\x82", "??"}, // truncated sequence
        {"\xC0\xAF", "??"}, // overlong form
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeCp850(c.utf8), c.cp850) << c.utf8;
    }
}

TEST(CodePage850, PrintedCharactersShowWhatThePaperShows) {
    EXPECT_EQ(PrintedCharacters("Ação € \x1B"), U"Ação ?  ");
}

TEST(CodePage850, CountsCharactersNotBytes) {
    EXPECT_EQ(CharCount("Ação"), 4U);
    EXPECT_EQ(CharCount(""), 0U);
    EXPECT_EQ(CharCount("\xC3"), 1U);
}

} // namespace
} // namespace textprint
