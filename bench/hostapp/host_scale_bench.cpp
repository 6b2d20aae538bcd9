// What a user waits for at a customer's size, measured as the user runs it: qorda-host on the demo
// made by init-db at a scale, on the embedded file and on a PostgreSQL server (the same rows).
// The fair reference for the server is the same work on the file; for a growing database it is
// the same invoices on a small one. Each case runs both sides in turn in every iteration and
// reports the ratio of their wall times:
//
//   BM_MorveloServerOverFile   the Morvelo run of every invoice of company 1, scale 25
//   BM_Ven119ServerOverFile    VEN119 of company 1, tables 101-107, scale 25
//   BM_InvoiceCostGrowth/file, /server   48 invoices of company 1 at scale 50 against scale 1
//
// Needs qorda-host (built alongside) and a server: QORDA_BENCH_PG_URI (or QORDA_TEST_PG_URI)
// names a database with orafce; the benchmark makes databases of its own from it (CREATE DATABASE
// ... TEMPLATE) and drops them at the end. Making the scale 50 demo takes about half a minute on
// each engine, before anything is timed.

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kGrowthInvoices = 48;
constexpr const char* kTables = "101,102,103,104,105,106,107";

std::string ServerUri() {
    for (const char* name : {"QORDA_BENCH_PG_URI", "QORDA_TEST_PG_URI"})
        if (const char* uri = std::getenv(name); uri != nullptr && *uri != '\0')
            return uri;
    return {};
}

// "postgresql:///qorda?host=..." with another database name.
std::string WithDatabase(const std::string& uri, const std::string& name) {
    const auto authority = uri.find("://") + 3;
    const auto slash = uri.find('/', authority);
    const auto query = uri.find('?', authority);
    const std::string rest = query == std::string::npos ? "" : uri.substr(query);
    if (slash == std::string::npos || (query != std::string::npos && slash > query))
        return uri.substr(0, query) + "/" + name + rest;
    return uri.substr(0, slash + 1) + name + rest;
}

std::string DatabaseOf(const std::string& uri) {
    const auto authority = uri.find("://") + 3;
    const auto slash = uri.find('/', authority);
    const auto query = uri.find('?', authority);
    return uri.substr(slash + 1,
                      query == std::string::npos ? std::string::npos : query - slash - 1);
}

// Runs qorda-host with the arguments, its output thrown away; raises when it fails.
void Host(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    std::string program = QORDA_HOST_EXE;
    argv.push_back(program.data());
    std::vector<std::string> copy = arguments;
    for (std::string& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start qorda-host");
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("qorda-host " + arguments.front() + " failed");
}

void Admin(const std::string& uri, const std::string& sql) {
    const std::unique_ptr<PGconn, void (*)(PGconn*)> connection(
        PQconnectdb(WithDatabase(uri, "postgres").c_str()), PQfinish);
    const std::unique_ptr<PGresult, void (*)(PGresult*)> result(
        PQexec(connection.get(), sql.c_str()), PQclear);
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK)
        throw std::runtime_error(sql + ": " + PQresultErrorMessage(result.get()));
}

// The demo at one scale, on a file and on a server database of its own.
class Demo {
public:
    Demo(const std::string& serverUri, int scale, const fs::path& folder)
        : serverUri_(serverUri),
          name_("qorda_bench_" + std::to_string(getpid()) + "_s" + std::to_string(scale)),
          file_((folder / (name_ + ".db")).string()) {
        Host({"init-db", "--db", file_, "--scale", std::to_string(scale)});
        Admin(serverUri_, "CREATE DATABASE " + name_ + " TEMPLATE " + DatabaseOf(serverUri_));
        uri_ = WithDatabase(serverUri_, name_);
        Host({"init-db", "--db", uri_, "--scale", std::to_string(scale)});
    }
    ~Demo() {
        try {
            Admin(serverUri_, "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
        } catch (...) {
        }
    }
    Demo(const Demo&) = delete;
    Demo& operator=(const Demo&) = delete;

    const std::string& File() const { return file_; }
    const std::string& Uri() const { return uri_; }

    // Company 1's invoices in number order (at most `limit`, 0 for all), as one --invoices list.
    std::string Invoices(int limit) const {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
        const std::unique_ptr<sqlite3, int (*)(sqlite3*)> file(raw, sqlite3_close);
        std::string sql = "SELECT SEQUENCIAL_NOTA_SAIDA FROM \"QORDA_VEN.NOTA_SAIDA\" WHERE "
                          "CODIGO_EMPRESA = 1 AND CANCELADA = 0 ORDER BY NOTA_SAIDA";
        if (limit > 0)
            sql += " LIMIT " + std::to_string(limit);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(file.get(), sql.c_str(), -1, &statement, nullptr);
        std::string list;
        while (sqlite3_step(statement) == SQLITE_ROW)
            list += (list.empty() ? "" : ",") +
                    std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        return list;
    }

private:
    std::string serverUri_;
    std::string name_;
    std::string file_;
    std::string uri_;
};

struct Shared {
    fs::path folder;
    std::map<int, std::unique_ptr<Demo>> demos;

    Shared()
        : folder(fs::temp_directory_path() / ("qorda-host-bench-" + std::to_string(getpid()))) {
        fs::create_directories(folder);
    }
    ~Shared() {
        demos.clear();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    Demo& At(int scale) {
        auto& demo = demos[scale];
        if (!demo)
            demo = std::make_unique<Demo>(ServerUri(), scale, folder);
        return *demo;
    }
};

Shared& TheShared() {
    static Shared shared;
    return shared;
}

double Timed(const std::vector<std::string>& arguments) {
    const auto start = std::chrono::steady_clock::now();
    Host(arguments);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::vector<std::string> Morvelo(const std::string& database, const std::string& invoices,
                                 const fs::path& output) {
    return {"mirror", "morvelo",   "--db", database,   "--invoices",
            invoices, "--company", "1",    "--output", output.string()};
}

std::vector<std::string> Ven119(const std::string& database, const fs::path& pdf) {
    return {"report", "ven119",    "--db", database, "--tables",
            kTables,  "--company", "1",    "--pdf",  pdf.string()};
}

bool Ready(benchmark::State& state) {
    if (!ServerUri().empty())
        return true;
    state.SkipWithError("no server: set QORDA_BENCH_PG_URI");
    return false;
}

// Times `first` and `second` in turn in every iteration; the manual time is their sum.
template <typename First, typename Second>
void Paired(benchmark::State& state, First first, Second second) {
    double a = 0;
    double b = 0;
    for (auto _ : state) {
        const double x = first();
        const double y = second();
        a += x;
        b += y;
        state.SetIterationTime(x + y);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["first_s"] = a / n;
    state.counters["second_s"] = b / n;
    state.counters["ratio"] = b > 0 && a > 0 ? a / b : 0;
}

void BM_MorveloServerOverFile(benchmark::State& state) {
    if (!Ready(state))
        return;
    try {
        Demo& demo = TheShared().At(25);
        const std::string invoices = demo.Invoices(0);
        const fs::path out = TheShared().folder / "morvelo.prn";
        Paired(
            state, [&] { return Timed(Morvelo(demo.Uri(), invoices, out)); },
            [&] { return Timed(Morvelo(demo.File(), invoices, out)); });
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

void BM_Ven119ServerOverFile(benchmark::State& state) {
    if (!Ready(state))
        return;
    try {
        Demo& demo = TheShared().At(25);
        const fs::path pdf = TheShared().folder / "ven119.pdf";
        Paired(
            state, [&] { return Timed(Ven119(demo.Uri(), pdf)); },
            [&] { return Timed(Ven119(demo.File(), pdf)); });
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

// state.range(0): 0 the file, 1 the server.
void BM_InvoiceCostGrowth(benchmark::State& state) {
    if (!Ready(state))
        return;
    try {
        const bool server = state.range(0) == 1;
        Demo& large = TheShared().At(50);
        Demo& small = TheShared().At(1);
        const fs::path out = TheShared().folder / "growth.prn";
        const std::string largeInvoices = large.Invoices(kGrowthInvoices);
        const std::string smallInvoices = small.Invoices(kGrowthInvoices);
        Paired(
            state,
            [&] { return Timed(Morvelo(server ? large.Uri() : large.File(), largeInvoices, out)); },
            [&] {
                return Timed(Morvelo(server ? small.Uri() : small.File(), smallInvoices, out));
            });
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

BENCHMARK(BM_MorveloServerOverFile)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(2);
BENCHMARK(BM_Ven119ServerOverFile)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(2);
BENCHMARK(BM_InvoiceCostGrowth)
    ->ArgName("server")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

BENCHMARK_MAIN();
