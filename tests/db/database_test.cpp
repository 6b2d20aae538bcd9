// TDatabase: the registry by name, foreign handles, own connections from the parameter list.

#include "testobjects.h"

#include "db/dberror.h"
#include "db/pgconnection.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <memory>
#include <sstream>
#include <string_view>
#include <unistd.h>

namespace dbtest {
namespace {

namespace fs = std::filesystem;

// A directory for one test's files, named after the process id so that parallel test processes do
// not meet. Tests in one process use the same path, so only one object may exist at a time.
// Declare it before the connections that use its files: locals are destroyed in reverse order, so
// the files are closed before the directory goes.
class TempDir {
public:
    TempDir() : path_(fs::temp_directory_path() / ("qorda_db_" + std::to_string(getpid()))) {
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    std::string File(const char* name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

TEST(Databases, RegistryFindsANameWithoutRegardToCase) {
    // The name must be free at first, appear with the object and vanish with it. Comparing against
    // &database shows that the registry returns the object itself.
    EXPECT_EQ(db::Session::FindDatabase("Base_Teste"), nullptr);
    {
        db::TDatabase database("Base_Teste");
        EXPECT_EQ(db::Session::FindDatabase("base_teste"), &database);
        EXPECT_EQ(db::Session::FindDatabase("BASE_TESTE"), &database);
    }
    EXPECT_EQ(db::Session::FindDatabase("Base_Teste"), nullptr);
}

TEST(Databases, AForeignHandleIsReleasedNotClosed) {
    // Declared before the TDatabase that borrows it, so the handle is still open when the database
    // is destroyed.
    auto connection = db::OpenConnection(":memory:");
    sqlite3_exec(connection.get(), "CREATE TABLE T (A); INSERT INTO T VALUES (1)", nullptr, nullptr,
                 nullptr);
    db::TDatabase database("Base_Externa");
    database.SetHandle(connection.get());
    EXPECT_TRUE(database.Connected());
    EXPECT_FALSE(database.OwnsHandle());
    // The query finds its database by name in another case. While it is open it counts as one of
    // the database's data sets, which is how Close can reach it.
    db::TQuery q("base_externa");
    q.SQL().SetText("SELECT A FROM T");
    q.Open();
    EXPECT_EQ(database.DataSetCount(), 1);
    database.Close();
    EXPECT_FALSE(q.Active()); // closed with its database
    EXPECT_FALSE(database.Connected());
    // The handle still works.
    EXPECT_EQ(sqlite3_exec(connection.get(), "INSERT INTO T VALUES (2)", nullptr, nullptr, nullptr),
              SQLITE_OK);
}

TEST(Databases, OpensItsOwnConnectionFromParamsAndRunsAfterConnect) {
    TempDir dir;
    const auto path = dir.File("base.db");
    {
        // The second argument allows the file to be created. The inner scope closes this
        // connection before the database opens its own.
        auto created = db::OpenConnection(path, true);
        sqlite3_exec(created.get(), "CREATE TABLE \"QORDA.CONFIG_QORDA\" (TABELA_PAUTA)", nullptr,
                     nullptr, nullptr);
    }
    db::TDatabase database("Base_Propria");
    database.SetParam("SERVER NAME", path);
    database.SetParam("USER NAME", "operador");
    std::vector<std::string> events;
    // The handler runs a query on the very database that is being opened. The database must
    // therefore already count as connected, or the query would try to connect again; the single
    // entry in events shows that it did not.
    database.AfterConnect = [&](db::TDatabase& d) {
        db::TQuery q("Base_Propria");
        q.SQL().SetText("INSERT INTO QORDA.CONFIG_QORDA VALUES (9)");
        q.ExecSQL();
        events.push_back(d.DatabaseName());
    };
    db::TQuery q("Base_Propria");
    q.SQL().SetText("SELECT TABELA_PAUTA, USER FROM QORDA.CONFIG_QORDA");
    q.Open(); // connects on demand
    EXPECT_EQ(events, std::vector<std::string>{"Base_Propria"});
    EXPECT_TRUE(database.OwnsHandle());
    // The 9 was written by the handler, so AfterConnect had finished before the query that caused
    // the connection read the table.
    EXPECT_EQ(q.Fields(0).AsInteger(), 9);
    // USER answers with the USER NAME parameter in upper case, as Oracle reports user names.
    EXPECT_EQ(q.Fields(1).AsString(), "OPERADOR");
    // The parameters describe the open connection, so they cannot be changed until Close.
    EXPECT_THROW(database.SetParam("SERVER NAME", "/outro"), db::EDatabaseError);
    database.Close();
    EXPECT_FALSE(q.Active());
    database.SetParam("SERVER NAME", path); // allowed again
}

TEST(Databases, AFailingAfterConnectLeavesTheDatabaseClosed) {
    TempDir dir;
    const auto path = dir.File("falha.db");
    // Creates the file only; the returned connection is dropped at once and so closed.
    db::OpenConnection(path, true);
    db::TDatabase database("Base_Falha");
    database.SetParam("SERVER NAME", path);
    database.AfterConnect = [](db::TDatabase&) { throw db::EDatabaseError("recusado", ""); };
    // The handler's exception reaches the caller of Open, and the connection already made must be
    // given up. Otherwise later queries would run on a database whose setup had not finished.
    EXPECT_THROW(database.Open(), db::EDatabaseError);
    EXPECT_FALSE(database.Connected());
}

TEST(Databases, MissingOrCorruptFilesNameThePath) {
    TempDir dir;
    const auto missing = dir.File("nao_existe.db");
    const auto corrupt = dir.File("corrompido.db");
    // Text of this kind is not a SQLite file. sqlite3_open alone does not notice, because SQLite
    // first reads a file when it is needed, so OpenConnection has to touch the content to report
    // the path here.
    std::ofstream(corrupt) << std::string(4096, 'x');
    for (const auto& path : {missing, corrupt}) {
        try {
            db::OpenConnection(path);
            ADD_FAILURE() << "no error for " << path;
        } catch (const db::EDatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
    EXPECT_FALSE(fs::exists(missing)); // not created by the attempt
}

TEST(Databases, AQueryOnAnUnknownDatabaseRaises) {
    // Naming an unknown database is accepted at this point; the name is resolved, and the error
    // raised, when the query opens.
    db::TQuery q("Nenhuma_Base");
    q.SQL().SetText("SELECT 1 FROM DUAL");
    EXPECT_THROW(q.Open(), db::EDatabaseError);
}

TEST(Databases, ObjectsRegisteredAfterBindingAreInstalledOnUse) {
    auto connection = db::OpenConnection(":memory:");
    db::TDatabase database("Base_Tardia");
    database.SetHandle(connection.get());
    // The function is added after SetHandle has bound the connection, so it can only be found if
    // the next use installs what is new. The 0 is its argument count, which lets the query name it
    // without parentheses.
    db::AddPackageFunction("QORDA.PKG_TARDIO.VALOR", 0,
                           [](db::Connection&, db::Args) { return rtl::Variant(77); });
    db::TQuery q("Base_Tardia");
    q.SQL().SetText("SELECT QORDA.PKG_TARDIO.VALOR FROM DUAL");
    q.Open();
    EXPECT_EQ(q.Fields(0).AsInteger(), 77);
}

// --- workstations sharing one file ------------------------------------------------------------

// A file with the two tables a session keeps for itself, as the schema makes them.
void MakeSharedFile(const std::string& path) {
    // Fills the file through a connection that closes on return. VERSAO_CLIENTE stands for the
    // rows that belong to the file and must survive whatever the sessions do. A failed ASSERT_EQ
    // leaves only this function, and the calling test goes on.
    auto file = db::OpenConnection(path, true);
    ASSERT_EQ(sqlite3_exec(file.get(),
                           "CREATE TABLE \"QORDA.CLAUSULA_IN\" (CHAVE INTEGER NOT NULL, NUMERO "
                           "NUMBER NOT NULL);"
                           "CREATE INDEX \"QORDA.IX_CLAUSULA_IN_CHAVE\" ON \"QORDA.CLAUSULA_IN\" "
                           "(CHAVE, NUMERO);"
                           "CREATE TABLE \"QORDA.QORDA_SESSION\" (NAME VARCHAR2(60) NOT NULL, "
                           "C_VALUE VARCHAR2(255), N_VALUE NUMBER);"
                           "INSERT INTO \"QORDA.QORDA_SESSION\" VALUES ('VERSAO_CLIENTE', '1', 1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
}

std::string Scalar(sqlite3* connection, const std::string& sql) {
    std::string value = "<none>";
    sqlite3_exec(
        connection, sql.c_str(),
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) = values[0] ? values[0] : "<null>";
            return 0;
        },
        &value, nullptr);
    return value;
}

// Two workstations on one file write their selections and hand-over rows under the same names
// and the same key; each reads back its own only, and nothing of either stays in the file.
TEST(SharedFile, EachConnectionSeesItsOwnSelectionAndHandOverRows) {
    const TempDir dir;
    const std::string path = dir.File("shared.db");
    MakeSharedFile(path);
    db::TDatabase first("Estacao_1");
    db::TDatabase second("Estacao_2");
    // Both databases stay open on the file together, so the statements below really alternate
    // between two live connections.
    for (db::TDatabase* desk : {&first, &second}) {
        desk->SetParam("SERVER NAME", path);
        desk->Open();
    }
    // The two helpers choose the workstation by database name and go through TQuery, so they take
    // Oracle text as the application's queries do.
    const auto exec = [](const char* database, const std::string& sql) {
        db::TQuery query(database);
        query.SQL().Add(sql);
        query.ExecSQL();
    };
    const auto column = [](const char* database, const std::string& sql) {
        db::TQuery query(database);
        query.SQL().Add(sql);
        query.Open();
        std::string values;
        for (; !query.Eof(); query.Next())
            values += query.Fields(0).AsString() + ";";
        return values;
    };
    // Both write key 1, with 11 and 22. If they shared the table, each would read back two
    // numbers.
    exec("Estacao_1", "INSERT INTO QORDA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 11)");
    exec("Estacao_2", "INSERT INTO QORDA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 22)");
    exec("Estacao_1", "INSERT INTO QORDA.QORDA_SESSION (NAME, C_VALUE, N_VALUE) VALUES "
                      "('*BDE*LANGUAGE', '1', 1)");
    exec("Estacao_2", "INSERT INTO QORDA.QORDA_SESSION (NAME, C_VALUE, N_VALUE) VALUES "
                      "('*BDE*LANGUAGE', '3', 1)");
    EXPECT_EQ(column("Estacao_1", "SELECT NUMERO FROM QORDA.CLAUSULA_IN WHERE CHAVE = 1"), "11;");
    EXPECT_EQ(column("Estacao_2", "SELECT NUMERO FROM QORDA.CLAUSULA_IN WHERE CHAVE = 1"), "22;");
    EXPECT_EQ(column("Estacao_1", "select c_value from qorda.qorda_session where name like "
                                  "'*BDE*%' order by n_value"),
              "1;");
    EXPECT_EQ(column("Estacao_2", "select c_value from qorda.qorda_session where name like "
                                  "'*BDE*%' order by n_value"),
              "3;");
    // The second workstation clears its hand-over rows and the first must still have its own. The
    // count is 1 and not 2 because the file's VERSAO_CLIENTE row does not show in the session's
    // table.
    exec("Estacao_2", "delete qorda.qorda_session where name like '*BDE*%'");
    EXPECT_EQ(column("Estacao_1", "select count(*) from qorda.qorda_session"), "1;");

    first.Close();
    second.Close();
    // Looks at the file after both sessions have ended. The main. prefix names the file's own
    // table, because SQLite prefers a temporary table of the same name when no prefix is given.
    const auto plain = db::OpenConnection(path);
    EXPECT_EQ(Scalar(plain.get(), "SELECT count(*) FROM main.\"QORDA.CLAUSULA_IN\""), "0");
    EXPECT_EQ(Scalar(plain.get(), "SELECT group_concat(NAME) FROM main.\"QORDA.QORDA_SESSION\""),
              "VERSAO_CLIENTE");
}

// A host that writes its rows on a plain connection before it binds (DBSync installs the dialect
// then) still hands them over: the connection that binds takes the file's stray hand-over rows
// and selection into its own tables, and the file's other rows stay where they are.
TEST(SharedFile, RowsAPlainHostWroteBeforeBindingAreTakenOver) {
    const TempDir dir;
    const std::string path = dir.File("shared.db");
    MakeSharedFile(path);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    // Takes over the raw handle so that it is closed when the test ends, before the directory is
    // removed.
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> host(raw, sqlite3_close);
    // No dialect is installed yet, so these rows go into the file's own tables.
    ASSERT_EQ(sqlite3_exec(raw,
                           "INSERT INTO \"QORDA.QORDA_SESSION\" VALUES ('*BDE*LANGUAGE', '2', 2);"
                           "INSERT INTO \"QORDA.CLAUSULA_IN\" VALUES (1, 7)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The takeover happens in this call: the rows are moved and not copied, as the pairs of checks
    // below show.
    db::InstallDialect(raw);
    // The name without a prefix finds the connection's own table, while the same name under main.
    // finds the file's. The row is present in the first and gone from the second.
    EXPECT_EQ(Scalar(raw, "SELECT C_VALUE FROM \"QORDA.QORDA_SESSION\""), "2");
    EXPECT_EQ(Scalar(raw, "SELECT NUMERO FROM \"QORDA.CLAUSULA_IN\""), "7");
    EXPECT_EQ(Scalar(raw, "SELECT group_concat(NAME) FROM main.\"QORDA.QORDA_SESSION\""),
              "VERSAO_CLIENTE");
    EXPECT_EQ(Scalar(raw, "SELECT count(*) FROM main.\"QORDA.CLAUSULA_IN\""), "0");
    // Statements still held in the cache would make sqlite3_close refuse to close the handle, so
    // they are released before host goes out of scope.
    db::ReleaseCachedStatements(raw);
}

// A writer waits for another workstation's transaction to end instead of failing at once with
// "database is locked", on the library's connections and on a host's handle alike.
TEST(SharedFile, AWriterWaitsForAnotherWorkstationsTransaction) {
    const TempDir dir;
    const std::string path = dir.File("shared.db");
    MakeSharedFile(path);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> host(raw, sqlite3_close);
    // This handle was opened by the host and not by OpenConnection, so any waiting it does has to
    // come from installing the dialect.
    db::InstallDialect(raw);
    const auto other = db::OpenConnection(path);
    // BEGIN IMMEDIATE takes the write lock at once instead of at the first write. Table T exists
    // for the others only after the commit, so the writer's INSERT can work only if it really
    // waited.
    ASSERT_EQ(
        sqlite3_exec(other.get(), "BEGIN IMMEDIATE; CREATE TABLE T (A)", nullptr, nullptr, nullptr),
        SQLITE_OK);
    // The writer needs its own thread, because the call blocks until this thread commits.
    auto writer = std::async(std::launch::async, [raw] {
        return sqlite3_exec(raw, "BEGIN IMMEDIATE; INSERT INTO T VALUES (1); COMMIT", nullptr,
                            nullptr, nullptr);
    });
    // A timeout is the wanted result: after 300 ms the writer is still waiting. A writer that
    // failed at once would already be ready.
    EXPECT_EQ(writer.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout)
        << "the writer did not wait";
    sqlite3_exec(other.get(), "COMMIT", nullptr, nullptr, nullptr);
    // get() also waits for the thread to finish, so raw is no longer in use there when it is
    // cleaned up below.
    EXPECT_EQ(writer.get(), SQLITE_OK) << sqlite3_errmsg(raw);
    db::ReleaseCachedStatements(raw);
}

// --- time limits and notices of a server connection --------------------------------------------

std::string Show(PGconn* connection, const char* setting) {
    // Asks the server for the value in force in this session. PQgetvalue points into the result,
    // so the text is copied into the returned string before the result is freed.
    const peers::ResultPtr result =
        peers::RunOnServer(connection, std::string("SHOW ") + setting, PGRES_TUPLES_OK);
    return PQgetvalue(result.get(), 0, 0);
}

std::string Option(PGconn* connection, std::string_view keyword) {
    std::string value;
    // Reads the options libpq holds for this connection. The array ends at an entry with a null
    // keyword and must be freed as a whole, so the value is copied first. An unset option gives
    // empty text.
    PQconninfoOption* options = PQconninfo(connection);
    for (const PQconninfoOption* o = options; o != nullptr && o->keyword != nullptr; ++o)
        if (keyword == o->keyword && o->val != nullptr)
            value = o->val;
    PQconninfoFree(options);
    return value;
}

// The process's limits reach every server connection; a URI's own settings win over them.
TEST(ServerLimits, TheLimitsInForceAndTheUrisOwnSettings) {
    QORDA_NEED_POSTGRES(uri);
    // The limits apply to the whole process, so the values found here are put back at the end for
    // the tests that follow.
    const db::ServerLimits before = db::CurrentServerLimits();
    EXPECT_EQ(before.connectTimeout, 10);
    EXPECT_EQ(before.keepalivesIdle, 60);
    EXPECT_EQ(before.statementTimeout, 0);
    {
        const auto connection = db::OpenServerConnection(*uri);
        // The connection and keepalive settings are kept by the client, so they are read with
        // Option; the statement limit lives in the server session and is read with Show.
        EXPECT_EQ(Option(connection.get(), "connect_timeout"), "10");
        EXPECT_EQ(Option(connection.get(), "keepalives"), "1");
        EXPECT_EQ(Show(connection.get(), "statement_timeout"), "0");
    }
    // Limits take effect when a connection is opened, so a new one is opened after the change. An
    // idle time of 0 switches keepalives off altogether, and the statement limit is in seconds, as
    // the 1s below shows.
    db::SetServerLimits({.connectTimeout = 4, .keepalivesIdle = 0, .statementTimeout = 1});
    {
        const auto connection = db::OpenServerConnection(*uri);
        EXPECT_EQ(Option(connection.get(), "connect_timeout"), "4");
        EXPECT_EQ(Option(connection.get(), "keepalives"), "0");
        EXPECT_EQ(Show(connection.get(), "statement_timeout"), "1s");
        // The server ends a statement that outlives the limit; the session goes on.
        const peers::ResultPtr slow(PQexec(connection.get(), "SELECT pg_sleep(5)"), PQclear);
        EXPECT_EQ(PQresultStatus(slow.get()), PGRES_FATAL_ERROR);
        // This is the SQLSTATE PostgreSQL gives a cancelled statement, which tells the time limit
        // apart from a lost connection or any other fatal error.
        EXPECT_STREQ(PQresultErrorField(slow.get(), PG_DIAG_SQLSTATE), "57014");
        EXPECT_EQ(Show(connection.get(), "statement_timeout"), "1s");
    }
    {
        // The escapes decode to "-c statement_timeout=2s". The text is added with an ampersand, so
        // the URI from the environment must already have a query part. The results must be 3 and
        // 2s, not the process's 4 and 1s.
        const std::string own = *uri + "&connect_timeout=3&options=-c%20statement_timeout%3D2s";
        const auto connection = db::OpenServerConnection(own);
        EXPECT_EQ(Option(connection.get(), "connect_timeout"), "3");
        EXPECT_EQ(Show(connection.get(), "statement_timeout"), "2s");
    }
    db::SetServerLimits(before);
}

// The server's warnings reach standard error as the library says things: a translated line and
// the server's own text below it. Its notices ("already exists, skipping") are not shown.
TEST(ServerLimits, WarningsAreTranslatedAndNoticesKeptQuiet) {
    QORDA_NEED_POSTGRES(uri);
    const auto connection = db::OpenServerConnection(*uri);
    std::ostringstream captured;
    // The old buffer has to be put back before captured is destroyed; otherwise later output would
    // go to a buffer that no longer exists.
    std::streambuf* const old = std::cerr.rdbuf(captured.rdbuf());
    // Language 3 yields the English heading expected below; 1 is set again once the messages have
    // been raised.
    db::SetServerMessageLanguage(3);
    // The block raises a notice and a warning in one statement, so a single capture shows both how
    // the warning is written and that the notice is dropped.
    peers::RunOnServer(connection.get(),
                       "DO $$ BEGIN RAISE NOTICE 'ja existe, ignorado'; RAISE WARNING "
                       "'estoque negativo'; END $$",
                       PGRES_COMMAND_OK);
    db::SetServerMessageLanguage(1);
    std::cerr.rdbuf(old);
    // Compares the entire output, so a stray notice or an extra line would fail the test too.
    EXPECT_EQ(captured.str(), "Warning from the database server:\nWARNING:  estoque negativo\n");
}

} // namespace
} // namespace dbtest
