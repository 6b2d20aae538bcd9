// The Oracle dialect, case by case: statement, parameters, expected rows (each field read with
// AsString) on the test schema, with the clock at 15/03/2024 10:30:00.

#include "testobjects.h"

#include "db/dberror.h"
#include "db/rewriter.h"
#include "rtl/datetime.h"
#include "rtl/format.h"

namespace dbtest {
namespace {

// Where a case reads the library's clock, which only the embedded engine follows: on the server
// SYSDATE is the server's clock, as on Oracle.
constexpr bool kLibraryClock = true;

// One line of the table that EveryCaseGivesItsRows walks. The name only labels a failure, while
// sql and params go to Select, and its whole result is compared with rows, so the number of rows,
// their order and the number of fields all count. A null field and an empty text both read as "",
// so a case that must tell them apart asks through NVL or IS NULL.
struct DialectCase {
    const char* name;
    std::string sql;
    ParamList params;
    Rows rows;
    // False by default, so a case runs on both backends unless it says otherwise. It is needed
    // when the expected rows spell out the fixed clock's day or time. The table function cases
    // pass SYSDATE and leave it false, because their rows are expected to be the same on either
    // clock.
    bool libraryClock = false;
};

// The table is built on the first call and handed out by reference, so both backends run the same
// cases. Rows are written as the session prints them: decimal comma, and a date at midnight
// without its time. For date differences, FUNDACAO at noon makes TRUNC(FUNDACAO) - FUNDACAO half a
// day below zero, "-0,5", and LAST_DAY, which keeps the time of day, gives 31/03 12:00 minus 15/03
// 00:00, "16,5".
const std::vector<DialectCase>& Cases() {
    // In the number masks the leading blank is the place of the sign, which FM drops: 5 with '09'
    // gives " 05". A number that does not fit fills mask and sign with "#": 10000 in '9G999' gives
    // six, and so does 99.996 in '99D99', because it rounds to 100,00 first. TRUNC(1.15, 2) guards
    // against binary fractions, where 1.15 * 100 falls just under 115 and would cut to 1,14. The
    // accented INSTR and RPAD cases hold only if characters are counted, not bytes: 'o' is the
    // fourth character of 'ação'.
    static const std::vector<DialectCase> cases = {
        {"dual", "SELECT 'a' X, dummy FROM DUAL", {}, {{"a", "X"}}},
        {"sysdate reads as a date-time",
         "SELECT SYSDATE \"Data\" FROM DUAL",
         {},
         {{"15/03/2024 10:30:00"}},
         kLibraryClock},
        {"trunc of a date is the day",
         "select trunc(sysdate) from dual",
         {},
         {{"15/03/2024"}},
         kLibraryClock},
        {"date arithmetic on day counts",
         "SELECT TRUNC(SYSDATE) - FUNDACAO FROM QORDA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 2",
         {},
         {{"0"}},
         kLibraryClock},
        // FUNDACAO of company 1 is 15/03/2024 12:00:00. TRUNC, ADD_MONTHS and LAST_DAY give the
        // server's timestamps, a column its DATE: every mix is a number of days.
        {"date minus date is days, the time of day a fraction",
         "SELECT TRUNC(FUNDACAO) - FUNDACAO, FUNDACAO - TRUNC(FUNDACAO), TRUNC(FUNDACAO) - "
         "TRUNC(FUNDACAO), FUNDACAO - FUNDACAO, TO_DATE('01/03/2024', 'DD/MM/YYYY') - "
         "TRUNC(FUNDACAO), ADD_MONTHS(FUNDACAO, 1) - FUNDACAO, LAST_DAY(FUNDACAO) - "
         "TRUNC(FUNDACAO), (FUNDACAO + 1) - FUNDACAO, FUNDACAO - TO_DATE('15/03/2024 "
         "06:00:00', 'DD/MM/YYYY HH24:MI:SS') FROM QORDA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1",
         {},
         {{"-0,5", "0,5", "0", "0", "-14", "31", "16,5", "1", "0,25"}}},
        {"date minus a missing date is null",
         "SELECT FUNDACAO - (SELECT MAX(FUNDACAO) FROM QORDA_FIS.EMPRESA WHERE CODIGO_EMPRESA = "
         "0), TRUNC((SELECT MAX(FUNDACAO) FROM QORDA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 0)) - "
         "TRUNC(FUNDACAO) FROM QORDA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1",
         {},
         {{"", ""}}},
        {"date plus or minus days is a date",
         "SELECT TO_CHAR(TRUNC(FUNDACAO) + 1.5, 'DD/MM/YYYY HH24:MI:SS'), TO_CHAR(FUNDACAO - "
         "0.25, 'DD/MM/YYYY HH24:MI:SS'), TO_CHAR(TRUNC(FUNDACAO) - 1, 'DD/MM/YYYY HH24:MI:SS'), "
         "TO_CHAR(FUNDACAO + 2, 'DD/MM/YYYY HH24:MI:SS') FROM QORDA_FIS.EMPRESA WHERE "
         "CODIGO_EMPRESA = 1",
         {},
         {{"16/03/2024 12:00:00", "15/03/2024 06:00:00", "14/03/2024 00:00:00",
           "17/03/2024 12:00:00"}}},
        {"user", "SELECT USER U FROM DUAL", {}, {{"TESTER"}}},
        {"schema table with any case and spacing",
         "select razao_social from qorda_fis . empresa where codigo_empresa = :c",
         {{"c", 1.0}},
         {{"Frigorífico Um"}}},
        {"schema.table.column",
         "SELECT QORDA_FIS.EMPRESA.RAZAO_SOCIAL FROM QORDA_FIS.EMPRESA WHERE CODIGO_EMPRESA=2",
         {},
         {{"Distribuidora Dois"}}},
        {"package function with arguments",
         "select qorda.pkg_teste.dobro(:x) from dual",
         {{"x", 21}},
         {{"42"}}},
        {"schema function", "SELECT QORDA.TESTE_SOMA(2, 3) S FROM DUAL", {}, {{"5"}}},
        {"table function",
         "SELECT PESO, QUANTIDADE FROM TABLE(QORDA_MAT.PKG_TESTE.SALDO(1, 2, 10, "
         "TRUNC(SYSDATE)))",
         {},
         {{"15", "3"}}},
        {"table function with no rows",
         "SELECT PESO FROM TABLE(QORDA_MAT.PKG_TESTE.SALDO(1, 0, 0, SYSDATE))",
         {},
         {}},
        {"table function correlated with the outer row",
         "SELECT P.CODIGO_PRODUTO, (SELECT S.PESO FROM TABLE(QORDA_MAT.PKG_TESTE.SALDO(:e, "
         "0, P.CODIGO_PRODUTO, SYSDATE)) S) PESO FROM QORDA_VEN.PRODUTO P ORDER BY 1",
         {{"e", 1}},
         {{"101", "151,5"}, {"102", "153"}, {"103", "154,5"}}},
        {"nvl treats the empty text as null",
         "SELECT NVL(NULL, 'x'), NVL('', 'y'), "
         "NVL('z', 'w') FROM DUAL",
         {},
         {{"x", "y", "z"}}},
        {"nvl2", "SELECT NVL2(NULL, 'a', 'b'), NVL2(1, 'a', 'b') FROM DUAL", {}, {{"b", "a"}}},
        {"decode with null matching null",
         "SELECT DECODE(NULL, NULL, 'nulo', 'outro'), DECODE(2, 1, 'um', 2, 'dois', 'outro'), "
         "DECODE(5, 1, 'um'), DECODE(5, 1, 'um', 'padrao'), DECODE('2', 2, 'num') FROM DUAL",
         {},
         {{"nulo", "dois", "", "padrao", "num"}}},
        {"decode of literals alone compares texts, null matching null",
         "SELECT DECODE(NULL, 'a', 'texto', NULL, 'nulo'), DECODE('a', 'a', 'igual', 'outro'), "
         "DECODE('a', NULL, 'nulo', 'outro'), DECODE(NULL, 'a', 'x'), DECODE('', NULL, 'vazio'), "
         "DECODE('b', 'a', 'um', 'b', 'dois') FROM DUAL",
         {},
         {{"nulo", "igual", "outro", "", "vazio", "dois"}}},
        {"decode with an untyped null beside typed values",
         "SELECT DECODE(NULL, 1, 'um', 'outro'), DECODE(2, 1, NULL, 2, NULL, 'x'), DECODE(1, "
         "NULL, 'nulo', 'outro'), DECODE(2, 1, 'um', NULL), DECODE(CODIGO_EMPRESA, NULL, 'nulo', "
         "'outro') FROM QORDA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 2",
         {},
         {{"outro", "", "outro", "", "outro"}}},
        {"to_char number masks",
         "SELECT TO_CHAR(5, '09'), TO_CHAR(42, 'FM000000'), TO_CHAR(1234, 'FM00000000'), "
         "TO_CHAR(1234.5, '999G990D00'), TO_CHAR(-7, 'FM09'), TO_CHAR(123, '09') FROM DUAL",
         {},
         {{" 05", "000042", "00001234", "   1.234,50", "-07", "###"}}},
        // The session's decimal and group characters are "," and ".".
        {"to_char number mask edges",
         "SELECT TO_CHAR(1234.5, '9990D00'), TO_CHAR(9999, '9G999'), TO_CHAR(10000, '9G999'), "
         "TO_CHAR(99.996, '99D99'), TO_CHAR(-1234.5, '9G990D00'), TO_CHAR(-0.5, '990D00'), "
         "TO_CHAR(-123, '99'), TO_CHAR(1234.5, 'FM9,990.00'), TO_CHAR(0.5, 'FM990D99'), "
         "TO_CHAR(:v, '990D00') FROM DUAL",
         {{"v", 2.5}},
         {{" 1234,50", " 9.999", "######", "######", "-1.234,50", "  -0,50", "###", "1,234.50",
           "0,5", "   2,50"}}},
        {"to_char date masks",
         "SELECT TO_CHAR(D, 'DD/MM/YYYY'), TO_CHAR(D, 'HH24:MI:SS'), TO_CHAR(D, 'DD/MM/YYYY "
         "HH24:MI:SS'), TO_CHAR(D, 'YYYY'), TO_CHAR(D, 'MM') FROM (SELECT "
         "TO_DATE('05/01/2024 18:09:10', 'DD/MM/YYYY HH24:MI:SS') D FROM DUAL)",
         {},
         {{"05/01/2024", "18:09:10", "05/01/2024 18:09:10", "2024", "01"}}},
        {"to_date reads as a date",
         "SELECT TO_DATE('2024-02-29', 'YYYY-MM-DD') FROM DUAL",
         {},
         {{"29/02/2024"}}},
        {"to_number",
         "SELECT TO_NUMBER('42') + 1, TO_NUMBER('2.5') * 2 FROM DUAL",
         {},
         {{"43", "5"}}},
        {"trunc of numbers",
         "SELECT TRUNC(2.789, 2), TRUNC(-2.7), TRUNC(1.15, 2) FROM DUAL",
         {},
         {{"2,78", "-2", "1,15"}}},
        {"add_months keeps the month end",
         "SELECT ADD_MONTHS(TO_DATE('31/01/2024', 'DD/MM/YYYY'), 1), "
         "ADD_MONTHS(TO_DATE('15/03/2024', 'DD/MM/YYYY'), -2) FROM DUAL",
         {},
         {{"29/02/2024", "15/01/2024"}}},
        {"instr",
         "SELECT INSTR('banana', 'an'), INSTR('banana', 'an', 3), "
         "INSTR('banana', 'an', 1, 2), INSTR('banana', 'an', -1), INSTR('ação', 'o') "
         "FROM DUAL",
         {},
         {{"2", "4", "4", "4", "4"}}},
        {"lpad and rpad",
         "SELECT LPAD('7', 3, '0'), RPAD('ab', 4, '*'), LPAD('abcdef', 3), "
         "RPAD('ção', 5, '.') FROM DUAL",
         {},
         {{"007", "ab**", "abc", "ção.."}}},
        {"upper and lower with accents",
         "SELECT UPPER('ação'), LOWER('ÇÃO É') FROM DUAL",
         {},
         {{"AÇÃO", "ção é"}}},
        {"like is case-sensitive, '*' literal",
         "SELECT CASE WHEN 'Abc' LIKE 'a%' THEN 1 ELSE 0 END, CASE WHEN 'Abc' LIKE 'A_c' THEN 1 "
         "ELSE 0 END, CASE WHEN 'xAbc' LIKE '*%' THEN 1 ELSE 0 END, CASE WHEN 'a_c' LIKE "
         "'a\\_c' ESCAPE '\\' THEN 1 ELSE 0 END FROM DUAL",
         {},
         {{"0", "1", "0", "1"}}},
        {"division never truncates",
         "SELECT 10/4, 10/5, 7/2*2, 1 + 9 / 2 FROM DUAL",
         {},
         {{"2,5", "2", "7", "5,5"}}},
        {"concatenation treats null as empty",
         "SELECT 'a' || NULL || 'b', CODIGO_EMPRESA || ' - ' || RAMO_ATIVIDADE, "
         "(NULL || 'x') || NVL(NULL, 'y') FROM QORDA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 2",
         {},
         {{"ab", "2 - ", "xy"}}},
        {"strings, quoted identifiers and comments are left alone",
         "SELECT 'QORDA.PKG_TESTE.DOBRO :x 10/4 sysdate || ' T, \"a/b\" FROM (SELECT 1 "
         "\"a/b\") -- :y 10/4\n/* :z QORDA.X */",
         {},
         {{"QORDA.PKG_TESTE.DOBRO :x 10/4 sysdate || ", "1"}}},
        // Oracle's quoted upper-case name is the name created unquoted (the server holds it in
        // lower case); a name quoted in any other case is exactly what it spells.
        {"quoted upper-case names are the unquoted ones",
         "SELECT \"CODIGO_EMPRESA\", T.\"ABC\", \"a/b\" FROM QORDA_FIS.EMPRESA, (SELECT 7 "
         "\"ABC\", 8 \"a/b\" FROM DUAL) T WHERE \"CODIGO_EMPRESA\" = 2 ORDER BY \"ABC\"",
         {},
         {{"2", "7", "8"}}},
        {"minus", "SELECT 1 FROM DUAL MINUS SELECT 2 FROM DUAL", {}, {{"1"}}},
        {"analytic max over the whole result",
         "SELECT CODIGO_PRODUTO, MAX(CODIGO_PRODUTO) OVER () M FROM QORDA_VEN.PRODUTO ORDER BY "
         "1",
         {},
         {{"101", "103"}, {"102", "103"}, {"103", "103"}}},
        {"inline view", "SELECT TMP.X FROM (SELECT 1 X FROM DUAL) TMP", {}, {{"1"}}},
        {"one parameter for every occurrence, any case",
         "SELECT :a + :A, :1 FROM DUAL",
         {{"A", 2}, {"1", "um"}},
         {{"4", "um"}}},
        {"an empty text binds as null",
         "SELECT NVL(:t, 'vazio'), :t IS NULL FROM DUAL",
         {{"t", ""}},
         {{"vazio", "1"}}},
        {"package function without parentheses",
         "select QORDA.PKG_TESTE.Get_Empresa EMPRESA from dual",
         {},
         {{""}}},
    };
    // The reference stays valid after the call because the vector is static; callers only read it.
    return cases;
}

// Fixture for the tests that need a database, each run once per backend through the macro at the
// end. The Rewriter tests below are plain TESTs, since they only turn text into text.
class DialectCases : public DbFixture {
protected:
    // Another connection to the test's database (on SQLite, a database of its own), kept by
    // `handle` where the test owns it.
    void OpenAnother(db::TDatabase& other, db::ConnectionPtr& handle) {
        // On the server a second session to the same address is enough, as package state and
        // number characters belong to the session. The embedded side has no address to reuse, so
        // it opens an in-memory database.
        if (OnServer()) {
            other.SetParam("SERVER NAME", database_->Params().Values("SERVER NAME"));
            other.Open();
        } else {
            handle = db::OpenConnection(":memory:");
            // The database gets only a raw pointer, so the caller has to keep the ConnectionPtr
            // alive for as long as it runs queries. Both callers declare their query after it, and
            // the query is therefore destroyed first.
            other.SetHandle(handle.get());
        }
    }
};

// Failures are collected rather than stopping at the first one: the comparison is an EXPECT and an
// exception is caught per case, so one run shows the whole list of broken cases.
TEST_P(DialectCases, EveryCaseGivesItsRows) {
    for (const auto& c : Cases()) {
        // The trace lives for one turn of the loop, so a failure carries the name of its own case
        // only.
        SCOPED_TRACE(c.name);
        // On the server "trunc of a date is the day" would give today's date, not 15/03/2024, so
        // such a case is passed over there without being reported.
        if (OnServer() && c.libraryClock)
            continue;
        // A statement the engine refuses throws from Select. Without this try the exception would
        // leave the loop and the remaining cases would not run.
        try {
            EXPECT_EQ(Select(c.sql, c.params), c.rows) << c.sql;
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

// All three fields come from one statement, so the difference in the third can be checked against
// the first two without the clock moving between reads. With the fixed clock at 10:30 the third
// field is -10.5 / 24, that is -0.4375.
TEST_P(DialectCases, SysdateIsTheDatabaseClockToTheSecond) {
    auto q = Query("SELECT SYSDATE, TRUNC(SYSDATE), TRUNC(SYSDATE) - SYSDATE FROM DUAL");
    q->Open();
    // SYSDATE has to arrive typed as a date-time; a text or a bare number could print plausibly
    // and still break AsDateTime callers.
    EXPECT_EQ(q->Fields(0).DataType(), db::TFieldType::DateTime);
    // The day so far, in days, whichever clock the engine reads.
    EXPECT_EQ(q->Fields(2).DataType(), db::TFieldType::Float);
    // The expected value is computed from the fields themselves, which keeps the check independent
    // of the clock. TRUNC comes first, so the result is zero or negative. The tolerance is in
    // days, and 1e-9 of a day is under a tenth of a millisecond.
    EXPECT_NEAR(q->Fields(2).AsFloat(),
                q->Fields(1).AsDateTime().value - q->Fields(0).AsDateTime().value, 1e-9);
    // The embedded engine's clock is the library's; the server's is its own.
    if (OnServer())
        rtl::SetClock({});
    // Now is read after the query and, on the server, after the fixed clock has been replaced;
    // with the fixed clock still set, the expected value would be the day in March 2024.
    const rtl::TDateTime expected = rtl::Now();
    // A date-time counts days, so 5.0 / 86400 is five seconds. On the server that covers the time
    // since the query ran and also the difference between the two machines' clocks, which must not
    // exceed it.
    EXPECT_NEAR(q->Fields(0).AsDateTime().value, expected.value, 5.0 / 86400);
    // This one is exact: TRUNC must drop the whole time of day, leaving no fraction behind.
    EXPECT_EQ(q->Fields(1).AsDateTime(), rtl::DateOf(q->Fields(0).AsDateTime()));
}

// The value is set and read back on the first connection before the second one looks. Without that
// step a null on the second connection would prove nothing, because the package starts out null
// anyway, as the last case of the table shows.
TEST_P(DialectCases, PackageStateIsPerConnection) {
    // The number is bound as the float 3.0 and comes back as "3": a whole number prints without
    // decimals.
    Exec("BEGIN QORDA.PKG_TESTE.SET_EMPRESA(:empresa); END;", {{"empresa", 3.0}});
    EXPECT_EQ(Select("select QORDA.PKG_TESTE.Get_Empresa EMPRESA from dual"), Rows{{"3"}});
    // Another connection to the same database has a package state of its own.
    db::TDatabase other("Outra_Base");
    db::ConnectionPtr otherConnection;
    OpenAnother(other, otherConnection);
    // The query finds its connection through the name given to the database above, so the two
    // texts must match.
    db::TQuery q("Outra_Base");
    q.SQL().SetText("select QORDA.PKG_TESTE.Get_Empresa EMPRESA from dual");
    q.Open();
    // IsNull is asked directly because AsString would give "" for an empty text as well.
    EXPECT_TRUE(q.Fields(0).IsNull());
}

// The format settings are shared by the whole process, so the test changes them, opens its session
// and puts them back. They must be changed before OpenAnother, as the expectation is about what a
// session takes over when it opens.
TEST_P(DialectCases, NumberMaskCharactersAreTheLibrarySettings) {
    // A session opened while the library formats numbers the English way prints them so.
    const rtl::TFormatSettings saved = rtl::FormatSettings();
    // The destructor puts the settings back even when a statement throws; otherwise later tests
    // would expect "2,5" and read "2.5". It is declared before the database and the query, so it
    // runs after both are gone.
    struct Restore {
        // Refers to the copy taken above, which is declared earlier and therefore outlives this
        // object. A reference to FormatSettings() itself would restore nothing.
        const rtl::TFormatSettings& settings;
        ~Restore() { rtl::FormatSettings() = settings; }
    } restore{saved};
    rtl::FormatSettings().DecimalSeparator = '.';
    rtl::FormatSettings().ThousandSeparator = ',';
    db::TDatabase other("Base_Inglesa");
    db::ConnectionPtr otherConnection;
    OpenAnother(other, otherConnection);
    db::TQuery q("Base_Inglesa");
    q.SQL().SetText("SELECT TO_CHAR(1234.5, '9G990D00'), TO_CHAR(-0.25, 'FM0D00') FROM DUAL");
    q.Open();
    // The mask has eight characters and the sign takes one more place, so the positive number
    // starts with one blank. G and D become "," and "." here, the reverse of the table's cases.
    EXPECT_EQ(q.Fields(0).AsString(), " 1,234.50");
    EXPECT_EQ(q.Fields(1).AsString(), "-0.25");
}

// The pattern '*BDE*%' must take "*" as itself, respect case and match from the start of the name.
// The SELECT checks which rows it finds before the DELETE uses the same condition, so a wrong
// match shows up before any row is lost.
TEST_P(DialectCases, SessionMarkerDeleteTakesExactlyTheMarkerRows) {
    // Stored in N_VALUE as 1 to 7, so that ordering by it gives back the order of insertion and
    // does not depend on how a backend sorts "*" or letter case.
    int order = 0;
    // Three names match, among them "*BDE*" itself, where "%" stands for no characters. The others
    // each miss by one thing: lower case, a leading "x", an "x" where the second "*" belongs, or
    // no marker at all.
    for (const char* name : {"*BDE*SERVER NAME", "*BDE*LANGUAGE", "*bde*x", "x*BDE*", "*BDE*",
                             "*BDExLANGUAGE", "outro"})
        Exec("INSERT INTO QORDA.QORDA_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:n, 'v', :o)",
             {{"n", name}, {"o", ++order}});
    EXPECT_EQ(Select("select name from qorda.qorda_session where name like '*BDE*%' "
                     "order by n_value"),
              (Rows{{"*BDE*SERVER NAME"}, {"*BDE*LANGUAGE"}, {"*BDE*"}}));
    // Written without FROM, which Oracle allows, so the rewrite has to cope with that form too.
    auto del = Query("delete qorda.qorda_session where name like '*BDE*%'");
    del->ExecSQL();
    EXPECT_EQ(del->RowsAffected(), 3);
    // The remaining four of the seven rows are compared exactly, so the table must hold nothing
    // else when the test begins.
    EXPECT_EQ(Select("SELECT NAME FROM QORDA.QORDA_SESSION ORDER BY N_VALUE"),
              (Rows{{"*bde*x"}, {"x*BDE*"}, {"*BDExLANGUAGE"}, {"outro"}}));
}

// Only the table name may change: schema and table become one quoted name with the dot inside. The
// division, sysdate and :x stay as they are, and the :x in the comment must not turn into a
// parameter that a caller would then have to fill.
TEST(Rewriter, LeavesCommentsAndStringsAsWritten) {
    const auto r = db::Rewrite("SELECT '10/4' FROM QORDA.T -- sysdate 10/4 :x\n");
    // An ASSERT, because the next line reads the first statement and would run past an empty list.
    ASSERT_EQ(r.statements.size(), 1u);
    EXPECT_EQ(r.statements[0], "SELECT '10/4' FROM \"QORDA.T\" -- sysdate 10/4 :x\n");
    EXPECT_TRUE(r.params.empty());
}

// The pointers are compared, not the contents: equal contents would also come from rewriting
// twice, while equal pointers show that the second call got the stored result.
TEST(Rewriter, CachesTheRewritePerText) {
    const auto a = db::CachedRewrite("SELECT 1 FROM QORDA.ANY_TABLE");
    const auto b = db::CachedRewrite("SELECT 1 FROM QORDA.ANY_TABLE");
    EXPECT_EQ(a.get(), b.get());
}

// E.RAZAO_SOCIAL has the same shape as QORDA_FIS.EMPRESA, a name, a dot and a name, but only the
// second is a table in a schema. Joining the first into "E.RAZAO_SOCIAL" would name a column that
// does not exist.
TEST(Rewriter, AliasDotColumnIsNotASchema) {
    const auto r = db::Rewrite("SELECT E.RAZAO_SOCIAL FROM QORDA_FIS.EMPRESA E");
    EXPECT_EQ(r.statements[0], "SELECT E.RAZAO_SOCIAL FROM \"QORDA_FIS.EMPRESA\" E");
}

// Creates the runs for the TEST_P tests above; without it they would be defined but not run.
QORDA_ON_BOTH_BACKENDS(DialectCases);

} // namespace
} // namespace dbtest
