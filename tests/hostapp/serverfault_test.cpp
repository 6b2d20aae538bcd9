// qorda-host mirror when the server fails it: down (a socket folder with no server), the login
// refused, and the session's backend terminated by the server while the run reads the invoices.
// Each time: exit 1, the fault in the session's language, the old output files kept and no new
// one created, and the database as it was.

#include "childprocess.h"
#include "hostarguments.h"
#include "scratchserver.h"

#include <gtest/gtest.h>

#include <libpq-fe.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr const char* kOldDump = "the dump of an earlier run";
// Never to be shown: the password the deployment hands to libpq through the environment.
constexpr const char* kPassword = "Segredo-Azul-77";

using HostRun = testsupport::ChildResult;

testsupport::RunningChild Start(const QStringList& args) {
    return testsupport::StartProgram(QORDA_HOST_EXE, hosttest::Arguments(args),
                                     {std::string("PGPASSWORD=") + kPassword});
}

HostRun Finish(testsupport::RunningChild& process) {
    const HostRun run = process.Finish();
    EXPECT_FALSE(run.timedOut) << "qorda-host did not finish";
    return run;
}

HostRun Finish(testsupport::RunningChild&& process) {
    return Finish(process);
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// A plain libpq connection of the test's own, beside the host's.
class Admin {
public:
    explicit Admin(const std::string& uri) : connection_(PQconnectdb(uri.c_str()), PQfinish) {
        if (PQstatus(connection_.get()) != CONNECTION_OK)
            throw std::runtime_error(PQerrorMessage(connection_.get()));
    }
    // The rows of a query, each row its columns joined by '|'.
    std::vector<std::string> Rows(const std::string& sql) const {
        const std::unique_ptr<PGresult, decltype(&PQclear)> result(
            PQexec(connection_.get(), sql.c_str()), PQclear);
        const auto status = PQresultStatus(result.get());
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
            throw std::runtime_error(sql + ": " + PQresultErrorMessage(result.get()));
        std::vector<std::string> rows;
        for (int r = 0; r < PQntuples(result.get()); ++r) {
            std::string row;
            for (int c = 0; c < PQnfields(result.get()); ++c)
                row += (c > 0 ? "|" : "") + std::string(PQgetvalue(result.get(), r, c));
            rows.push_back(row);
        }
        return rows;
    }
    void Run(const std::string& sql) const { Rows(sql); }

    // Every row of every table of the seven schemas, one digest per table; the rows each session
    // keeps for itself (its invoice selection, its hand-over rows) are what the sessions alive
    // can see of them.
    std::vector<std::string> Contents() const {
        std::vector<std::string> digests;
        for (const std::string& table :
             Rows("SELECT CASE table_name WHEN 'clausula_in_sessoes' THEN 'qorda.clausula_in' "
                  "WHEN 'qorda_session_sessoes' THEN 'qorda.qorda_session' ELSE table_schema || "
                  "'.' || table_name END FROM information_schema.tables WHERE table_schema LIKE "
                  "'qorda%' AND table_type = 'BASE TABLE' ORDER BY 1"))
            digests.push_back(table + " " +
                              Rows("SELECT count(*) || ' ' || md5(coalesce(string_agg(t::text, "
                                   "E'\\n' ORDER BY t::text), '')) FROM " +
                                   table + " t")
                                  .front());
        return digests;
    }
    // The sessions (process and start) that left rows a session keeps for itself.
    std::vector<std::string> SessionsWithRows() const {
        return Rows("SELECT sessao FROM qorda.clausula_in_sessoes UNION SELECT sessao FROM "
                    "qorda.qorda_session_sessoes ORDER BY 1");
    }

private:
    std::unique_ptr<PGconn, decltype(&PQfinish)> connection_;
};

// One demo database on the test server, made by the host itself, and a folder for the files.
class ServerFaults : public ::testing::Test {
protected:
    void SetUp() override {
        QORDA_NEED_POSTGRES(uri);
        if (scratch_ != nullptr)
            return;
        auto scratch = std::make_unique<peers::ScratchDatabase>(*uri);
        const HostRun created =
            Finish(Start({"init-db", "--db", QString::fromStdString(scratch->Uri())}));
        ASSERT_EQ(created.exitCode, 0) << created.err;
        scratch_ = std::move(scratch);
        folder_ = std::make_unique<QTemporaryDir>();
    }
    static void TearDownTestSuite() {
        scratch_.reset();
        folder_.reset();
    }

    // A dump left by an earlier run and the path of a PDF no run has written yet.
    static QString OldDump() {
        const QString path = folder_->filePath("old.json");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(kOldDump);
        return path;
    }
    static QString NewPdf() {
        const QString path = folder_->filePath("new.pdf");
        QFile::remove(path);
        return path;
    }
    static QStringList Mirror(const std::string& uri, const QString& invoices, int language) {
        return {"mirror",     "morvelo", "--db",       QString::fromStdString(uri),
                "--invoices", invoices,  "--dump",     OldDump(),
                "--pdf",      NewPdf(),  "--language", QString::number(language)};
    }
    // The run failed as a user must see it: exit 1, the fault's text in the session's language
    // first, no URI, no password, and no output file touched.
    static void ExpectFailedCleanly(const HostRun& run, const std::string& text,
                                    const std::string& command = "mirror") {
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_TRUE(Contains(run.err, "qorda-host " + command + ": " + text)) << run.err;
        EXPECT_FALSE(Contains(run.err, "postgresql://")) << run.err;
        EXPECT_FALSE(Contains(run.err, kPassword)) << run.err;
        QFile dump(folder_->filePath("old.json"));
        ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
        EXPECT_EQ(dump.readAll(), QByteArray(kOldDump));
        EXPECT_FALSE(QFile::exists(folder_->filePath("new.pdf")));
        EXPECT_EQ(QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden).size(), 1)
            << "a file was left beside the outputs";
    }

    // Waits until the run's session waits for a lock in a statement like `query`, then has the
    // server terminate that session.
    void TerminateWhenWaiting(const Admin& admin, testsupport::RunningChild& run,
                              const std::string& query) {
        std::optional<std::string> backend;
        QElapsedTimer waited;
        waited.start();
        while (!backend && run.running() && waited.elapsed() < 180000) {
            const auto found = admin.Rows(
                "SELECT pid FROM pg_stat_activity WHERE datname = '" + scratch_->Name() +
                "' AND application_name = 'qorda' AND wait_event_type = 'Lock' AND query ILIKE '" +
                query + "'");
            if (!found.empty())
                backend = found.front();
            else
                QThread::msleep(50);
        }
        ASSERT_TRUE(backend) << "the run never waited for " << query << ": " << run.err();
        EXPECT_EQ(admin.Rows("SELECT pg_terminate_backend(" + *backend + ")").front(), "t");
    }

    static inline std::unique_ptr<peers::ScratchDatabase> scratch_;
    static inline std::unique_ptr<QTemporaryDir> folder_;
};

TEST_F(ServerFaults, AServerThatIsDownOrRefusesTheLoginFailsTheRunInTheSessionLanguage) {
    const QTemporaryDir noServer; // a socket folder where no server listens
    const std::string down =
        "postgresql:///qorda?host=" + noServer.path().toStdString() + "&user=postgres";
    const std::string uri = scratch_->Uri();
    const std::string role = "qorda_sem_login_" + scratch_->Name();
    const Admin admin(uri);
    admin.Run("CREATE ROLE " + role + " NOLOGIN");
    // A database closed to new connections (maintenance): not a login problem.
    const auto server = peers::PostgresUri();
    const peers::ScratchDatabase closed(*server);
    admin.Run("ALTER DATABASE " + closed.Name() + " ALLOW_CONNECTIONS false");
    const struct {
        const char* what;
        std::string uri;
        int language;
        std::string text;
    } cases[] = {
        {"down, Portuguese", down, 1,
         "Não foi possível conectar ao servidor do banco de dados: ele não está em execução"},
        {"down, English", down, 3, "Cannot reach the database server: it is not running"},
        {"unknown role, Spanish", Replaced(uri, "user=postgres", "user=qorda_ninguem"), 2,
         "El servidor de la base de datos rechazó el acceso"},
        {"role without login, Portuguese", Replaced(uri, "user=postgres", "user=" + role), 1,
         "O servidor do banco de dados recusou o acesso"},
        {"unknown database, English", peers::WithDatabase(uri, "qorda_nao_existe"), 3,
         "The database server refused the login"},
        {"database not accepting connections, Spanish", closed.Uri(), 2,
         "El servidor de la base de datos no está aceptando conexiones"},
    };
    const std::vector<std::string> before = admin.Contents();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectFailedCleanly(Finish(Start(Mirror(c.uri, "1", c.language))), c.text);
    }
    // The price report binds the same session: its faults come in the same words.
    const HostRun report = Finish(Start({"report", "ven119", "--db", QString::fromStdString(down),
                                         "--tables", "1", "--pdf", NewPdf(), "--language", "2"}));
    EXPECT_EQ(report.exitCode, 1);
    EXPECT_TRUE(Contains(report.err, "qorda-host report: No se pudo conectar al servidor"))
        << report.err;
    EXPECT_FALSE(QFile::exists(folder_->filePath("new.pdf")));
    admin.Run("DROP ROLE " + role);
    EXPECT_EQ(admin.Contents(), before);
}

TEST_F(ServerFaults, ABackendTerminatedMidRunFailsTheRunAndLeavesNoOutput) {
    const Admin admin(scratch_->Uri());
    QStringList invoices;
    for (const std::string& row :
         admin.Rows("SELECT sequencial_nota_saida FROM qorda_ven.nota_saida WHERE "
                    "codigo_empresa = 1 AND cancelada = 0 ORDER BY nota_saida"))
        invoices << QString::fromStdString(row);
    ASSERT_GE(invoices.size(), 20);
    const std::vector<std::string> before = admin.Contents();

    // The run's session stops at the items of its first invoice, held by this lock, until the
    // test has found it and had the server terminate it: no race with the run's speed.
    const Admin holder(scratch_->Uri());
    holder.Run("BEGIN");
    holder.Run("LOCK TABLE qorda_ven.item_saida_produto IN ACCESS EXCLUSIVE MODE");
    auto run = Start(Mirror(scratch_->Uri(), invoices.join(','), 2));
    ASSERT_NO_FATAL_FAILURE(TerminateWhenWaiting(admin, run, "%ORDEM_ITEM%"));
    holder.Run("ROLLBACK");

    ExpectFailedCleanly(Finish(run),
                        "La conexión con el servidor de la base de datos se interrumpió");
    EXPECT_EQ(admin.Contents(), before);
    // What the terminated session kept for itself is gone once another session writes its own,
    // as a temporary table's rows go with their session.
    const std::vector<std::string> left = admin.SessionsWithRows();
    ASSERT_EQ(left.size(), 1u) << "the terminated session wrote its selection";
    const HostRun again = Finish(Start(Mirror(scratch_->Uri(), invoices.join(','), 2)));
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_TRUE(QFile::exists(folder_->filePath("new.pdf")));
    const std::vector<std::string> after = admin.SessionsWithRows();
    EXPECT_EQ(std::count(after.begin(), after.end(), left.front()), 0);
}

TEST_F(ServerFaults, AReportWhoseBackendIsTerminatedFailsAndWritesNothing) {
    const Admin admin(scratch_->Uri());
    const std::vector<std::string> tables = admin.Rows(
        "SELECT numero_tabela FROM qorda_ven.tabela_preco WHERE codigo_empresa = 1 AND situacao "
        "= 'F' AND cancelado = 0 ORDER BY numero_tabela LIMIT 2");
    ASSERT_EQ(tables.size(), 2u);
    const std::vector<std::string> before = admin.Contents();

    // The report's statement stops at the prices, held by this lock, until the test has had
    // the server terminate its session.
    const Admin holder(scratch_->Uri());
    holder.Run("BEGIN");
    holder.Run("LOCK TABLE qorda_ven.item_preco IN ACCESS EXCLUSIVE MODE");
    auto run = Start({"report", "ven119", "--db", QString::fromStdString(scratch_->Uri()),
                      "--tables", QString::fromStdString(tables[0] + "," + tables[1]), "--pdf",
                      NewPdf(), "--dump", OldDump(), "--language", "2"});
    // The server keeps the first kilobyte of a statement's text: the report's is longer, and
    // its prices come after that.
    ASSERT_NO_FATAL_FAILURE(TerminateWhenWaiting(admin, run, "%TMP.FORMA_ESTOQUE_COMERCIAL%"));
    holder.Run("ROLLBACK");

    ExpectFailedCleanly(Finish(run),
                        "La conexión con el servidor de la base de datos se interrumpió", "report");
    EXPECT_EQ(admin.Contents(), before);
}

} // namespace
