// The ESC/P encoder: small documents and the exact bytes a printer receives, written with the
// control characters spelled out.
#include "textprint/escp.h"

#include "textprint/codepage.h"

#include "testsupport.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cerrno>
#include <memory>

namespace textprint {
namespace {

using testing::ForEachPlaceAround;
using testing::MakePage;
using testing::Readable;

namespace A = Atributo;

// Initialise, assign code page 850 to character table 1, select that table.
const std::string kInit = "<ESC>@<ESC>(t<0x03><0x00><0x01><0x03><0x00><ESC>t<0x01>";

struct Case {
    const char* name;
    Document doc;
    std::string expected;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

std::vector<Case> cases() {
    return {
        {"PlainTextAtDefaultTenCpiNeedsNoPitchCode",
         {{MakePage(3, 80, 6, 10, {{1, 1, "AB", 0}})}},
         kInit + "<ESC>2<ESC>C<0x03>AB<CR><LF><FF>"},
        {"TwentyCpiPageSelectsEliteCondensedOnceAndPadsWithBlanks",
         {{MakePage(3, 170, 6, 20, {{1, 3, "X", 0}, {1, 6, "Y", 0}})}},
         kInit + "<ESC>2<ESC>C<0x03><ESC>M<SI>  X  Y<CR><LF><FF>"},
        {"PitchChangeMidLineMovesTheHeadAbsolutely",
         {{MakePage(1, 170, 6, 20, {{1, 1, "A", 0}, {1, 8, "B", A::Cpp12}, {1, 11, "C", 0}})}},
         // B at 12 cpi: condensed off, head to 42/120 inch = 21/60; C back at 20 cpi: condensed
         // on, head after B at 52/120 and C's column at 60/120, not a whole number of columns.
         kInit + "<ESC>2<ESC>C<0x01><ESC>M<SI>A<DC2><ESC>$<0x15><0x00>B<SI><ESC>$<0x1E><0x00>C" +
             "<CR><LF><FF>"},
        {"ExpandedOnAndOffAcrossLines",
         {{MakePage(2, 170, 6, 20,
                    {{1, 1, "AB", A::Expandido}, {1, 9, "C", 0}, {2, 1, "D", A::Expandido}})}},
         // AB expanded spans four grid columns, so C at column 9 is four blanks further.
         kInit + "<ESC>2<ESC>C<0x02><ESC>M<SI><ESC>W<0x01>AB<ESC>W<0x00>    C<CR><LF>" +
             "<ESC>W<0x01>D<CR><LF><FF>"},
        {"BoldItalicUnderlineOnThenOffAtTheNextText",
         {{MakePage(1, 80, 6, 10,
                    {{1, 1, "A", A::Negrito | A::Italico | A::Sublinhado}, {1, 2, "B", 0}})}},
         kInit +
             "<ESC>2<ESC>C<0x01><ESC>E<ESC>4<ESC>-<0x01>A<ESC>F<ESC>5<ESC>-<0x00>B<CR><LF><FF>"},
        {"EmptyLinesAreBareLineEnds",
         {{MakePage(5, 80, 6, 10, {{3, 2, "X", 0}})}},
         kInit + "<ESC>2<ESC>C<0x05><CR><LF><CR><LF> X<CR><LF><FF>"},
        {"TwoPagesEachEndWithFormFeedAndShareTheirSettings",
         {{MakePage(4, 80, 6, 10, {{1, 1, "A", 0}}), MakePage(4, 80, 6, 10, {{2, 1, "B", 0}})}},
         kInit + "<ESC>2<ESC>C<0x04>A<CR><LF><FF><CR><LF>B<CR><LF><FF>"},
        {"AnEmptyPageIsAFormFeed",
         {{MakePage(4, 80, 6, 10, {{1, 1, "A", 0}}), MakePage(4, 80, 6, 10, {}),
           MakePage(4, 80, 6, 10, {{1, 1, "B", 0}})}},
         kInit + "<ESC>2<ESC>C<0x04>A<CR><LF><FF><FF>B<CR><LF><FF>"},
        {"EightLinesPerInch",
         {{MakePage(96, 175, 8, 20, {{1, 1, "Z", 0}})}},
         kInit + "<ESC>0<ESC>C`<ESC>M<SI>Z<CR><LF><FF>"},
        {"GeometryChangeBetweenPagesIsSentAgain",
         {{MakePage(72, 170, 6, 10, {{1, 1, "A", 0}}), MakePage(96, 175, 8, 10, {{1, 1, "B", 0}})}},
         kInit + "<ESC>2<ESC>CHA<CR><LF><FF><ESC>0<ESC>C`B<CR><LF><FF>"},
        {"PageLongerThan127LinesIsSetInInches",
         {{MakePage(132, 80, 6, 10, {{1, 1, "A", 0}})}},
         kInit + "<ESC>2<ESC>C<0x00><0x16>A<CR><LF><FF>"},
        {"SeventeenCpiIsCondensedPica",
         {{MakePage(1, 137, 6, 17, {{1, 1, "A", 0}, {1, 3, "B", A::Cpp10}})}},
         kInit + "<ESC>2<ESC>C<0x01><SI>A<DC2><ESC>$<0x07><0x00>B<CR><LF><FF>"},
        {"FifteenCpiBitAndFiveCpiDefault",
         {{MakePage(1, 40, 6, 5, {{1, 1, "A", 0}, {1, 2, "B", A::Cpp15}})}},
         kInit + "<ESC>2<ESC>C<0x01><ESC>W<0x01>A<ESC>g<ESC>W<0x00>B<CR><LF><FF>"},
        {"ExpandedAtFiveCpiStaysFiveCpi",
         {{MakePage(1, 40, 6, 5, {{1, 1, "A", A::Expandido}, {1, 2, "B", 0}})}},
         kInit + "<ESC>2<ESC>C<0x01><ESC>W<0x01>AB<CR><LF><FF>"},
        {"LowestPitchBitWins",
         {{MakePage(1, 80, 6, 10, {{1, 1, "A", A::Cpp12 | A::Cpp20}})}},
         kInit + "<ESC>2<ESC>C<0x01><ESC>MA<CR><LF><FF>"},
        {"TextGoesOutInCodePage850",
         {{MakePage(1, 80, 6, 10, {{1, 1, "Ação€", 0}})}},
         kInit + "<ESC>2<ESC>C<0x01>A<0x87><0xC6>o?<CR><LF><FF>"},
        {"ControlCharactersInTextPrintAsBlanks",
         {{MakePage(1, 80, 6, 10, {{1, 1, "A\x1B@\r\nB", 0}})}},
         kInit + "<ESC>2<ESC>C<0x01>A @  B<CR><LF><FF>"},
        {"OverlappingTextMovesTheHeadBack",
         {{MakePage(1, 80, 6, 10, {{1, 1, "ABCD", 0}, {1, 2, "x", 0}})}},
         kInit + "<ESC>2<ESC>C<0x01>ABCD<ESC>$<0x06><0x00>x<CR><LF><FF>"},
        {"AbsoluteMoveBackOntoTheGridThenBlanks",
         {{MakePage(1, 80, 6, 10, {{1, 1, "ABCD", 0}, {1, 2, "x", 0}, {1, 5, "y", 0}})}},
         kInit + "<ESC>2<ESC>C<0x01>ABCD<ESC>$<0x06><0x00>x  y<CR><LF><FF>"},
        {"AbsoluteMoveOnAnOddGridLeavesTheHeadBetweenColumns",
         // 17 cpi columns are 7/120 inch: column 2 is reached at 8/120, so d at column 5 needs
         // another absolute move; e, one column after d, a blank.
         {{MakePage(1, 137, 6, 17,
                    {{1, 1, "AB", 0}, {1, 2, "c", 0}, {1, 5, "d", 0}, {1, 7, "e", 0}})}},
         kInit + "<ESC>2<ESC>C<0x01><SI>AB<ESC>$<0x04><0x00>c<ESC>$<0x0E><0x00>d e<CR><LF><FF>"},
        {"LineEndPutsTheHeadBackOnTheGridBeforeTheModeSwitch",
         {{MakePage(2, 170, 6, 20, {{1, 1, "A", A::Cpp12}, {2, 3, "B", 0}})}},
         kInit + "<ESC>2<ESC>C<0x02><ESC>MA<CR><LF><SI>  B<CR><LF><FF>"},
        {"EmptyDocumentIsAnEmptyStream", {}, ""},
    };
}

class EscPEncoding : public ::testing::TestWithParam<Case> {};

TEST_P(EscPEncoding, GivesTheExactBytes) {
    EXPECT_EQ(Readable(EncodeEscP(GetParam().doc)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Grids, EscPEncoding, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A byte outside printable ASCII, at every place of texts around the encoder's eight-byte steps,
// is translated to code page 850 (a control character to a blank, a character code page 850 lacks
// to "?"); the rest is copied.
TEST(EscPText, TranslatesWhereverTheSpecialByteFalls) {
    const struct {
        std::string utf8;
        std::string cp850;
    } specials[] = {{"\xC3\xA7", "\x87"},
                    {"\xC3\x89", "\x90"},
                    {"\x7F", " "},
                    {"\x01", " "},
                    {"\xE4\xB8\xAD", "?"}};
    ForEachPlaceAround([&](const std::string& before, const std::string& after) {
        for (const auto& special : specials) {
            const std::string text = before + special.utf8 + after;
            const Document doc{{MakePage(66, 80, 6, 10, {{1, 1, text, 0}})}};
            const std::string bytes = EncodeEscP(doc);
            EXPECT_NE(bytes.find(before + special.cp850 + after + "\r\n"), std::string::npos)
                << "length " << text.size() << " at " << before.size();
        }
    });
}

// The stream is put together in pieces: a text longer than a piece, and texts on both sides of
// it, reach the stream whole and in order.
TEST(EscPText, TextLongerThanTheEncodersBufferComesOutWhole) {
    const std::string longText = std::string(300000, 'A') + "\xC3\xA7" + std::string(300000, 'B');
    const Document doc{{MakePage(66, 80, 6, 10, {{1, 1, "ANTES", 0}, {2, 1, longText, 0}}),
                        MakePage(66, 80, 6, 10, {{1, 1, "DEPOIS", 0}})}};
    const std::string bytes = EncodeEscP(doc);
    const std::string printed = std::string(300000, 'A') + "\x87" + std::string(300000, 'B');
    const std::size_t at = bytes.find("ANTES\r\n" + printed + "\r\n\x0C");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(bytes.find("DEPOIS\r\n\x0C", at + printed.size()), bytes.size() - 9);
}

// Bytes of one code page as UTF-8, through the C library's own tables.
std::string decode(const std::string& bytes, const char* codePage) {
    const std::unique_ptr<void, int (*)(iconv_t)> cd(iconv_open("UTF-8", codePage), iconv_close);
    if (cd.get() == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "iconv knows no " << codePage;
        return {};
    }
    std::string in = bytes;
    std::string out(4 * bytes.size(), '\0');
    char* from = in.data();
    char* to = out.data();
    std::size_t left = in.size();
    std::size_t room = out.size();
    if (iconv(cd.get(), &from, &left, &to, &room) == static_cast<std::size_t>(-1)) {
        ADD_FAILURE() << "not " << codePage << ": errno " << errno;
    }
    out.resize(out.size() - room);
    return out;
}

// Every accented letter a Portuguese or Spanish form can carry reaches the printer as the code
// page 850 byte for it, and the stream assigns code page 850 to the table it selects: a printer
// left at another code page would print other characters.
TEST(EscPText, AccentedLettersAreCodePage850AndTheTableIsAssignedIt) {
    const std::string letters = "ÁÀÂÃÉÊÍÓÔÕÚÜÇÑáàâãéêíóôõúüçñ";
    const Document doc{{MakePage(1, 80, 6, 10, {{1, 1, letters, 0}})}};
    const std::string bytes = EncodeEscP(doc);
    // ESC ( t 3 0 d1 d2 d3: table d1 = 1 gets code page d2 = 3, d3 = 0 (PC850); ESC t 1 selects it.
    const std::string assign("\x1B(t\x03\x00\x01\x03\x00", 8);
    const std::string select = "\x1Bt\x01";
    ASSERT_EQ(bytes.find(assign), 2U) << Readable(bytes);
    EXPECT_EQ(bytes.find(select), 2U + assign.size()) << Readable(bytes);
    const std::string text = "\x1B"
                             "C\x01";
    const std::size_t start = bytes.find(text) + text.size();
    const std::size_t end = bytes.find("\r\n", start);
    ASSERT_NE(end, std::string::npos);
    const std::string printed = bytes.substr(start, end - start);
    EXPECT_EQ(printed.size(), DecodeUtf8(letters).size());
    EXPECT_EQ(decode(printed, "CP850"), letters);
}

} // namespace
} // namespace textprint
