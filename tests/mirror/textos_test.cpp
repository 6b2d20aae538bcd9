// The text helpers of the mirror-invoice runs.

#include "mirror/U_ImprimirEspelhoMorvelo.h"
#include "mirror/textos.h"

#include "textprint/codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace mirror;

// One table drives three helpers that share a signature, so each row names the function it calls.
// A text already longer than the width comes back whole: "123456789" at width 4 keeps all nine
// digits. CompletarEsquerda keeps the blanks a text already has, while the two Alinhar functions
// drop them before padding.
TEST(TextosTest, PaddingNeverCutsAndTrimsOnlyBlanks) {
    struct Case {
        std::string (*fn)(std::string_view, int);
        const char* texto;
        int largura;
        const char* esperado;
    };
    const Case cases[] = {
        {CompletarEsquerda, "12,50", 8, "   12,50"},
        {CompletarEsquerda, " 1 ", 5, "   1 "},
        {CompletarEsquerda, "123456789", 4, "123456789"},
        {CompletarEsquerda, "ÇÃO", 5, "  ÇÃO"}, // widths count characters
        {AlinharDireita, "  7,00  ", 6, "  7,00"},
        {AlinharDireita, "\t7\t", 4, " \t7\t"}, // a tab is not a blank
        {AlinharDireita, "1.234.567,00", 8, "1.234.567,00"},
        {AlinharEsquerda, "  VENDA ", 8, "VENDA   "},
        {AlinharEsquerda, "", 3, "   "},
        {AlinharEsquerda, "ABCDEFGHIJ", 4, "ABCDEFGHIJ"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.fn(c.texto, c.largura), c.esperado) << c.texto << " / " << c.largura;
    // A count of zero or below gives an empty text.
    EXPECT_EQ(RepetirCaractere('-', 4), "----");
    EXPECT_EQ(RepetirCaractere('-', 0), "");
    EXPECT_EQ(RepetirCaractere('-', -3), "");
}

TEST(TextosTest, RemoverAcentosReplacesEveryCodeOfItsTable) {
    // Each code with what it becomes; codes not listed stay as they are.
    const auto expected = [](char32_t code) -> char {
        struct Range {
            char32_t first, last;
            char to;
        };
        // The ranges don't overlap, so their order has no effect on the result. Gaps are
        // deliberate expectations too: 240 lies between two rows and must come through unchanged.
        static const Range ranges[] = {
            {34, 34, ' '},   {39, 39, ' '},     {163, 164, ' '},   {169, 169, ' '}, {172, 172, ' '},
            {177, 177, ' '}, {182, 182, ' '},   {188, 191, ' '},   {222, 222, ' '}, {247, 247, ' '},
            {254, 254, ' '}, {8221, 8221, ' '}, {8224, 8225, ' '}, {161, 161, 'I'}, {162, 162, 'c'},
            {165, 165, 'y'}, {166, 166, 'a'},   {170, 170, 'a'},   {167, 167, 'o'}, {176, 176, 'o'},
            {186, 186, 'o'}, {178, 178, '2'},   {179, 179, '3'},   {181, 181, 'u'}, {192, 198, 'A'},
            {199, 199, 'C'}, {200, 203, 'E'},   {204, 207, 'I'},   {208, 208, 'D'}, {209, 209, 'N'},
            {210, 214, 'O'}, {216, 216, 'O'},   {217, 219, 'U'},   {221, 221, 'Y'}, {223, 223, 'b'},
            {224, 230, 'a'}, {231, 231, 'c'},   {232, 235, 'e'},   {236, 239, 'i'}, {241, 241, 'n'},
            {242, 246, 'o'}, {248, 248, 'o'},   {249, 251, 'u'},   {253, 253, 'y'}, {255, 255, 'y'},
            {338, 338, 'R'}, {339, 339, 'S'},   {352, 352, 'S'},   {376, 376, 'Y'}, {381, 381, 'Z'},
            {382, 382, 'z'}, {402, 402, 'f'},
        };
        for (const Range& r : ranges)
            if (code >= r.first && code <= r.last)
                return r.to;
        // Zero can mark "not listed" because no row maps to it.
        return 0;
    };
    // Three bytes are enough because the loop below stops far short of 0x10000. Code 199 (0xC7)
    // becomes C3 87, and 8221 (0x201D) becomes E2 80 9D.
    const auto utf8 = [](char32_t code) {
        std::string out;
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
        return out;
    };
    // The upper bound lies past 8225, the last listed code, so unlisted codes on both sides of
    // every range are tried as well. Raise it if the table gains a higher code.
    for (char32_t code = 32; code < 8300; ++code) {
        // DEL and the control codes up to 0x9F are skipped, so this test sets no expectation for
        // them.
        if (code >= 0x7F && code < 0xA0)
            continue;
        const char to = expected(code);
        // The letters on both sides show that a code of several bytes shrinks to one character
        // without touching its neighbours: x, C3 87, y becomes "xCy".
        const std::string in = "x" + utf8(code) + "y";
        const std::string out = RemoverAcentos(in);
        // The std::string is needed here, since adding a char to a plain literal would move the
        // pointer instead of joining text.
        if (to != 0)
            EXPECT_EQ(out, std::string("x") + to + "y") << "code " << static_cast<int>(code);
        else
            EXPECT_EQ(out, in) << "code " << static_cast<int>(code);
    }
    EXPECT_EQ(RemoverAcentos(""), "");
    // The opening quote is code 8220, which isn't listed and stays; the closing one, 8221, turns
    // into the final blank.
    EXPECT_EQ(RemoverAcentos("Ação “São João”"), "Acao “Sao Joao ");
}

// Digits fill the groups from the left and the separators are written even when groups are empty.
// For "J", "1234567" splits into 12, 345 and 67, leaving nothing around the dash. Types "F" and
// "E" share one layout.
TEST(TextosTest, TaxNumberIsRebuiltFromItsDigits) {
    struct Case {
        const char* digitos;
        const char* tipo;
        const char* esperado;
    };
    const Case cases[] = {
        {"12345678000195", "J", "12.345.678/0001-95"},
        {"12345678901", "F", "123.456.789-01"},
        {"12345678901", "E", "123.456.789-01"},
        {"", "J", "../-"},
        {"", "F", "..-"},
        {"1234567", "J", "12.345.67/-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatarCnpjCpf(c.digitos, c.tipo), c.esperado) << c.digitos << " " << c.tipo;
}

// Positions start at 1. A count running past the end is clipped, and a start past the end gives an
// empty text.
TEST(TextosTest, CopiarCountsCharacters) {
    EXPECT_EQ(Copiar("AÇÚCAR", 2, 3), "ÇÚC");
    EXPECT_EQ(Copiar("ABC", 3, 10), "C");
    EXPECT_EQ(Copiar("ABC", 4, 1), "");
    EXPECT_EQ(Copiar("ABC", 1, 0), "");
}

// The in-place fits give what the copying ones give, on plain and accented texts, with widths
// below, at and beyond the text's length, on a whole text and on the end after a kept start.
TEST(TextosTest, InPlaceFitsAgreeWithTheCopyingOnes) {
    using Copiando = std::string (*)(std::string_view, int);
    using EmLugar = void (*)(std::string&, int, std::size_t);
    struct Fit {
        const char* nome;
        Copiando copiando;
        EmLugar emLugar;
    };
    // The last row has no copying function of its own, so a lambda takes the first n characters
    // through Copiar. It captures nothing, which lets it convert to the plain function pointer.
    const Fit fits[] = {
        {"CompletarEsquerda", CompletarEsquerda, CompletarEsquerdaEm},
        {"AlinharDireita", AlinharDireita, AlinharDireitaEm},
        {"AlinharEsquerda", AlinharEsquerda, AlinharEsquerdaEm},
        {"Primeiros", [](std::string_view t, int n) { return Copiar(t, 1, n); }, PrimeirosEm},
    };
    for (const Fit& fit : fits) {
        // The \xFF byte is not valid UTF-8, so both forms must also agree on malformed text.
        for (const char* texto : {"", "ABC", "  AB C ", "   ", "PICANHA BOVINA KG", "AÇÚCAR",
                                  " ÇÃO\xFF ", "CARNE BOVINA MOÍDA"}) {
            for (const int largura : {-1, 0, 1, 3, 6, 40}) {
                for (const std::string antes : {"", "PESO: "}) {
                    std::string emLugar = antes + texto;
                    // The width applies only to what follows the kept start: "PESO: ABC" cut to 1
                    // from offset 6 gives "PESO: A".
                    fit.emLugar(emLugar, largura, antes.size());
                    EXPECT_EQ(emLugar, antes + fit.copiando(texto, largura))
                        << fit.nome << " [" << antes << "|" << texto << "] / " << largura;
                }
            }
        }
    }
    std::string accented = "AÇÚCAR";
    // Two characters take three bytes here, so a cut by bytes would split the Ç.
    PrimeirosEm(accented, 2);
    EXPECT_EQ(accented, "AÇ"); // characters, not bytes
}

TEST(TextosTest, LineAfterItemsFollowsTheItemCount) {
    struct Case {
        int itens;
        int esperado;
    };
    // Discount lines: 35 below 10 items, 36 for 11 and 12, 37 above; 10 keeps the current line.
    const Case cases[] = {{0, 35}, {9, 35}, {10, 38}, {11, 36}, {12, 36}, {13, 37}, {30, 37}};
    // The current line, 38, differs from the other three results, so the row for 10 items proves
    // it is passed through.
    for (const Case& c : cases)
        EXPECT_EQ(morvelo::LinhaPorItens(c.itens, 38, 35, 36, 37), c.esperado) << c.itens;
}

} // namespace
