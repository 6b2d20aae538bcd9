// A one-row parameterised lookup on a PostgreSQL server: through TQuery with the Oracle dialect
// against the same statement written for the server and run through bare libpq as a careful
// programmer writes it (prepared once, the key sent as an integer), on the same connection. The
// server's round trip is most of either, so the pair is timed on the wall clock, in turn within
// each iteration (BM_LibraryOverBare reports their `ratio`).
//
// Needs a server: QORDA_BENCH_PG_URI (or QORDA_TEST_PG_URI) names a database with orafce where
// the benchmark may create the schema QORDA_FIS and its table EMPRESA.

#include "db/database.h"
#include "db/query.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kCompanies = 1000;
constexpr int kLookupsPerTurn = 50;
const char* const kOracle =
    "select RAZAO_SOCIAL NOME from QORDA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa";
const char* const kNative = "select RAZAO_SOCIAL NOME from qorda_fis.empresa WHERE "
                            "codigo_empresa=$1";

constexpr Oid kInt4 = 23;
const char* const kBareName = "bench_bare_lookup";

std::string ServerUri() {
    for (const char* name : {"QORDA_BENCH_PG_URI", "QORDA_TEST_PG_URI"})
        if (const char* uri = std::getenv(name); uri != nullptr && *uri != '\0')
            return uri;
    return {};
}

struct Fixture {
    db::TDatabase database{"Bench_Server"};
    PGconn* connection = nullptr;

    explicit Fixture(const std::string& uri) {
        database.SetParam("SERVER NAME", uri);
        database.Open();
        connection = database.ServerHandle();
        PQclear(PQexec(connection,
                       "CREATE SCHEMA IF NOT EXISTS qorda_fis;"
                       "DROP TABLE IF EXISTS qorda_fis.empresa;"
                       "CREATE TABLE qorda_fis.empresa (codigo_empresa integer PRIMARY KEY, "
                       "razao_social varchar2(60));"
                       "INSERT INTO qorda_fis.empresa SELECT i, 'EMPRESA NUMERO ' || i FROM "
                       "generate_series(1, 1000) i;"
                       "ANALYZE qorda_fis.empresa;"));
        const Oid types[] = {kInt4};
        PQclear(PQprepare(connection, kBareName, kNative, 1, types));
    }
};

Fixture* Shared() {
    static const std::string uri = ServerUri();
    if (uri.empty())
        return nullptr;
    static Fixture fixture(uri);
    return &fixture;
}

std::string BareLookup(PGconn* connection, int key) {
    const std::string text = std::to_string(key);
    const char* values[] = {text.c_str()};
    PGresult* result = PQexecPrepared(connection, kBareName, 1, values, nullptr, nullptr, 0);
    std::string name = PQntuples(result) == 1 ? PQgetvalue(result, 0, 0) : "";
    PQclear(result);
    return name;
}

// A new query object for every lookup, as the session utilities do.
std::string LibraryLookup(int key) {
    db::TQuery query("Bench_Server");
    query.SQL().Add(kOracle);
    query.ParamByName("empresa").SetAsInteger(key);
    query.Open();
    return query.FieldByName("NOME").AsString();
}

bool Ready(benchmark::State& state) {
    if (Shared() != nullptr)
        return true;
    state.SkipWithError("no server: set QORDA_BENCH_PG_URI");
    return false;
}

void BM_BareLibpq(benchmark::State& state) {
    if (!Ready(state))
        return;
    int key = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(BareLookup(Shared()->connection, key++ % kCompanies + 1));
}

void BM_Library(benchmark::State& state) {
    if (!Ready(state))
        return;
    int key = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(LibraryLookup(key++ % kCompanies + 1));
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void BM_LibraryOverBare(benchmark::State& state) {
    if (!Ready(state))
        return;
    double library = 0;
    double bare = 0;
    int key = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kLookupsPerTurn; ++i)
            benchmark::DoNotOptimize(LibraryLookup((key + i) % kCompanies + 1));
        const auto middle = std::chrono::steady_clock::now();
        for (int i = 0; i < kLookupsPerTurn; ++i)
            benchmark::DoNotOptimize(BareLookup(Shared()->connection, (key + i) % kCompanies + 1));
        const auto end = std::chrono::steady_clock::now();
        library += Seconds(middle - start);
        bare += Seconds(end - middle);
        key += kLookupsPerTurn;
    }
    state.counters["ratio"] = bare > 0 ? library / bare : 0;
}

BENCHMARK(BM_BareLibpq)->UseRealTime();
BENCHMARK(BM_Library)->UseRealTime();
BENCHMARK(BM_LibraryOverBare)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
