// The statement shape of the search list, the comparisons and the older dialog's sort toggle.
#include "lookup/SearchCondition.h"
#include "lookup/SearchStatement.h"
#include "lookup/SortToggle.h"

#include "db/sqlstrings.h"
#include "rtl/exceptions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace lookup;

std::string Shape(const db::TSQLStrings& lines) {
    return lines.Text();
}

// The marker comments fix where each clause belongs. A replacement swaps whatever follows its own
// marker, so after three conditions and two sorts just "WHERE third" and the last ORDER BY remain.
// The sort name is trimmed, " B " to "B", and a quote inside it is doubled.
TEST(SearchStatement, ConditionAndSortAreReplacedNeverStacked) {
    db::TSQLStrings lines{{}};
    BuildStatement(lines, "SELECT * FROM (", "SELECT A, B\nFROM T", ")", " B ");
    EXPECT_EQ(Shape(lines), "SELECT * FROM (\nSELECT A, B\nFROM T\n)\n/* Clausula WHERE */\n"
                            "/* Clausula ORDER BY */\nORDER BY \"B\"\n");

    ReplaceCondition(lines, "WHERE first");
    ReplaceCondition(lines, "WHERE second");
    ReplaceSort(lines, "A");
    ReplaceSort(lines, "A\"X");
    ReplaceCondition(lines, "WHERE third");
    EXPECT_EQ(Shape(lines), "SELECT * FROM (\nSELECT A, B\nFROM T\n)\n/* Clausula WHERE */\n"
                            "WHERE third\n/* Clausula ORDER BY */\nORDER BY \"A\"\"X\"\n");
}

// A statement without markers offers no place for the clause, so both calls throw and do not
// append to it.
TEST(SearchStatement, MissingMarkerIsAnError) {
    db::TSQLStrings lines{{}};
    lines.Add("SELECT 1 FROM DUAL");
    EXPECT_THROW(ReplaceCondition(lines, "WHERE x"), rtl::Exception);
    EXPECT_THROW(ReplaceSort(lines, "X"), rtl::Exception);
}

// Quoting keeps the case, so "Descricao" and "descricao" stay different columns. An embedded quote
// is doubled, which keeps the rest of the text inside the name.
TEST(SearchStatement, AColumnNameIsAlwaysQuotedAndNeverReadsAsSql) {
    const struct {
        const char* name;
        const char* reference;
    } cases[] = {
        {"DESCRICAO", "\"DESCRICAO\""},
        {"COD_2", "\"COD_2\""},
        {"Descricao", "\"Descricao\""},
        {"descricao", "\"descricao\""},
        {"PRECO TOTAL", "\"PRECO TOTAL\""},
        {"2COL", "\"2COL\""},
        {"A\"X", "\"A\"\"X\""},
        {"A;DROP", "\"A;DROP\""},
        {"AÇÃO", "\"AÇÃO\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuotedName(c.name), c.reference) << c.name;
    }
}

struct PredicadoCase {
    const char* op;
    const char* value;
    const char* sqlOp;
    const char* bound;
};

// Trimming comes before the wildcards are added: " ab " under "Iniciado" gives "ab%", not " ab %".
// Typed % and _ are kept, and apostrophes are not doubled because the value is bound. An unknown
// operator throws.
TEST(SearchCondition, PredicadoKeepsWildcardsAndTrimsTheValue) {
    const PredicadoCase cases[] = {
        {"Iniciado", " ab ", "LIKE", "ab%"},
        {"Finalizado", "ab", "LIKE", "%ab"},
        {"Contendo", "a%b_", "LIKE", "%a%b_%"},
        {"Contendo", "", "LIKE", "%%"},
        {"=", " x'y ", "=", "x'y"},
        {"<>", "1", "<>", "1"},
        {">=", "1", ">=", "1"},
    };
    for (const auto& c : cases) {
        const TPredicado p = Predicado(c.op, c.value);
        EXPECT_EQ(p.op, c.sqlOp) << c.op;
        EXPECT_EQ(p.value, c.bound) << c.op << " [" << c.value << "]";
    }
    EXPECT_THROW(Predicado("Parecido", "x"), rtl::Exception);
}

// The value O'Brien appears in none of the lines, since it travels as PG_VALOR. Case folding is
// applied to both sides or to neither.
TEST(SearchCondition, ConditionLineNamesOnlyTheParameter) {
    const TPredicado p = Predicado("Contendo", "O'Brien");
    EXPECT_EQ(ConditionLine("DESCR", TCaseOption::Maiusculas, p),
              "WHERE UPPER(CAST(\"DESCR\" AS VARCHAR2(4000))) LIKE UPPER(:PG_VALOR)");
    EXPECT_EQ(ConditionLine("DESCR", TCaseOption::Minusculas, p),
              "WHERE LOWER(CAST(\"DESCR\" AS VARCHAR2(4000))) LIKE LOWER(:PG_VALOR)");
    EXPECT_EQ(ConditionLine("Descr", TCaseOption::Identico, p), "WHERE \"Descr\" LIKE :PG_VALOR");
}

struct ToggleCase {
    const char* before;
    const char* column;
    const char* after;
};

// The trailing comment records the direction: ASC turns to DESC and back, while another column
// starts again at ASC. An ORDER BY without that comment is removed and no new one is added, and
// the last case shows the next click on that result sorting ascending. Spacing is compared
// exactly, including the two spaces before "where".
TEST(SortToggle, AlternatesAndKeepsTheCondition) {
    const ToggleCase cases[] = {
        {"SELECT * FROM T WHERE D LIKE :WordSearch\n", "D",
         "SELECT * FROM T  where D LIKE :WordSearch order by \"D\" ASC /* ORDER ASC */"},
        {"SELECT * FROM T where D LIKE :WordSearch order by \"D\" ASC /* ORDER ASC */", "D",
         "SELECT * FROM T  where D LIKE :WordSearch order by \"D\" DESC /* ORDER DESC */"},
        {"SELECT * FROM T where D LIKE :WordSearch order by \"D\" DESC /* ORDER DESC */", "D",
         "SELECT * FROM T  where D LIKE :WordSearch order by \"D\" ASC /* ORDER ASC */"},
        {"SELECT * FROM T where X = 1 order by \"D\" ASC /* ORDER ASC */", "C",
         "SELECT * FROM T  where X = 1 order by \"C\" ASC /* ORDER ASC */"},
        {"SELECT * FROM T\nORDER BY \"C\"\n", "C", "SELECT * FROM T\n"},
        {"SELECT * FROM T\n", "C", "SELECT * FROM T\n order by \"C\" ASC /* ORDER ASC */"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToggleSortStatement(c.before, c.column), c.after) << c.before;
    }
}

} // namespace
