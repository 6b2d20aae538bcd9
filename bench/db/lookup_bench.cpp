// A one-row parameterised lookup, the kind every session utility runs: through TQuery with the
// Oracle dialect (rewrite, prepare, bind, step, read) against the same statement written for
// the engine and run through its C API.

#include "db/database.h"
#include "db/dialect.h"
#include "db/query.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>

namespace {

// Must match the limit of 1000 written into the fixture's insert: keys are taken as key++ %
// kCompanies + 1, so they run from 1 to 1000 and start again at 1, and each one finds a row.
constexpr int kCompanies = 1000;
const char* const kOracle =
    "select RAZAO_SOCIAL NOME from QORDA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa";
// The quotes make the dotted name a single identifier, the one the fixture creates; unquoted,
// SQLite would take QORDA_FIS for the name of an attached database.
const char* const kNative =
    "select RAZAO_SOCIAL NOME from \"QORDA_FIS.EMPRESA\" WHERE Codigo_Empresa=?1";

// The connection is declared before the database so that it is destroyed after it: the handle
// given to SetHandle outlives its user.
struct Fixture {
    db::ConnectionPtr connection = db::OpenConnection(":memory:");
    db::TDatabase database{"Bench_Base"};

    Fixture() {
        sqlite3_exec(connection.get(),
                     "CREATE TABLE \"QORDA_FIS.EMPRESA\" (CODIGO_EMPRESA NUMBER(4) PRIMARY KEY, "
                     "RAZAO_SOCIAL VARCHAR2(60));"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                     "1000) INSERT INTO \"QORDA_FIS.EMPRESA\" SELECT i, 'EMPRESA NUMERO ' || i "
                     "FROM n;",
                     nullptr, nullptr, nullptr);
        database.SetHandle(connection.get());
    }
};

// Built on the first call. Each benchmark calls this before its loop, so filling the table is not
// timed.
Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

std::string NativeLookup(sqlite3* c, sqlite3_stmt* s, double key) {
    sqlite3_bind_double(s, 1, key);
    std::string name;
    if (sqlite3_step(s) == SQLITE_ROW)
        name.assign(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                    static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
    // The reset ends the run so that the statement can be bound again. It also invalidates the
    // column's text, which is why name has copied it by now.
    sqlite3_reset(s);
    (void)c;
    return name;
}

void NativePrepareEachTime(benchmark::State& state) {
    sqlite3* c = Shared().connection.get();
    int key = 0;
    for (auto _ : state) {
        sqlite3_stmt* s = nullptr;
        // Preparing inside the loop puts the cost of parsing into every lookup, which makes this
        // the counterpart of DialectNewQuery; NativePreparedOnce pairs with DialectReopen.
        sqlite3_prepare_v2(c, kNative, -1, &s, nullptr);
        benchmark::DoNotOptimize(NativeLookup(c, s, key++ % kCompanies + 1));
        sqlite3_finalize(s);
    }
}

void NativePreparedOnce(benchmark::State& state) {
    sqlite3* c = Shared().connection.get();
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(c, kNative, -1, &s, nullptr);
    int key = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(NativeLookup(c, s, key++ % kCompanies + 1));
    sqlite3_finalize(s);
}

// A new query object for every lookup, as the session utilities do.
void DialectNewQuery(benchmark::State& state) {
    // Called only for its effect: the fixture must exist before a TQuery refers to "Bench_Base" by
    // name.
    Shared();
    int key = 0;
    for (auto _ : state) {
        db::TQuery q("Bench_Base");
        q.SQL().Add(kOracle);
        q.ParamByName("empresa").SetAsFloat(key++ % kCompanies + 1);
        q.Open();
        benchmark::DoNotOptimize(q.FieldByName("NOME").AsString());
    }
}

// One query reopened with a new value.
void DialectReopen(benchmark::State& state) {
    Shared();
    db::TQuery q("Bench_Base");
    q.SQL().Add(kOracle);
    int key = 0;
    for (auto _ : state) {
        q.Close();
        q.ParamByName("empresa").SetAsFloat(key++ % kCompanies + 1);
        q.Open();
        benchmark::DoNotOptimize(q.FieldByName("NOME").AsString());
    }
}

BENCHMARK(NativePrepareEachTime);
BENCHMARK(NativePreparedOnce);
BENCHMARK(DialectNewQuery);
BENCHMARK(DialectReopen);

} // namespace

BENCHMARK_MAIN();
