// Texts the XML writer is handed: what XML can carry is written and reads back the same; what it
// cannot (NUL, control characters, broken UTF-8) is refused with the member's name, never written
// raw and never cut.

#include "soap/Embarcador_Pessoas.h"
#include "soap/binding.h"
#include "soap/units/WSCTe.h"
#include "soaprt/errors.h"
#include "soaprt/soapwriter.h"
#include "test_registration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// One refused text. The text is a std::string and not a char pointer, so that a NUL can sit inside
// it, and what labels the case when it fails.
struct BadText {
    const char* what;
    std::string text;
    const char* problem; // part of the message
};

TEST(WriterTextTest, ATextXmlCannotCarryIsRefusedNamingTheMember) {
    // Positions in the messages count bytes from zero: in "Maria\0Silva" the five letters take 0
    // to 4, so the NUL is at byte 5. That literal needs its s suffix; without it the text would
    // end at the NUL and the case would hold a plain "Maria".
    const std::vector<BadText> cases = {
        {"control character", "Rua\x01 Um", "control character U+0001"},
        {"escape", "a\x1b[0m", "control character U+001B"},
        {"embedded NUL", "Maria\0Silva"s, "NUL byte at byte 5"},
        {"stray continuation byte", "caf\xa9", "not valid UTF-8 at byte 3"},
        {"two continuation bytes", "Z<\xbe\xbeZ", "not valid UTF-8 at byte 2"},
        {"overlong slash", "a\xc0\xaf", "not valid UTF-8 at byte 1"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", "not valid UTF-8 at byte 0"},
        {"truncated sequence", "S\xc3", "not valid UTF-8 at byte 1"},
        {"Latin-1 byte", "Jo\xe3o", "not valid UTF-8 at byte 2"},
        {"UTF-16 surrogate", "x\xed\xa0\x80", "not valid UTF-8 at byte 1"},
        {"noncharacter", "\xef\xbf\xbf", "U+FFFF"},
    };
    soap::Embarcador_Pessoas::Banco2 banco;
    soaptest::RegisterReached(banco.ClassInfo());
    for (const BadText& c : cases) {
        // The setter stands outside the try, so a bad text has to pass it unharmed; the refusal is
        // expected from WriteElement alone.
        banco.SetNomeBanco(c.text);
        try {
            const std::string xml = soaprt::WriteElement(banco, "Banco");
            ADD_FAILURE() << c.what << " was written: " << xml;
        } catch (const soaprt::ERemotableError& e) {
            const std::string message = e.what();
            // The expected path joins the element name given to WriteElement with the member's
            // name.
            EXPECT_NE(message.find("Banco.NomeBanco"), std::string::npos)
                << c.what << ": " << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << c.what << ": " << message;
        }
    }
}

TEST(WriterTextTest, TextsXmlAllowsAreWrittenAndReadBackUnchanged) {
    // The second text is split into two literals because a hex escape takes in each hex digit that
    // follows: "\xa7a" would be read as one escape.
    const std::vector<std::string> texts = {"tab\tand\nnew line",
                                            "Poupan\xc3\xa7"
                                            "a & <tags> \"quoted\"",
                                            "\xe2\x82\xac 12,50",
                                            "\xf0\x9f\x9a\x9a truck",
                                            "\xc2\x85 next line (C1, allowed)",
                                            ""};
    soap::Embarcador_Pessoas::Banco2 banco;
    soaptest::RegisterReached(banco.ClassInfo());
    for (const std::string& text : texts) {
        banco.SetNomeBanco(text);
        const std::string xml = soaprt::WriteElement(banco, "Banco");
        // The text is compared after parsing, so the test does not depend on how the writer
        // escapes & or <.
        const auto doc = soaptest::Parse(xml);
        ASSERT_NE(doc, nullptr) << xml;
        EXPECT_EQ(soaptest::TextOf(doc.get(), "NomeBanco"), text) << xml;
    }
}

TEST(WriterTextTest, ARequestParameterIsNamedByOperationAndParameter) {
    soap::RegisterBindings();
    const std::string data = "2024-03-01\x02";
    const std::string empty;
    // Arguments go by position, and the second one, with the control character, is the one the
    // message must name. Strings are passed by address and must outlive the call; the casts give
    // the null decimals a type.
    const soaprt::TValue args[] = {std::int32_t{5}, &data, &empty,
                                   static_cast<const soaprt::TXSDecimal*>(nullptr),
                                   static_cast<const soaprt::TXSDecimal*>(nullptr)};
    // The unit is looked up and used without a check, so RegisterBindings has to come first.
    const auto& intf = soap::FindBindingUnit("WSCTe")->intf();
    try {
        soaprt::WriteRequest(intf, "QuitarTituloCTe", args);
        ADD_FAILURE() << "the control character was written";
    } catch (const soaprt::ERemotableError& e) {
        EXPECT_NE(std::string(e.what()).find("QuitarTituloCTe.dataPagamento"), std::string::npos)
            << e.what();
    }
}

} // namespace
