// Each firm's mirror run and a VEN119 report read the tables that grow with a firm's business by
// their keys. A full scan of such a table per invoice makes every print slower as the months go
// by: on the server the run is watched through pg_stat_user_tables, on the embedded file every
// statement the run repeats is asked for its plan (EXPLAIN QUERY PLAN).

#include "childprocess.h"
#include "scopedenv.h"
#include "scratchserver.h"

#include "db/dialect.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Large enough that a key lookup beats a scan for the planner, small enough for the suite.
constexpr int kScale = 2;
constexpr int kInvoicesPerFirm = 20;
// A growing table may be read whole a few times by a run (the statements that join the whole
// selection); once per invoice is the fault.
constexpr long long kScansPerRun = 3;
// A statement run this often in one run is run per invoice or per product.
constexpr int kRepeated = 3;

// The tables that grow with the invoices, price tables and stock (schema, table).
const std::vector<std::pair<std::string, std::string>>& GrowingTables() {
    static const std::vector<std::pair<std::string, std::string>> tables{
        {"qorda_ven", "nota_saida"},
        {"qorda_ven", "item_saida_produto"},
        {"qorda_ven", "nota_saida_observacao"},
        {"qorda_ven", "item_preco"},
        {"qorda_mat", "movimento_estoque"},
        {"qorda_pcp", "lote_entrada"},
        {"qorda_ven", "produto"}};
    return tables;
}

struct Firm {
    const char* name;
    int company;
};
constexpr Firm kFirms[] = {
    {"morvelo", 1}, {"lavrina", 2}, {"quintavela", 3}, {"nodim", 4}, {"polvaris", 5}};

struct HostRun {
    std::string what;
    std::vector<std::string> arguments; // after --db PATH is added
};

testsupport::ChildResult Host(const std::vector<std::string>& arguments) {
    return testsupport::RunProgram(QORDA_HOST_EXE, arguments);
}

std::vector<std::string> Column(sqlite3* file, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(file, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(file));
    std::vector<std::string> values;
    while (sqlite3_step(statement) == SQLITE_ROW)
        values.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    return values;
}

std::string Joined(const std::vector<std::string>& values) {
    std::string list;
    for (const auto& value : values)
        list += (list.empty() ? "" : ",") + value;
    return list;
}

// Each firm's first invoices and the demo company's first unit price tables, as the file holds
// them (the server gets the same rows from the same generator).
std::vector<HostRun> Runs(const std::string& file, const fs::path& out) {
    const db::ConnectionPtr connection = db::OpenConnection(file);
    std::vector<HostRun> runs;
    for (const Firm& firm : kFirms) {
        const auto invoices = Column(
            connection.get(), "SELECT SEQUENCIAL_NOTA_SAIDA FROM \"QORDA_VEN.NOTA_SAIDA\" WHERE "
                              "CODIGO_EMPRESA = " +
                                  std::to_string(firm.company) +
                                  " AND CANCELADA = 0 ORDER BY NOTA_SAIDA "
                                  "LIMIT " +
                                  std::to_string(kInvoicesPerFirm));
        runs.push_back({std::string("mirror ") + firm.name,
                        {"mirror", firm.name, "--invoices", Joined(invoices), "--company",
                         std::to_string(firm.company), "--output",
                         (out / (std::string(firm.name) + ".prn")).string()}});
    }
    const auto tables =
        Column(connection.get(), "SELECT NUMERO_TABELA FROM \"QORDA_VEN.TABELA_PRECO\" WHERE "
                                 "CODIGO_EMPRESA = 1 AND SITUACAO = 'F' AND CANCELADO = 0 AND "
                                 "TIPO_PRECO = 'UN' ORDER BY NUMERO_TABELA LIMIT 7");
    runs.push_back({"report ven119",
                    {"report", "ven119", "--tables", Joined(tables), "--company", "1", "--pdf",
                     (out / "ven119.pdf").string()}});
    return runs;
}

void RunHost(const HostRun& run, const std::string& database) {
    std::vector<std::string> arguments = run.arguments;
    arguments.insert(arguments.begin() + 2,
                     {"--db", database}); // after "mirror FIRM" or "report ven119"
    const auto result = Host(arguments);
    ASSERT_EQ(result.exitCode, 0) << run.what << ": " << result.out << result.err;
}

class Folder {
public:
    explicit Folder(const std::string& stem)
        : path_(fs::temp_directory_path() / (stem + std::to_string(getpid()))) {
        fs::create_directories(path_);
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// --- The server -------------------------------------------------------------------------------

using Connection = std::unique_ptr<PGconn, void (*)(PGconn*)>;

// The scans of each growing table since the last reset, once every other session of the database
// has ended and handed in its counters.
std::map<std::string, long long> SequentialScans(PGconn* admin) {
    for (int waited = 0; waited < 100; ++waited) {
        const auto others = peers::RunOnServer(
            admin,
            "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND pid "
            "<> pg_backend_pid()",
            PGRES_TUPLES_OK);
        if (std::string(PQgetvalue(others.get(), 0, 0)) == "0")
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    peers::RunOnServer(admin, "SELECT pg_stat_clear_snapshot()", PGRES_TUPLES_OK);
    const auto rows = peers::RunOnServer(
        admin, "SELECT schemaname || '.' || relname, seq_scan FROM pg_stat_user_tables",
        PGRES_TUPLES_OK);
    std::map<std::string, long long> scans;
    for (int r = 0; r < PQntuples(rows.get()); ++r)
        scans[PQgetvalue(rows.get(), r, 0)] = std::atoll(PQgetvalue(rows.get(), r, 1));
    return scans;
}

TEST(FullScans, NoGrowingTableIsScannedPerInvoiceOnTheServer) {
    QORDA_NEED_POSTGRES(uri);
    const Folder folder("qorda-fullscan-server-");
    const std::string file = (folder.Path() / "demo.db").string();
    ASSERT_EQ(Host({"init-db", "--db", file, "--scale", std::to_string(kScale)}).exitCode, 0);
    peers::ScratchDatabase scratch(*uri);
    // init-db analyses what it loads: the plans below are those of the first run.
    const auto created =
        Host({"init-db", "--db", scratch.Uri(), "--scale", std::to_string(kScale)});
    ASSERT_EQ(created.exitCode, 0) << created.out << created.err;
    const Connection admin(PQconnectdb(scratch.Uri().c_str()), PQfinish);
    // At a size that fits the suite, reading a small table whole may rightly be the cheapest plan;
    // a scan costed out of reach shows where no index can serve the statement (a key compared
    // through a cast, an index missing), which is the fault at a customer's size.
    const testsupport::ScopedEnv noScans("PGOPTIONS", "-c enable_seqscan=off");

    for (const HostRun& run : Runs(file, folder.Path())) {
        peers::RunOnServer(admin.get(), "SELECT pg_stat_reset()", PGRES_TUPLES_OK);
        RunHost(run, scratch.Uri());
        const auto scans = SequentialScans(admin.get());
        for (const auto& [schema, table] : GrowingTables()) {
            const auto it = scans.find(schema + "." + table);
            ASSERT_NE(it, scans.end()) << schema << "." << table;
            EXPECT_LE(it->second, kScansPerRun)
                << run.what << " scanned " << schema << "." << table << " " << it->second
                << " times for " << kInvoicesPerFirm << " invoices";
        }
    }
}

// --- The embedded file ------------------------------------------------------------------------

// How often each statement the host started in a traced run.
std::map<std::string, int> TracedStatements(const fs::path& trace) {
    std::ifstream in(trace);
    std::map<std::string, int> counts;
    // A step whose statement gives no text (the tracer sees a few of those around the session
    // set-up of each connection) names no table: it is not counted.
    for (std::string line; std::getline(in, line);)
        if (line.find_first_not_of(' ') != std::string::npos)
            ++counts[line];
    return counts;
}

// The names a statement gives the growing tables: each table's own and the aliases it takes.
std::set<std::string> GrowingNames(const std::string& sql) {
    std::set<std::string> names;
    for (const auto& [schema, table] : GrowingTables()) {
        std::string upper = schema + "." + table;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        names.insert(upper);
        const std::regex alias("\"" + std::regex_replace(upper, std::regex("\\."), "\\.") +
                                   "\"\\s+(?:AS\\s+)?([A-Za-z_][A-Za-z0-9_]*)",
                               std::regex::icase);
        for (std::sregex_iterator it(sql.begin(), sql.end(), alias), end; it != end; ++it) {
            std::string name = (*it)[1];
            for (char& c : name)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            static const std::set<std::string> keywords{"WHERE", "ON",    "JOIN",  "LEFT", "INNER",
                                                        "GROUP", "ORDER", "UNION", "WHEN"};
            if (!keywords.contains(name))
                names.insert(name);
        }
    }
    return names;
}

// The plan lines of a statement that scan one of the growing tables.
std::vector<std::string> ScansOfGrowingTables(sqlite3* file, const std::string& sql) {
    sqlite3_stmt* plan = nullptr;
    if (sqlite3_prepare_v2(file, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &plan, nullptr) !=
        SQLITE_OK)
        return {"cannot plan: " + std::string(sqlite3_errmsg(file))};
    const auto names = GrowingNames(sql);
    std::vector<std::string> scans;
    while (sqlite3_step(plan) == SQLITE_ROW) {
        const std::string detail = reinterpret_cast<const char*>(sqlite3_column_text(plan, 3));
        if (!detail.starts_with("SCAN "))
            continue;
        std::string scanned = detail.substr(5, detail.find(' ', 5) - 5);
        for (char& c : scanned)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (names.contains(scanned))
            scans.push_back(detail);
    }
    sqlite3_finalize(plan);
    return scans;
}

TEST(FullScans, NoRepeatedStatementScansAGrowingTableOnTheFile) {
    const Folder folder("qorda-fullscan-file-");
    const std::string file = (folder.Path() / "demo.db").string();
    ASSERT_EQ(Host({"init-db", "--db", file, "--scale", std::to_string(kScale)}).exitCode, 0);
    const fs::path trace = folder.Path() / "statements.txt";
    std::string sanitizer = "verify_asan_link_order=0";
    if (const char* options = std::getenv("ASAN_OPTIONS"))
        sanitizer = std::string(options) + ":" + sanitizer;
    const testsupport::ScopedEnv asan("ASAN_OPTIONS", sanitizer.c_str());

    for (const HostRun& run : Runs(file, folder.Path())) {
        std::error_code ignored;
        fs::remove(trace, ignored);
        {
            const testsupport::ScopedEnv preload("LD_PRELOAD", QORDA_SQL_TRACE_LIB);
            const testsupport::ScopedEnv traced("QORDA_SQL_TRACE", trace.c_str());
            RunHost(run, file);
        }
        const auto statements = TracedStatements(trace);
        ASSERT_FALSE(statements.empty()) << run.what << ": the trace caught no statement";
        const db::ConnectionPtr connection = db::OpenConnection(file);
        int repeated = 0;
        for (const auto& [sql, count] : statements) {
            if (count < kRepeated)
                continue;
            ++repeated;
            for (const std::string& scan : ScansOfGrowingTables(connection.get(), sql))
                ADD_FAILURE() << run.what << " runs " << count << " times a statement that does "
                              << scan << ":\n"
                              << sql;
        }
        EXPECT_GT(repeated, 0) << run.what << ": no statement ran per invoice";
    }
}

} // namespace
