// TQuery: navigation, field reading rules, errors, cached updates.

#include "testobjects.h"

#include "db/dberror.h"

namespace dbtest {
namespace {

class Queries : public DbFixture {};

// The fixture holds three products, 101 to 103, so every position here is known in advance.
// AfterOpen fires within Open, at a point where RecordCount already gives the full 3.
TEST_P(Queries, NavigatesOverTheMaterialisedRows) {
    auto q = Query("SELECT CODIGO_PRODUTO FROM QORDA_VEN.PRODUTO ORDER BY 1");
    int afterOpen = 0;
    q->AfterOpen = [&](db::TQuery& self) { afterOpen = self.RecordCount(); };
    q->Open();
    EXPECT_EQ(afterOpen, 3);
    EXPECT_TRUE(q->Active());
    EXPECT_TRUE(q->Bof());
    EXPECT_FALSE(q->Eof());
    EXPECT_EQ(q->RecNo(), 1);
    // Two calls from row 1 reach row 3 (103), and Eof is still false there. Only the third call,
    // which finds no further row, sets Eof, and RecNo stays at 3 instead of going to 4.
    q->Next();
    q->Next();
    EXPECT_EQ(q->FieldByName("codigo_produto").AsInteger(), 103);
    EXPECT_FALSE(q->Eof());
    q->Next();
    EXPECT_TRUE(q->Eof());
    EXPECT_EQ(q->RecNo(), 3);
    q->First();
    // Prior on the first row leaves the cursor on 101 and keeps Bof set.
    q->Prior();
    EXPECT_TRUE(q->Bof());
    EXPECT_EQ(q->Fields(0).AsInteger(), 101);
    // Last sets Eof at once, unlike reaching the same row with Next. The cursor still rests on
    // 103, so one Prior gives 102.
    q->Last();
    EXPECT_TRUE(q->Eof());
    EXPECT_EQ(q->Fields(0).AsInteger(), 103);
    q->Prior();
    EXPECT_EQ(q->Fields(0).AsInteger(), 102);
    q->Close();
    EXPECT_FALSE(q->Active());
    // Moving in a closed query raises an error; it is not silently ignored.
    EXPECT_THROW(q->Next(), db::EDatabaseError);
}

// The condition 1 = 0 gives columns but no rows. The fields can still be found and read: they are
// null and convert to an empty string or 0.0, so a caller may read them before testing Eof.
TEST_P(Queries, AnEmptyResultIsBofAndEofWithNullFields) {
    auto q = Query("SELECT RAZAO_SOCIAL, CODIGO_EMPRESA FROM QORDA_FIS.EMPRESA WHERE 1 = 0");
    q->Open();
    EXPECT_TRUE(q->Eof());
    EXPECT_TRUE(q->Bof());
    EXPECT_EQ(q->RecordCount(), 0);
    EXPECT_TRUE(q->FieldByName("RAZAO_SOCIAL").IsNull());
    EXPECT_EQ(q->FieldByName("RAZAO_SOCIAL").AsString(), "");
    EXPECT_EQ(q->FieldByName("CODIGO_EMPRESA").AsFloat(), 0.0);
}

TEST_P(Queries, FieldTypesAndTextRules) {
    auto q = Query("SELECT E.FUNDACAO, E.CODIGO_EMPRESA, E.RAZAO_SOCIAL, E.LOGOTIPO, "
                   "TRUNC(E.FUNDACAO) DIA, 3.0 INTEIRO, 2.5 MEIO, NULL NADA, "
                   "E.RAMO_ATIVIDADE FROM QORDA_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA = 1");
    q->Open();
    const auto& fundacao = q->FieldByName("fundacao");
    EXPECT_EQ(fundacao.DataType(), db::TFieldType::DateTime);
    // Text puts the day before the month and includes the time, whatever way the engine stores the
    // date.
    EXPECT_EQ(fundacao.AsString(), "15/03/2024 12:00:00");
    EXPECT_EQ(fundacao.AsDateTime(), rtl::EncodeDateTime(2024, 3, 15, 12, 0, 0));
    // An expression over a date column carries no declared type: it reads as a number that
    // AsDateTime takes as a date.
    EXPECT_EQ(q->FieldByName("DIA").AsDateTime(), rtl::EncodeDate(2024, 3, 15));
    // A NUMBER(4) column is still reported as Float, yet its whole value prints without decimals:
    // 1 gives "1", as the computed 3.0 below gives "3".
    EXPECT_EQ(q->FieldByName("CODIGO_EMPRESA").DataType(), db::TFieldType::Float);
    EXPECT_EQ(q->FieldByName("CODIGO_EMPRESA").AsString(), "1");
    EXPECT_EQ(q->FieldByName("RAZAO_SOCIAL").DataType(), db::TFieldType::String);
    EXPECT_EQ(q->FieldByName("LOGOTIPO").DataType(), db::TFieldType::Blob);
    // The first byte, 0x89, is not valid UTF-8 on its own, so equality here shows that blob bytes
    // come back without text conversion.
    EXPECT_EQ(q->FieldByName("LOGOTIPO").AsBytes(), std::string("\x89PNG"));
    EXPECT_EQ(q->FieldByName("INTEIRO").AsString(), "3");
    // Text uses a decimal comma. The same 2.5 read as an integer gives 2, so the fraction is lost
    // without an error.
    EXPECT_EQ(q->FieldByName("MEIO").AsString(), "2,5");
    EXPECT_EQ(q->FieldByName("MEIO").AsInteger(), 2);
    EXPECT_EQ(q->FieldByName("NADA").AsString(), "");
    // AsString gives "" for a null, the same as for an empty text; the variant still tells that
    // the value is null.
    EXPECT_TRUE(q->FieldByName("NADA").AsVariant().IsNull());
    EXPECT_EQ(q->FieldByName("RAMO_ATIVIDADE").DisplayName(), "RAMO_ATIVIDADE");
    // FindField answers a missing name with a null pointer, where FieldByName raises an error.
    EXPECT_EQ(q->FindField("nao_existe"), nullptr);
}

// Any change to the SQL lines, adding or clearing, closes an open query, so rows of the old
// statement are never read under the new text. The caller has to open it again: one row becomes
// two after the UNION ALL.
TEST_P(Queries, ChangingTheStatementClosesTheQuery) {
    auto q = Query("SELECT 1 FROM DUAL");
    q->Open();
    q->SQL().Add("UNION ALL SELECT 2 FROM DUAL");
    EXPECT_FALSE(q->Active());
    q->Open();
    EXPECT_EQ(q->RecordCount(), 2);
    q->SQL().Clear();
    EXPECT_FALSE(q->Active());
}

TEST_P(Queries, ReopeningRunsTheStatementAgainWithNewValues) {
    auto q =
        Query("SELECT RAZAO_SOCIAL FROM QORDA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :c", {{"c", 1.0}});
    q->Open();
    EXPECT_EQ(q->Fields(0).AsString(), "Frigorífico Um");
    q->Close();
    // The parameter keeps its place in the statement across Close, so only its value changes. The
    // new value takes effect at the next Open: 1 finds the first company, 2 the second.
    q->ParamByName("c").SetAsFloat(2);
    q->Open();
    EXPECT_EQ(q->Fields(0).AsString(), "Distribuidora Dois");
}

struct ErrorCase {
    const char* name;
    std::string sql;
    std::string field; // read after opening, when not empty
    // Searched for anywhere in the message, so each engine may word the rest in its own way.
    std::string expected;
};

TEST_P(Queries, FailuresRaiseDatabaseErrorsCarryingTheStatement) {
    const std::vector<ErrorCase> cases = {
        {"unknown table", "SELECT * FROM QORDA.NAO_EXISTE", "", "QORDA.NAO_EXISTE"},
        {"unknown column", "SELECT COLUNA_NENHUMA FROM QORDA_FIS.EMPRESA", "", "COLUNA_NENHUMA"},
        {"unknown quoted column", "SELECT \"NAO_EXISTE\" FROM QORDA_FIS.EMPRESA", "", "NAO_EXISTE"},
        {"syntax error", "SELEC 1 FROM DUAL", "", "syntax error"},
        {"unbound parameter", "SELECT :sem_valor FROM DUAL", "", "sem_valor"},
        {"missing field", "SELECT 1 UM FROM DUAL", "DOIS", "Field 'DOIS' not found"},
        {"statement without result set", "DELETE QORDA_VEN.PRODUTO", "",
         "does not return a result set"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own query, so a failed statement leaves nothing behind for the next
        // one.
        db::TQuery q("Data_Base");
        q.SQL().SetText(c.sql);
        try {
            q.Open();
            if (!c.field.empty())
                q.FieldByName(c.field);
            // Reached only when nothing was raised. ADD_FAILURE does not leave the test, so the
            // remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const db::EDatabaseError& e) {
            EXPECT_EQ(e.ClassName(), "EDatabaseError");
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.sql), std::string::npos) << e.what();
            // Compared with the text the string list returns, not with c.sql, because the error
            // carries the statement in that form.
            EXPECT_EQ(e.Statement(), q.SQL().Text());
        }
    }
    // The statement without a result set was not run.
    EXPECT_EQ(Select("SELECT COUNT(*) FROM QORDA_VEN.PRODUTO"), Rows{{"3"}});
}

// Fields by name: any case, the first of two columns of one name, names that differ only past
// their eighth byte, and the columns of the statement now open after a reopen with other SQL.
TEST_P(Queries, FieldsAreFoundByNameWithoutRegardToCase) {
    // The first two names agree in all but their last letter, so a lookup that compares only a
    // leading part would mix them up. The quoted "x" is a lower-case column that must still answer
    // to X.
    auto q = Query("SELECT 1 CODIGO_NATUREZA_OPERACAO, 2 CODIGO_NATUREZA_OPERACAX, 3 Dup, 4 DUP, "
                   "5 \"x\" FROM DUAL");
    q->Open();
    struct Case {
        const char* name;
        int value; // 0: no such column
    };
    // The name ending in Z shares the same long start but must find nothing. "dup" gives 3, the
    // first of the two columns, not 4. An empty name matches no column, and a trailing blank is
    // not trimmed.
    for (const Case c : {Case{"codigo_natureza_operacao", 1}, Case{"CODIGO_NATUREZA_OPERACAX", 2},
                         Case{"Codigo_Natureza_Operacaz", 0}, Case{"dup", 3}, Case{"X", 5},
                         Case{"", 0}, Case{"CODIGO_NATUREZA_OPERACAO ", 0}}) {
        db::TField* field = q->FindField(c.name);
        if (c.value == 0) {
            EXPECT_EQ(field, nullptr) << c.name;
            EXPECT_THROW(q->FieldByName(c.name), db::EDatabaseError) << c.name;
        } else {
            // Stops the test on a null pointer, which the next line would dereference.
            ASSERT_NE(field, nullptr) << c.name;
            EXPECT_EQ(field->AsInteger(), c.value) << c.name;
        }
    }
    q->SQL().SetText("SELECT 7 OUTRA FROM DUAL");
    q->Open();
    EXPECT_EQ(q->FindField("dup"), nullptr);
    EXPECT_EQ(q->FieldByName("outra").AsInteger(), 7);
    q->Close();
    // A closed query has no fields to find, even though its SQL still names the column.
    EXPECT_EQ(q->FindField("outra"), nullptr);
}

TEST_P(Queries, CachedUpdatesChangeOnlyTheRowsInMemory) {
    auto q = Query("SELECT CODIGO_PRODUTO, DESCRICAO FROM QORDA_VEN.PRODUTO ORDER BY 1");
    q->Open();
    // Cached updates are off by default, and Edit then refuses. The query is closed before the
    // switch is set and opened again after it.
    EXPECT_THROW(q->Edit(), db::EDatabaseError); // not cached: read-only
    q->Close();
    q->SetCachedUpdates(true);
    q->Open();
    EXPECT_THROW(q->Fields(1).SetAsString("x"), db::EDatabaseError); // not editing
    q->Next();
    q->Edit();
    q->FieldByName("DESCRICAO").SetAsString("ALCATRA EDITADA");
    EXPECT_EQ(q->FieldByName("DESCRICAO").AsString(), "ALCATRA EDITADA");
    // Post keeps the new text in the row held in memory. The Cancel that follows the second Edit
    // goes back to this posted text, not to the value read from the database.
    q->Post();
    q->Edit();
    q->FieldByName("DESCRICAO").SetAsString("DESCARTADA");
    q->Cancel();
    // Leaving row 2 and coming back shows that the text belongs to the stored row and not just to
    // the edit in progress.
    q->First();
    q->Next();
    EXPECT_EQ(q->FieldByName("DESCRICAO").AsString(), "ALCATRA EDITADA");
    // A second query reads the table itself and still finds the old description, so Post sent
    // nothing to the database.
    EXPECT_EQ(Select("SELECT DESCRICAO FROM QORDA_VEN.PRODUTO WHERE CODIGO_PRODUTO = 102"),
              Rows{{"ALCATRA KG"}});
}

QORDA_ON_BOTH_BACKENDS(Queries);

} // namespace
} // namespace dbtest
