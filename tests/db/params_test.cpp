// Parameters parsed from the statement text.

#include "testobjects.h"

#include "db/dberror.h"

namespace dbtest {
namespace {

// The names are listed in order of first appearance and in the spelling first used, without
// repeats.
struct ParamCase {
    std::string sql;
    std::vector<std::string> names;
};

// A colon starts a parameter only where a name can follow it: the cast "::text" and the assignment
// ":=" do not count. In 'it''s :not' the doubled quote keeps the string open, so only :yes is
// found.
TEST(QueryParams, ParsedFromTheTextSkippingStringsIdentifiersAndComments) {
    const std::vector<ParamCase> cases = {
        {"select :a, :B, :a from t", {"a", "B"}},
        {"select ':x' from t where y = :y", {"y"}},
        {"select \"col:z\" from t -- :c\n /* :d */ where k = :k", {"k"}},
        {"select a::text, :1 from t where b = :2", {"1", "2"}},
        {"begin x := :v; end;", {"v"}},
        {"select :Empresa, :EMPRESA, :empresa from dual", {"Empresa"}},
        {"select 'it''s :not' || :yes from dual", {"yes"}},
    };
    for (const auto& c : cases) {
        // A query with no database is enough, as the names are read from the text when it is set.
        db::TQuery q;
        q.SQL().SetText(c.sql);
        std::vector<std::string> names;
        for (const auto& p : q.Params())
            names.push_back(p.Name());
        EXPECT_EQ(names, c.names) << c.sql;
    }
}

TEST(QueryParams, ParamByNameIgnoresCaseAndRaisesForUnknownNames) {
    db::TQuery q;
    q.SQL().Add("select * from t where codigo = :Codigo");
    q.ParamByName("CODIGO").SetAsFloat(3);
    EXPECT_EQ(q.ParamByName("codigo").AsFloat(), 3.0);
    // The two lookups differ on an unknown name: ParamByName throws, FindParam returns null.
    EXPECT_THROW(q.ParamByName("outro"), db::EDatabaseError);
    EXPECT_EQ(q.FindParam("outro"), nullptr);
}

// Adding a line reads the whole text again, so values have to be carried over by name: a keeps its
// 5, while b is new and unbound.
TEST(QueryParams, ChangingTheStatementKeepsValuesOfNamesThatRemain) {
    db::TQuery q;
    q.SQL().Add("select * from t where a = :a");
    q.ParamByName("a").SetAsInteger(5);
    q.SQL().Add("and b = :b");
    EXPECT_EQ(q.ParamByName("a").AsInteger(), 5);
    EXPECT_FALSE(q.ParamByName("b").Bound());
}

class QueryParamValues : public DbFixture {};

TEST_P(QueryParamValues, AParameterWithoutValueIsAnErrorNamingIt) {
    auto q = Query("SELECT * FROM QORDA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :codigo");
    try {
        q->Open();
        FAIL() << "no error";
    } catch (const db::EDatabaseError& e) {
        EXPECT_NE(e.EngineMessage().find("'codigo'"), std::string::npos) << e.what();
        // The error carries the statement as the caller wrote it, with :codigo still in place.
        EXPECT_NE(e.Statement().find("CODIGO_EMPRESA = :codigo"), std::string::npos);
    }
}

TEST_P(QueryParamValues, TypedValuesAndNullReachTheEngine) {
    auto q = Query("SELECT :f, :i, :s, :d, :n FROM DUAL");
    q->ParamByName("f").SetAsFloat(2.5);
    q->ParamByName("i").SetAsInteger(7);
    q->ParamByName("s").SetAsString("texto");
    q->ParamByName("d").SetAsDateTime(rtl::EncodeDate(2024, 1, 2));
    // Clear gives the parameter a null, which counts as a value. Left untouched, n would raise the
    // error of the test above.
    q->ParamByName("n").Clear();
    q->Open();
    EXPECT_EQ(q->Fields(0).AsFloat(), 2.5);
    // The type is checked as well as the value, since a float 7 would also read as 7.
    EXPECT_EQ(q->Fields(1).DataType(), db::TFieldType::Integer);
    EXPECT_EQ(q->Fields(1).AsInteger(), 7);
    EXPECT_EQ(q->Fields(2).AsString(), "texto");
    EXPECT_EQ(q->Fields(3).AsDateTime(), rtl::EncodeDate(2024, 1, 2));
    EXPECT_TRUE(q->Fields(4).IsNull());
}

QORDA_ON_BOTH_BACKENDS(QueryParamValues);

} // namespace
} // namespace dbtest
