// qorda-host demo on the embedded database and on a server holding the same demo: the same
// files, byte for byte, but for what truly differs between two runs (a PDF's time stamps) and
// the summary line naming the database the run read.

#include "childprocess.h"
#include "scopedenv.h"
#include "scratchserver.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The clock both runs read, and the login both print as their user.
constexpr const char* kClock = "2026-02-10 09:15:00";
constexpr const char* kLogin = "qorda_demo";

testsupport::ChildResult Host(const std::vector<std::string>& arguments) {
    return testsupport::RunProgram(QORDA_HOST_EXE, arguments);
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A PDF's creation and change times are the moment it was written.
std::string WithoutTimeStamps(std::string pdf) {
    for (const std::string key : {"/CreationDate", "/ModDate"}) {
        for (auto at = pdf.find(key); at != std::string::npos; at = pdf.find(key, at + 1)) {
            const auto open = pdf.find('(', at);
            const auto close = pdf.find(')', open);
            if (open == std::string::npos || close == std::string::npos)
                break;
            pdf.replace(open + 1, close - open - 1, "*");
        }
    }
    return pdf;
}

// The summary's first line names the database the run read.
std::string WithoutDatabaseLine(const std::string& summary) {
    std::istringstream lines(summary);
    std::string line;
    std::string kept;
    while (std::getline(lines, line))
        if (line.rfind("Banco de dados: ", 0) != 0)
            kept += line + "\n";
    return kept;
}

std::set<std::string> FilesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

using testsupport::ScopedEnv;

void CreateLogin(const std::string& uri) {
    const std::unique_ptr<PGconn, void (*)(PGconn*)> admin(PQconnectdb(uri.c_str()), PQfinish);
    const std::string sql = std::string("DO $$ BEGIN CREATE ROLE ") + kLogin +
                            " LOGIN SUPERUSER; EXCEPTION WHEN duplicate_object OR "
                            "unique_violation THEN NULL; END $$";
    const std::unique_ptr<PGresult, void (*)(PGresult*)> result(PQexec(admin.get(), sql.c_str()),
                                                                PQclear);
    ASSERT_EQ(PQresultStatus(result.get()), PGRES_COMMAND_OK) << PQresultErrorMessage(result.get());
}

TEST(DemoOnBothEngines, WritesTheSameFiles) {
    QORDA_NEED_POSTGRES(uri);
    const fs::path folder =
        fs::temp_directory_path() / ("qorda-demo-engines-" + std::to_string(getpid()));
    fs::create_directories(folder);
    bool keep = false; // the outputs of a failing comparison stay for a look
    const std::shared_ptr<void> cleanup(nullptr, [&](void*) {
        std::error_code ignored;
        if (!keep)
            fs::remove_all(folder, ignored);
    });
    peers::ScratchDatabase scratch(*uri);
    CreateLogin(scratch.Uri());
    const ScopedEnv clock("QORDA_CLOCK", kClock);
    const ScopedEnv user("USER", kLogin);

    const std::string file = (folder / "demo.db").string();
    const std::string server = peers::AsUser(scratch.Uri(), kLogin);
    const struct {
        std::string database;
        fs::path out;
    } runs[] = {{file, folder / "embedded"}, {server, folder / "server"}};
    for (const auto& run : runs) {
        const auto created = Host({"init-db", "--db", run.database});
        ASSERT_EQ(created.exitCode, 0) << created.out << created.err;
        const auto demo = Host({"demo", "--db", run.database, "--out", run.out.string()});
        ASSERT_EQ(demo.exitCode, 0) << demo.out << demo.err;
    }

    const auto names = FilesIn(runs[0].out);
    EXPECT_EQ(FilesIn(runs[1].out), names);
    EXPECT_TRUE(names.contains("ven119.pdf"));
    EXPECT_TRUE(names.contains("espelho_polvaris.json"));
    for (const auto& name : names) {
        std::string embedded = ReadFile(runs[0].out / name);
        std::string onServer = ReadFile(runs[1].out / name);
        if (name.ends_with(".pdf")) {
            embedded = WithoutTimeStamps(embedded);
            onServer = WithoutTimeStamps(onServer);
        } else if (name == "resumo.txt") {
            embedded = WithoutDatabaseLine(embedded);
            onServer = WithoutDatabaseLine(onServer);
        }
        EXPECT_FALSE(embedded.empty()) << name;
        // Compared as a flag, not as text: a PDF is too long to show.
        const bool same = embedded == onServer;
        EXPECT_TRUE(same) << name << " differs; both runs are kept in " << folder;
        keep = keep || !same;
    }
}

} // namespace
