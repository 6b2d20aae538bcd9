// QORDA.PKG_ERRO.MENSAGEM_ERRO reads a pattern alike on both engines: one table of cases, run on
// the embedded database and on the test server, with a small pattern table of its own.

#include "schemadb.h"

#include "db/database.h"
#include "db/query.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

using testing_db::SchemaDatabase;

struct Pattern {
    int sequence;
    const char* pattern;
    const char* text;
};

const Pattern kPatterns[] = {
    {10, "UNIQUE constraint failed:", "Registro duplicado em %s."},
    {20, "no such table:", "Tabela inexistente: %s."},
    {30, "constraint failed", "Restrição violada."},
    {40, "syntax error", "Erro de sintaxe."},
    {50, "Page %s does not exist", "A página %s não existe."},
    {60, "Group '%s': field '%s' not found", "Grupo %s sem o campo %s (%s)."},
    {70, "Não há saldo", "Saldo insuficiente: %s."},
    {80, "%s is locked by %s", "O registro %s está em uso por %s"},
    {90, "timeout after %s", "Tempo esgotado (%s)."},
    {100, "Falha", "%s%s%s|"},
};

struct Translation {
    int sequence;
    int language;
    const char* text;
};

const Translation kTranslations[] = {
    {50, 2, "La página %s no existe."},
    {50, 3, "Page %s is missing."},
    {20, 3, "No table %s."},
};

// What the call passes as its second argument.
enum class Language { Omitted, Null, Portuguese = 1, Spanish = 2, English = 3, Unknown = 7 };

struct Case {
    const char* raw; // nullptr: Null
    Language language;
    const char* expected; // nullptr: Null
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << (c.raw ? "'" + std::string(c.raw) + "'" : "Null") << " in language "
               << static_cast<int>(c.language);
}

const Case kCases[] = {
    // The rest of the first line after the pattern; the statement on the next line stays out.
    {"UNIQUE constraint failed: QORDA_VEN.PRODUTO.CODIGO_PRODUTO\nINSERT INTO ...",
     Language::Omitted, "Registro duplicado em QORDA_VEN.PRODUTO.CODIGO_PRODUTO."},
    {"no such table: QORDA.NADA\r\nSELECT 1", Language::Omitted, "Tabela inexistente: QORDA.NADA."},
    // Surrounding blanks and final full stops leave the value.
    {"no such table: \t QORDA.NADA... \t\nmore", Language::Omitted,
     "Tabela inexistente: QORDA.NADA."},
    {"no such table:", Language::Omitted, "Tabela inexistente: ."},
    // The first pattern in order wins over a later, more general one.
    {"NOT NULL constraint failed: X.Y", Language::Omitted, "Restrição violada."},
    // Without regard to case, accented letters too.
    {"No Such Table: qorda.nada", Language::Omitted, "Tabela inexistente: qorda.nada."},
    {"NÃO HÁ SALDO em estoque.", Language::Omitted, "Saldo insuficiente: em estoque."},
    {"near \"FROMM\": syntax error", Language::Omitted, "Erro de sintaxe."},
    // A pattern without "%s" is found past the first line too; its value is the rest of the
    // line it was found on.
    {"ERROR:  falhou\nnear \"X\": syntax error", Language::Omitted, "Erro de sintaxe."},
    {"ERRO\nno such table: QORDA.NADA\nSELECT", Language::Omitted,
     "Tabela inexistente: QORDA.NADA."},
    // Each "%s" of the pattern takes the value the message carries there, in order; the last
    // "%s" of the text takes what follows the pattern.
    {"Page 9 does not exist", Language::Omitted, "A página 9 não existe."},
    {"page 12 DOES NOT EXIST\nPage 3 does not exist", Language::Omitted, "A página 12 não existe."},
    {"Group 'G1': field 'LINHA' not found in the data", Language::Omitted,
     "Grupo G1 sem o campo LINHA (in the data)."},
    // A pattern may start with "%s", and end with one: that takes the rest of the line as it is.
    {"Row 7 is locked by ANA.", Language::Omitted, "O registro Row 7 está em uso por ANA."},
    {"Row 7 is locked by ANA.\nUPDATE", Language::Omitted, "O registro Row 7 está em uso por ANA."},
    {"timeout after 30 s.\nretry", Language::Omitted, "Tempo esgotado (30 s.)."},
    // A "%s" of the text left over takes nothing; a value left over is dropped.
    {"Falha geral", Language::Omitted, "geral|"},
    // The values lie on the first line, never empty, and every piece of the pattern is there.
    {"Page\n9 does not exist", Language::Omitted, "Page\n9 does not exist"},
    {"Page 9 exists", Language::Omitted, "Page 9 exists"},
    {"Group '': field 'LINHA' not found", Language::Omitted, "Group '': field 'LINHA' not found"},
    // Unknown messages come back unchanged, Null as Null.
    {"disk quota exceeded", Language::Omitted, "disk quota exceeded"},
    {"", Language::Omitted, ""},
    {nullptr, Language::Omitted, nullptr},
    {nullptr, Language::English, nullptr},
    // The session's language, and Portuguese where a text is not translated.
    {"Page 9 does not exist", Language::Spanish, "La página 9 no existe."},
    {"Page 9 does not exist", Language::English, "Page 9 is missing."},
    {"no such table: X", Language::English, "No table X."},
    {"no such table: X", Language::Spanish, "Tabela inexistente: X."},
    {"syntax error", Language::English, "Erro de sintaxe."},
    {"Page 9 does not exist", Language::Portuguese, "A página 9 não existe."},
    {"Page 9 does not exist", Language::Null, "A página 9 não existe."},
    {"Page 9 does not exist", Language::Unknown, "A página 9 não existe."},
};

// Oracle holds an empty text as Null.
std::string Shown(const rtl::Variant& value) {
    return value.IsNull() ? std::string() : value.AsString();
}

rtl::Variant Translate(SchemaDatabase& database, const Case& c) {
    const rtl::Variant raw = c.raw ? rtl::Variant(c.raw) : rtl::Variant();
    switch (c.language) {
    case Language::Omitted:
        return database.Value("SELECT QORDA.PKG_ERRO.MENSAGEM_ERRO(:1) FROM DUAL", {raw});
    case Language::Null:
        return database.Value("SELECT QORDA.PKG_ERRO.MENSAGEM_ERRO(:1, :2) FROM DUAL",
                              {raw, rtl::Variant()});
    default:
        return database.Value("SELECT QORDA.PKG_ERRO.MENSAGEM_ERRO(:1, :2) FROM DUAL",
                              {raw, rtl::Variant(static_cast<int>(c.language))});
    }
}

class ErrorText : public testing_db::OnBothBackends {
protected:
    static void EmptyPatterns(SchemaDatabase& database) {
        database.Exec("DELETE QORDA.MENSAGEM_ERRO_IDIOMA");
        database.Exec("DELETE QORDA.MENSAGEM_ERRO");
    }
};

TEST_P(ErrorText, TranslatesByTheFirstPatternFound) {
    SchemaDatabase database("errortext_db", GetParam());
    EmptyPatterns(database);
    for (const Pattern& p : kPatterns)
        database.Exec("INSERT INTO QORDA.MENSAGEM_ERRO (SEQUENCIA, PADRAO, MENSAGEM) VALUES "
                      "(:1, :2, :3)",
                      {rtl::Variant(p.sequence), rtl::Variant(p.pattern), rtl::Variant(p.text)});
    for (const Translation& t : kTranslations)
        database.Exec("INSERT INTO QORDA.MENSAGEM_ERRO_IDIOMA (SEQUENCIA, IDIOMA, MENSAGEM) "
                      "VALUES (:1, :2, :3)",
                      {rtl::Variant(t.sequence), rtl::Variant(t.language), rtl::Variant(t.text)});
    for (const Case& c : kCases) {
        const rtl::Variant text = Translate(database, c);
        if (c.raw == nullptr)
            EXPECT_TRUE(text.IsNull()) << c;
        else
            EXPECT_EQ(Shown(text), c.expected) << c;
    }
}

TEST_P(ErrorText, NoPatternsLeaveTheMessage) {
    SchemaDatabase database("errortext_empty_db", GetParam());
    EmptyPatterns(database);
    EXPECT_EQ(Shown(Translate(database, {"UNIQUE constraint failed: A.B", Language::English, ""})),
              "UNIQUE constraint failed: A.B");
}

QORDA_SCHEMA_ON_BOTH_BACKENDS(ErrorText);

// A database of the embedded engine made before the translations were kept, or without the
// pattern table at all.
TEST(ErrorTextOnOlderDatabases, UsesWhatTheDatabaseHolds) {
    const db::ConnectionPtr connection = db::OpenConnection(":memory:", true);
    db::TDatabase database("errortext_old_db");
    database.SetHandle(connection.get());
    const auto translate = [](const char* raw) {
        db::TQuery query("errortext_old_db");
        query.SQL().SetText("SELECT QORDA.PKG_ERRO.MENSAGEM_ERRO(:1, 2) FROM DUAL");
        query.ParamByName("1").SetValue(rtl::Variant(raw));
        query.Open();
        return query.Fields(0).AsString();
    };
    EXPECT_EQ(translate("no such table: X"), "no such table: X");

    db::TQuery create("errortext_old_db");
    create.SQL().SetText("CREATE TABLE \"QORDA.MENSAGEM_ERRO\" (SEQUENCIA INTEGER, PADRAO "
                         "VARCHAR2(200), MENSAGEM VARCHAR2(400))");
    create.ExecSQL();
    create.SQL().SetText("INSERT INTO \"QORDA.MENSAGEM_ERRO\" VALUES (10, 'no such table:', "
                         "'Tabela inexistente: %s.')");
    create.ExecSQL();
    EXPECT_EQ(translate("no such table: X"), "Tabela inexistente: X.");
    EXPECT_EQ(translate("disk full"), "disk full");
    database.Close();
}

} // namespace
