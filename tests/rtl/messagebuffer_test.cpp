// The status-and-buffer answer of the entry points a C host calls.

#include "rtl/messagebuffer.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>

namespace {

// The size counts the terminator: 9 holds the eight bytes of "Tabela n" and a NUL. With 10 there
// is room for one more byte, but that is only half of ã, so the text still ends at n; 11 takes
// both bytes.
TEST(CopyMessage, CutsToFitNeverInsideACharacterAndAlwaysTerminates) {
    struct Case {
        int size;
        const char* expected;
    };
    const std::string text = "Tabela n\xc3\xa3o localizada"; // "não": ã is two bytes
    for (const Case c :
         {Case{0, "untouched"}, Case{1, ""}, Case{9, "Tabela n"}, Case{10, "Tabela n"},
          Case{11, "Tabela n\xc3\xa3"}, Case{64, "Tabela n\xc3\xa3o localizada"}}) {
        std::array<char, 64> buffer{};
        // Ten bytes are the nine letters and their NUL. The row with size 0 finds this text again,
        // which shows that not even a terminator was written.
        std::copy_n("untouched", 10, buffer.begin());
        rtl::CopyMessage(text, buffer.data(), c.size);
        EXPECT_STREQ(buffer.data(), c.expected) << "buffer of " << c.size << " bytes";
    }
    rtl::CopyMessage(text, nullptr, 10); // no buffer: nothing to do, nothing to crash
}

TEST(ReportFailure, AnswersWithAStatusAndTheDescribedFailure) {
    std::array<char, 32> buffer{};
    std::copy_n("old", 4, buffer.begin());
    EXPECT_EQ(rtl::ReportFailure([] {}, buffer.data(), 32), 0);
    EXPECT_STREQ(buffer.data(), "") << "a success empties the buffer";

    EXPECT_EQ(
        rtl::ReportFailure([] { throw std::runtime_error("sem conexão"); }, buffer.data(), 32), 1);
    EXPECT_STREQ(buffer.data(), "sem conexão");

    // The optional fourth argument words the failure in place of the plain what().
    EXPECT_EQ(rtl::ReportFailure(
                  [] { throw std::runtime_error("raw"); }, buffer.data(), 32,
                  [](const std::exception& e) { return std::string("translated: ") + e.what(); }),
              1);
    EXPECT_STREQ(buffer.data(), "translated: raw");

    // An int is no std::exception and has no what(), so a fixed text answers.
    EXPECT_EQ(rtl::ReportFailure([] { throw 42; }, buffer.data(), 32), 1);
    EXPECT_STREQ(buffer.data(), "Erro desconhecido.");
}

} // namespace
