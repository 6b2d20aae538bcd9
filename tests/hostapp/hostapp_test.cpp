// qorda-host run as a process: exit codes, messages and the output of its commands.

#include "childprocess.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace {

// Runs the qorda-host executable as a child process and judges it by exit code, printed text and
// the files it leaves. Host makes one process per call; Sql adds the shared database to such a
// call, while FileRows reads the same file directly through SQLite, so what a session reports can
// be held against what is stored. The HostCommands tests share one database made before the first
// of them, and their exact row counts rely on the others leaving its rows as they were. The
// HostUsage tests do without that database and cover wrong arguments, unusable files and the help
// text.
struct HostRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Each call is a new process, so session state set in one call cannot be seen by the next;
// statements that depend on each other must go into the same call.
HostRun Host(const QStringList& args) {
    std::vector<std::string> arguments;
    for (const QString& a : args) {
        arguments.push_back(a.toStdString());
    }
    const testsupport::ChildResult child = testsupport::RunProgram(QORDA_HOST_EXE, arguments);
    return HostRun{child.exitCode, child.out, child.err};
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// One demo database for the whole suite, made by the command under test.
class HostCommands : public ::testing::Test {
protected:
    // Runs once, before any fixture object exists, which is why the folder and path are static.
    static void SetUpTestSuite() {
        folder_ = std::make_unique<QTemporaryDir>();
        path_ = folder_->filePath("demo.db");
        const HostRun run = Host({"init-db", "--db", path_});
        ASSERT_EQ(run.exitCode, 0) << run.err;
    }
    // Deletes the temporary folder with the database and whatever the tests wrote beside it, so
    // path_ is of no use afterwards.
    static void TearDownTestSuite() { folder_.reset(); }
    // Everything in rest follows the database option: first any --param pairs, then the
    // statements, which run in the order given.
    static HostRun Sql(const QStringList& rest) {
        return Host(QStringList{"sql", "--db", path_} + rest);
    }
    // The rows of a statement run on the file by a plain client (no dialect, no session of its
    // own), one line each, columns joined by '|'.
    static std::string FileRows(const std::string& sql) {
        sqlite3* raw = nullptr;
        // Without SQLITE_OPEN_CREATE a wrong path is not turned into a new, empty database.
        sqlite3_open_v2(path_.toStdString().c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> file(raw, sqlite3_close);
        std::string rows;
        // Called by sqlite3_exec once per result row. A NULL column arrives as a null pointer and
        // becomes empty text; returning 0 lets the query go on, anything else would abort it.
        const auto append = [](void* out, int columns, char** values, char**) {
            auto& text = *static_cast<std::string*>(out);
            for (int c = 0; c < columns; ++c)
                text += (c > 0 ? "|" : "") + std::string(values[c] ? values[c] : "");
            text += "\n";
            return 0;
        };
        char* error = nullptr;
        if (sqlite3_exec(file.get(), sql.c_str(), append, &rows, &error) != SQLITE_OK) {
            // Marks the test as failed without ending it, so the caller still gets the rows read
            // up to then. The message was allocated by SQLite and has to go back through
            // sqlite3_free.
            ADD_FAILURE() << sql << ": " << (error ? error : "");
            sqlite3_free(error);
        }
        return rows;
    }

    static std::unique_ptr<QTemporaryDir> folder_;
    static QString path_;
};

std::unique_ptr<QTemporaryDir> HostCommands::folder_;
QString HostCommands::path_;

TEST_F(HostCommands, InitDbRefusesToOverwriteWithoutForce) {
    // Size and modification time are taken before the refused run, to show afterwards that the
    // existing file was left alone.
    const qint64 size = QFileInfo(path_).size();
    const QDateTime modified = QFileInfo(path_).lastModified();
    const HostRun refused = Host({"init-db", "--db", path_});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(Contains(refused.err, path_.toStdString())) << refused.err;
    EXPECT_TRUE(Contains(refused.err, "--force")) << refused.err;
    EXPECT_EQ(QFileInfo(path_).size(), size);
    EXPECT_EQ(QFileInfo(path_).lastModified(), modified);

    const QString other = folder_->filePath("other.db");
    QFile file(other);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // With --force even a file that is no database gives way to a full demo database, which the
    // count of 5 companies confirms.
    file.write("not a database");
    file.close();
    const HostRun forced = Host({"init-db", "--db", other, "--force"});
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    const HostRun count = Host({"sql", "--db", other, "select count(*) N from qorda_fis.empresa"});
    EXPECT_EQ(count.out, "N\n5\n");
}

TEST_F(HostCommands, SessionCompanyInOneCall) {
    // Both statements share one process and therefore one session: the second reads back the
    // company that the first one set.
    const HostRun run =
        Sql({"--param", "empresa=3", "BEGIN QORDA.PKG_QORDA.SET_EMPRESA(:empresa); END;",
             "select QORDA.PKG_QORDA.Get_Empresa EMPRESA from dual"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(Contains(run.out, "EMPRESA\n3\n")) << run.out;
}

TEST_F(HostCommands, ServerDateIsTheLocalDateAndTime) {
    const HostRun run = Sql({"SELECT SYSDATE \"Data\" FROM DUAL"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string today = QDate::currentDate().toString("dd/MM/yyyy").toStdString();
    EXPECT_TRUE(Contains(run.out, "Data\n" + today + " ")) << run.out;
    // The 20 characters are the 19 of the date and time plus the closing line break.
    EXPECT_EQ(run.out.size(), std::string("Data\n").size() + 20) << run.out; // dd/mm/yyyy hh:nn:ss
}

TEST_F(HostCommands, DeletesExactlyTheHandOverRows) {
    const HostRun run = Sql({"insert into qorda.qorda_session (name, c_value, n_value) values "
                             "('*BDE*USER NAME', 'QORDA', 1), ('*BDE*LANGUAGE', '1', 2)",
                             "select count(*) N from qorda.qorda_session",
                             "delete qorda.qorda_session where name like '*BDE*%'",
                             "select name from qorda.qorda_session order by n_value"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // A session sees its own hand-over rows only, as on a server: the rows the demo keeps in
    // the file are not its own.
    EXPECT_EQ(run.out, "2 row(s) affected\nN\n2\n2 row(s) affected\nNAME\n");
    // Read past the session, the file still holds its four demo rows and neither of the two
    // inserted above.
    EXPECT_EQ(FileRows("SELECT NAME FROM \"QORDA.QORDA_SESSION\" ORDER BY N_VALUE"),
              "PRG#ULTIMA_TELA\nSESSAO*BDE*ANTERIOR\n*bde*LANGUAGE\nVERSAO_CLIENTE\n");
}

TEST_F(HostCommands, SessionBindsThePluginAndTheRowsAreConsumed) {
    const HostRun session = Host({"session", "--db", path_, "--language", "3", "--company", "2"});
    ASSERT_EQ(session.exitCode, 0) << session.err;
    EXPECT_TRUE(Contains(session.out, "language 3")) << session.out;
    // Nothing of the session is left in the file, and the demo's own rows that are not
    // hand-over rows stay.
    EXPECT_EQ(FileRows("SELECT count(*) FROM \"QORDA.QORDA_SESSION\" WHERE NAME LIKE "
                       "'*BDE*%'"),
              "1\n"); // "*bde*LANGUAGE": the marker is upper case
    EXPECT_EQ(FileRows("SELECT count(*) FROM \"QORDA.QORDA_SESSION\""), "4\n");
    EXPECT_EQ(FileRows("SELECT count(*) FROM \"QORDA.CLAUSULA_IN\""), "0\n");
}

TEST_F(HostCommands, ParametersBindAsNumbersOrText) {
    // Parameter names match whatever their case: codigo serves :codigo and :CODIGO, NOME serves
    // :nome. The second statement also shows that a parameter it does not use is accepted.
    const HostRun run =
        Sql({"--param", "codigo=2", "--param", "NOME=LAVRINA%",
             "select count(*) N from qorda_fis.empresa where codigo_empresa = :codigo "
             "and razao_social like :nome",
             "select :CODIGO / 4 Q from dual"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // 2 / 4 gives 0,5, so the division is not cut to an integer, and the result is printed with a
    // decimal comma.
    EXPECT_EQ(run.out, "N\n1\nQ\n0,5\n");
}

TEST_F(HostCommands, DatabaseErrorsStopWithTheEngineMessage) {
    const HostRun run = Sql({"select count(*) N from qorda.clausula_in",
                             "select * from qorda_ven.nao_existe", "select 1 X from dual"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "N\n0\n"); // statements before the failure ran, none after it
    EXPECT_TRUE(Contains(run.err, "no such table")) << run.err;

    const HostRun unbound = Sql({"select :falta X from dual"});
    EXPECT_EQ(unbound.exitCode, 1);
    // Either spelling will do, since the message may give the name in upper case.
    EXPECT_TRUE(Contains(unbound.err, "falta") || Contains(unbound.err, "FALTA")) << unbound.err;
}

TEST_F(HostCommands, DemoPrintsASummary) {
    const QString out = folder_->filePath("out");
    const HostRun run = Host({"demo", "--db", path_, "--out", out});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(Contains(run.out, "Empresas: 5\n")) << run.out;
    EXPECT_TRUE(Contains(run.out, "POLVARIS")) << run.out;
    EXPECT_TRUE(Contains(run.out, "Tabelas de preco: ")) << run.out;
    QFile summary(out + "/resumo.txt");
    ASSERT_TRUE(summary.open(QIODevice::ReadOnly));
    const std::string written = summary.readAll().toStdString();
    // An empty summary would match any output in the prefix comparison below.
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(run.out.substr(0, written.size()), written); // the summary, then what was printed
    // QFileInfo reports size 0 for a file that does not exist, so this checks presence as well as
    // content.
    for (const char* file : {"espelho_morvelo.prn", "espelho_morvelo.pdf", "espelho_morvelo.json"})
        EXPECT_GT(QFileInfo(out + "/" + file).size(), 0) << file;
}

// One command line with the exit code it must give and a piece of text its error output must
// contain. In the cases below 2 stands for a wrong command line and 1 for a database file that
// cannot be used.
struct BadUse {
    QStringList args;
    int exitCode;
    const char* message;
};

TEST(HostUsage, WrongUsageAndBadFiles) {
    QTemporaryDir folder;
    const QString missing = folder.filePath("missing.db");
    const QString corrupt = folder.filePath("corrupt.db");
    QFile file(corrupt);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A run of 'x' lacks the header of an SQLite file, so the file exists but cannot be read as a
    // database.
    file.write(QByteArray(4096, 'x'));
    file.close();
    // Some cases pair a missing database with a faulty command line and still expect 2: the
    // arguments are judged before the file.
    const BadUse cases[] = {
        {{}, 2, "Usage"},
        {{"frobnicate"}, 2, "unknown command"},
        {{"init-db"}, 2, "--db is required"},
        {{"init-db", "--db", folder.filePath("a.db"), "--scale", "0"}, 2, "--scale"},
        {{"init-db", "--db", folder.filePath("a.db"), "--fast"}, 2, "unknown option --fast"},
        {{"sql", "--db", missing}, 2, "no statement"},
        {{"sql", "--db", missing, "--param", "x", "select 1"}, 2, "NAME=VALUE"},
        {{"sql", "--db", missing, "select 1 X from dual"}, 1, "missing.db"},
        {{"sql", "--db", corrupt, "select 1 X from dual"}, 1, "corrupt.db"},
        {{"demo", "--db", missing}, 1, "missing.db"},
    };
    for (const BadUse& c : cases) {
        const HostRun run = Host(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(' ').toStdString() << "\n" << run.err;
        EXPECT_TRUE(Contains(run.err, c.message)) << c.args.join(' ').toStdString() << "\n"
                                                  << run.err;
    }
    // Checked after the loop, so it covers every case that named the missing file, demo included.
    EXPECT_FALSE(QFileInfo::exists(missing)) << "a missing database must not be created";
}

TEST(HostUsage, HelpListsTheCommands) {
    // Help that was asked for goes to standard output with exit code 0, unlike the usage text for
    // an empty command line, which comes on standard error with 2.
    const HostRun run = Host({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    for (const char* command : {"init-db", "sql", "demo"})
        EXPECT_TRUE(Contains(run.out, std::string("qorda-host ") + command)) << run.out;
}

} // namespace
