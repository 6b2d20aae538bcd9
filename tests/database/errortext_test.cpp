#include "errortext.h"
#include "schemadb.h"

#include <gtest/gtest.h>

namespace {

using qordadb::packages::ErrorPattern;
using qordadb::packages::TranslateErrorMessage;

const std::vector<ErrorPattern> kPatterns = {
    {"UNIQUE constraint failed:", "Registro duplicado em %s."},
    {"no such table:", "Tabela inexistente: %s."},
    {"constraint failed", "Restrição violada."},
    {"syntax error", "Erro de sintaxe."},
    {"Page %s does not exist", "A página %s não existe."},
    {"Group '%s': field '%s' not found", "Grupo %s sem o campo %s (%s)."},
};

struct Case {
    const char* raw;
    const char* expected;
};

const Case kCases[] = {
    // %s takes the rest of the first line; the statement on the next line stays out.
    {"UNIQUE constraint failed: QORDA_VEN.PRODUTO.CODIGO_PRODUTO\nINSERT INTO ...",
     "Registro duplicado em QORDA_VEN.PRODUTO.CODIGO_PRODUTO."},
    // The first pattern in order wins over a later, more general one.
    {"NOT NULL constraint failed: X.Y", "Restrição violada."},
    // Without regard to case.
    {"No Such Table: qorda.nada", "Tabela inexistente: qorda.nada."},
    {"near \"FROMM\": syntax error", "Erro de sintaxe."},
    // A "%s" of the pattern takes the value the message carries there, in order; the last "%s"
    // of the text takes what follows the pattern.
    {"Page 9 does not exist", "A página 9 não existe."},
    {"page 12 DOES NOT EXIST\nPage 3 does not exist", "A página 12 não existe."},
    {"Group 'G1': field 'LINHA' not found in the data",
     "Grupo G1 sem o campo LINHA (in the data)."},
    // The values lie on the first line, and every piece of the pattern must be there.
    {"Page\n9 does not exist", "Page\n9 does not exist"},
    {"Page 9 exists", "Page 9 exists"},
    // Unknown messages come back unchanged.
    {"disk quota exceeded", "disk quota exceeded"},
    {"", ""},
};

TEST(ErrorText, TranslatesByFirstMatchingPattern) {
    for (const Case& c : kCases)
        EXPECT_EQ(TranslateErrorMessage(c.raw, kPatterns), c.expected) << c.raw;
}

// The same patterns and cases through the server function each engine has: the embedded one's
// and the server's own must read a pattern alike.
class ErrorTextFunction : public testing_db::OnBothBackends {};

TEST_P(ErrorTextFunction, TranslatesAsTheLibraryDoes) {
    testing_db::SchemaDatabase database("errortext_db", GetParam());
    database.Exec("DELETE QORDA.MENSAGEM_ERRO_IDIOMA");
    database.Exec("DELETE QORDA.MENSAGEM_ERRO");
    int sequence = 0;
    for (const ErrorPattern& p : kPatterns)
        database.Exec(
            "INSERT INTO QORDA.MENSAGEM_ERRO (SEQUENCIA, PADRAO, MENSAGEM) VALUES "
            "(:1, :2, :3)",
            {rtl::Variant(sequence += 10), rtl::Variant(p.pattern), rtl::Variant(p.text)});
    for (const Case& c : kCases) {
        const auto text = database.Value("SELECT QORDA.PKG_ERRO.MENSAGEM_ERRO(:1) FROM DUAL",
                                         {rtl::Variant(c.raw)});
        // Oracle holds an empty text as NULL.
        EXPECT_EQ(text.IsNull() ? std::string() : text.AsString(), c.expected) << c.raw;
    }
}

QORDA_SCHEMA_ON_BOTH_BACKENDS(ErrorTextFunction);

TEST(ErrorText, NoPatternsLeaveTheMessage) {
    EXPECT_EQ(TranslateErrorMessage("UNIQUE constraint failed: A.B", {}),
              "UNIQUE constraint failed: A.B");
}

} // namespace
