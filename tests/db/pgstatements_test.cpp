// Statements on a server connection: whole numbers reach integer keys as integers (the key's
// index serves the lookup), each statement is prepared once per connection, and a prepared
// statement never outlives the session it was prepared in.

#include "db/database.h"
#include "db/dberror.h"
#include "db/pgconnection.h"
#include "db/pgfault.h"
#include "db/pgstatementcache.h"
#include "db/query.h"
#include "db/target.h"
#include "scratchserver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dbtest {
namespace {

using db::detail::PgStatementCache;

// The cache holds two statements here. Add returns the name it had to push out, or nothing while
// there is room, and a successful Find makes its entry the most recent, so looking things up
// changes what goes next.
TEST(PgStatementCache, PushesOutTheStatementUsedLeastRecently) {
    PgStatementCache cache(1, 2);
    EXPECT_FALSE(cache.Add("a", "s1"));
    EXPECT_FALSE(cache.Add("b", "s2"));
    EXPECT_EQ(cache.Find("a"), "s1"); // a is now the most recent
    // Because a was just looked up, b is the oldest and its name s2 comes back. In order of
    // insertion alone, a would have gone.
    EXPECT_EQ(cache.Add("c", "s3"), "s2");
    EXPECT_FALSE(cache.Find("b"));
    EXPECT_EQ(cache.Find("a"), "s1");
    EXPECT_EQ(cache.Find("c"), "s3");
    cache.Remove("a");
    EXPECT_FALSE(cache.Find("a"));
    EXPECT_EQ(cache.Size(), 1u);
    // Names must differ from call to call, because a session refuses to prepare a second statement
    // under a name in use.
    EXPECT_NE(PgStatementCache::NewName(), PgStatementCache::NewName());
}

// The conversion applies only when it loses nothing: 4000000000.0 is too large for a 32-bit
// integer but fits in 64 bits, while 2.5 and infinity give no integer and stay floats.
TEST(WholeBind, OnlyWholeNumbersOnTheServerBecomeIntegers) {
    using db::Target;
    using db::target::WholeBind;
    const struct {
        Target target;
        double value;
        std::optional<std::int64_t> expected;
    } cases[] = {
        {Target::PostgreSQL, 7.0, 7},
        {Target::PostgreSQL, -3.0, -3},
        {Target::PostgreSQL, 0.0, 0},
        {Target::PostgreSQL, 4000000000.0, 4000000000LL},
        {Target::PostgreSQL, 2.5, std::nullopt},
        {Target::PostgreSQL, 1e300, std::nullopt}, // beyond what a double holds exactly
        {Target::PostgreSQL, std::numeric_limits<double>::infinity(), std::nullopt},
        {Target::SQLite, 7.0, std::nullopt}, // the file compares a float with its index
    };
    for (const auto& c : cases)
        EXPECT_EQ(WholeBind(c.target, c.value), c.expected) << c.value;
    // The limit is tested on both sides: 2147483647 is the largest 32-bit integer, and one more no
    // longer fits.
    EXPECT_TRUE(db::target::FitsInt4(2147483647));
    EXPECT_FALSE(db::target::FitsInt4(2147483648LL));
}

using Params = std::vector<std::pair<std::string, rtl::Variant>>;
using Connection = std::unique_ptr<PGconn, void (*)(PGconn*)>;

// Each test gets a database of its own with two sessions on it. database_ is the session under
// test; admin_ works behind its back, changing the table or ending a session, so that the tests
// can see how the library reacts.
class ServerStatements : public ::testing::Test {
protected:
    void SetUp() override {
        QORDA_NEED_POSTGRES(uri);
        scratch_.emplace(*uri);
        admin_ = Connection(PQconnectdb(scratch_->Uri().c_str()), PQfinish);
        // The size matters: with 20000 analysed rows the planner prefers the index for a single
        // key, whereas on a tiny table it may scan everything. valor is 1.5 times the key, so key
        // 7 gives 10,5.
        peers::RunOnServer(admin_.get(),
                           "CREATE SCHEMA qorda_ven; CREATE TABLE qorda_ven.nota (sequencial "
                           "integer PRIMARY KEY, valor numeric); INSERT INTO qorda_ven.nota "
                           "SELECT g, g * 1.5 FROM generate_series(1, 20000) g; ANALYZE "
                           "qorda_ven.nota",
                           PGRES_COMMAND_OK);
        database_ = std::make_unique<db::TDatabase>("Server_Statements");
        database_->SetParam("SERVER NAME", scratch_->Uri());
        database_->Open();
    }
    void TearDown() override {
        // Both sessions close before the scratch database goes, since PostgreSQL does not normally
        // drop a database that is still in use.
        database_.reset();
        admin_.reset();
        scratch_.reset();
    }

    // The text is set before the values because the parameters come into being from it. The query
    // is returned unopened.
    std::unique_ptr<db::TQuery> Query(const std::string& sql, const Params& params = {}) {
        auto q = std::make_unique<db::TQuery>("Server_Statements");
        q->SQL().SetText(sql);
        for (const auto& [name, value] : params)
            q->ParamByName(name).SetValue(value);
        return q;
    }
    // Joins the first field of the rows, each followed by a line break, so an empty result gives
    // an empty text and a plan can be searched as a whole.
    std::string Text(const std::string& sql, const Params& params = {}) {
        auto q = Query(sql, params);
        q->Open();
        std::string text;
        for (; !q->Eof(); q->Next())
            text += q->Fields(0).AsString() + "\n";
        return text;
    }
    // The statements this test's session holds prepared with `fragment` in their text.
    int Prepared(const std::string& fragment) {
        // The view lists only the session that asks, so the question has to go through the session
        // under test. The fragment is bound rather than written into the text, which keeps this
        // statement from counting itself.
        return std::stoi(Text("SELECT COUNT(*) FROM pg_prepared_statements WHERE "
                              "strpos(statement, :f) > 0",
                              {{"f", rtl::Variant(fragment)}}));
    }

    std::optional<peers::ScratchDatabase> scratch_;
    Connection admin_{nullptr, PQfinish};
    std::unique_ptr<db::TDatabase> database_;
};

TEST_F(ServerStatements, AWholeNumberOfAnyOriginFindsAnIntegerKeyByItsIndex) {
    // A number read back as a float, a float parameter, an integer parameter.
    for (const rtl::Variant& key : {rtl::Variant(7.0), rtl::Variant(std::int64_t{7})}) {
        const std::string plan =
            Text("EXPLAIN SELECT valor FROM qorda_ven.nota WHERE sequencial = :k", {{"k", key}});
        // A numeric parameter would make the server convert the column before comparing, and the
        // index on the integer key could not serve that. The plan must therefore show the index
        // and no cast.
        EXPECT_NE(plan.find("Index Scan"), std::string::npos) << plan;
        EXPECT_EQ(plan.find("::numeric"), std::string::npos) << plan;
        EXPECT_EQ(Text("SELECT valor FROM qorda_ven.nota WHERE sequencial = :k", {{"k", key}}),
                  "10,5\n");
    }
    // A fraction matches no integer, as the numbers compare.
    EXPECT_EQ(Text("SELECT COUNT(*) FROM qorda_ven.nota WHERE sequencial = :k",
                   {{"k", rtl::Variant(7.5)}}),
              "0\n");
}

// The other side of binding whole floats as integers: 10 / 4 between integers would give 2 on
// PostgreSQL, and (10 + 1) / 4 would also give 2, where Oracle gives 2,5 and 2,75.
TEST_F(ServerStatements, WholeFloatsKeepOracleArithmetic) {
    const Params params{{"a", rtl::Variant(10.0)}, {"b", rtl::Variant(4.0)}};
    EXPECT_EQ(Text("SELECT :a / :b FROM DUAL", params), "2,5\n");
    EXPECT_EQ(Text("SELECT (:a + 1) / :b FROM DUAL", params), "2,75\n");
    EXPECT_EQ(Text("SELECT :a * 0.25 FROM DUAL", {params.front()}), "2,5\n");
}

TEST_F(ServerStatements, EachStatementIsPreparedOncePerConnection) {
    for (int key = 1; key <= 5; ++key)
        EXPECT_EQ(Text("SELECT sequencial FROM qorda_ven.nota WHERE sequencial = :k",
                       {{"k", rtl::Variant(std::int64_t{key})}}),
                  std::to_string(key) + "\n");
    // Five different keys leave one entry, because the key travels as $1 and the text stays the
    // same.
    EXPECT_EQ(Prepared("WHERE sequencial = $1"), 1);
    // Another bind type is another statement for the server.
    Text("SELECT sequencial FROM qorda_ven.nota WHERE sequencial = :k",
         {{"k", rtl::Variant(std::int64_t{5000000000LL})}});
    // 5000000000 does not fit a 32-bit integer, so it is bound with a wider type and needs a
    // second prepared statement for the same text.
    EXPECT_EQ(Prepared("WHERE sequencial = $1"), 2);
}

TEST_F(ServerStatements, AStatementRefusedAfterASchemaChangeRunsAgain) {
    const std::string sql = "SELECT * FROM qorda_ven.nota WHERE sequencial = :k";
    const Params key{{"k", rtl::Variant(std::int64_t{2})}};
    // This first run is what prepares the statement; without it the change below would have
    // nothing to invalidate.
    EXPECT_EQ(Text(sql, key), "2\n");
    // Changed from the other session, so the session under test gets no notice. A new column
    // alters the result of SELECT *, and PostgreSQL refuses to run a prepared statement whose
    // result type has changed.
    peers::RunOnServer(admin_.get(), "ALTER TABLE qorda_ven.nota ADD COLUMN extra integer",
                       PGRES_COMMAND_OK);
    auto q = Query(sql, key);
    ASSERT_NO_THROW(q->Open());
    // Three fields show that the statement was really prepared anew and not answered with the old
    // two.
    EXPECT_EQ(q->FieldCount(), 3);
    EXPECT_EQ(q->Fields(1).AsString(), "3");
    q->Close();

    // A session whose prepared statements were all discarded prepares them again.
    auto discard = Query("DEALLOCATE ALL");
    // The server forgets the statements while the library still remembers their names, so the next
    // run meets a name unknown to the server and has to recover.
    discard->ExecSQL();
    EXPECT_EQ(Text(sql, key), "2\n");
}

TEST_F(ServerStatements, AStatementIsNeverReusedOnAnotherSession) {
    // A host's own connection, reset by the host (a new server session through the same handle).
    Connection own(PQconnectdb(scratch_->Uri().c_str()), PQfinish);
    db::TDatabase hosted("Server_Hosted");
    hosted.SetServerHandle(own.get());
    const auto run = [&] {
        db::TQuery q("Server_Hosted");
        q.SQL().SetText("SELECT valor FROM qorda_ven.nota WHERE sequencial = :k");
        q.ParamByName("k").SetValue(rtl::Variant(std::int64_t{4}));
        q.Open();
        return q.Fields(0).AsString();
    };
    EXPECT_EQ(run(), "6");
    // The PGconn pointer stays the same but the server session behind it is new and has no
    // prepared statements. A cache tied to the pointer alone would send a name that no longer
    // exists.
    PQreset(own.get());
    ASSERT_EQ(PQstatus(own.get()), CONNECTION_OK);
    EXPECT_EQ(run(), "6");

    // A connection the server ends: the statement fails as a lost connection, never as a
    // missing prepared statement.
    const int pid = PQbackendPID(own.get());
    // The process number was read after the reset, so it is the current session that ends, and
    // admin_ ends it because the client must not learn of it beforehand.
    peers::RunOnServer(admin_.get(), "SELECT pg_terminate_backend(" + std::to_string(pid) + ")",
                       PGRES_TUPLES_OK);
    try {
        run();
        ADD_FAILURE() << "the statement ran on a terminated session";
    } catch (const db::EServerFault& fault) {
        EXPECT_EQ(fault.Fault(), db::ServerFault::ConnectionLost);
    }
    hosted.Close();
    // Called while own is still open, after the database has let go of it; the connection itself
    // is closed by own.
    db::ReleaseServerSession(own.get());
}

// The host keeps its connection after the library is done with it, so statements prepared there
// would stay behind. Closing the database comes first, then the release clears them.
TEST_F(ServerStatements, ReleasingAHostConnectionDeallocatesItsStatements) {
    Connection own(PQconnectdb(scratch_->Uri().c_str()), PQfinish);
    {
        db::TDatabase hosted("Server_Hosted");
        hosted.SetServerHandle(own.get());
        db::TQuery q("Server_Hosted");
        q.SQL().SetText("SELECT valor FROM qorda_ven.nota WHERE sequencial = :k");
        q.ParamByName("k").SetValue(rtl::Variant(std::int64_t{4}));
        q.Open();
        q.Close();
        hosted.Close();
    }
    db::ReleaseServerSession(own.get());
    // Asked on the same connection, because another session would see only its own statements and
    // report nothing about this one.
    const auto left = peers::RunOnServer(own.get(), "SELECT COUNT(*) FROM pg_prepared_statements",
                                         PGRES_TUPLES_OK);
    EXPECT_STREQ(PQgetvalue(left.get(), 0, 0), "0");
}

} // namespace
} // namespace dbtest
