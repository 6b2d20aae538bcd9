// qorda-host mirror on the demo database, through the real plug-in: the dump, the ESC/P file,
// the selection left as the host wrote it, and the command's answers to bad requests.

#include "hostrun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using mirrortest::ReadFile;
using mirrortest::RunHost;

// The cases share one folder and one demo database, created once for the suite. Runs write their
// selection into that database, so a case must not assume that the file is untouched.
class MirrorHostTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process number in the name keeps test processes that run at the same time out of
        // each other's folder.
        folder_ = fs::temp_directory_path() / ("qorda-mirror-host-" + std::to_string(getpid()));
        fs::create_directories(folder_);
        database_ = (folder_ / "demo.db").string();
        std::string output;
        ASSERT_EQ(RunHost({"init-db", "--db", database_}, &output), 0) << output;
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        // The overload with an error code doesn't throw, so a file that can't be removed does not
        // turn the end of the suite into a failure.
        fs::remove_all(folder_, ignored);
    }

    // Internal numbers of the first Morvelo invoices, as the selection form would pass them.
    static std::string Invoices() {
        std::string output;
        // The exit code is not looked at. Output without numeric rows gives an empty list, so a
        // case that needs real invoices asserts that the list is not empty.
        RunHost({"sql", "--db", database_,
                 "select sequencial_nota_saida from qorda_ven.nota_saida where "
                 "codigo_empresa = 1 and cancelada = 0 order by nota_saida"},
                &output);
        std::istringstream lines(output);
        std::string line;
        std::string list;
        int count = 0;
        while (std::getline(lines, line) && count < 4) {
            // Keeps lines made of digits and blanks, which drops the column heading and any other
            // text the command prints around the rows.
            if (line.empty() || line.find_first_not_of("0123456789 \t") != std::string::npos)
                continue;
            const auto first = line.find_first_not_of(" \t");
            // Joins the trimmed numbers with commas in the form that --invoices takes: rows "  17
            // " and "21" become "17,21".
            list += (list.empty() ? "" : ",") +
                    line.substr(first, line.find_last_not_of(" \t") - first + 1);
            ++count;
        }
        return list;
    }

    // Static because SetUpTestSuite and TearDownTestSuite have no test object; inline lets both
    // members be defined inside the class.
    static inline fs::path folder_;
    static inline std::string database_;
};

TEST_F(MirrorHostTest, DumpHasTheInvoiceNumberOnEveryPage) {
    const std::string invoices = Invoices();
    ASSERT_FALSE(invoices.empty());
    const fs::path dump = folder_ / "morvelo.json";
    const fs::path escp = folder_ / "morvelo.prn";
    std::string output;
    ASSERT_EQ(RunHost({"mirror", "morvelo", "--db", database_, "--invoices", invoices, "--dump",
                       dump.string(), "--output", escp.string()},
                      &output),
              0)
        << output;

    const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(ReadFile(dump)));
    const QJsonArray pages = json.object().value("pages").toArray();
    // One page per invoice: a list of four numbers has three commas, so four pages. The formula
    // would give 1 for an empty list, which is why the list is checked first.
    const auto expectedPages = std::count(invoices.begin(), invoices.end(), ',') + 1;
    ASSERT_EQ(pages.size(), expectedPages);
    for (const QJsonValue& page : pages) {
        EXPECT_EQ(page.toObject().value("lines").toInt(), 72);
        EXPECT_EQ(page.toObject().value("columns").toInt(), 170);
        bool found = false;
        for (const QJsonValue& value : page.toObject().value("entries").toArray()) {
            const QJsonObject entry = value.toObject();
            if (entry.value("line").toInt() == 7 && entry.value("col").toInt() == 148) {
                found = true;
                EXPECT_EQ(entry.value("attrs").toInt(), 8);
                EXPECT_EQ(entry.value("text").toString().size(), 6);
            }
        }
        EXPECT_TRUE(found) << "a page without the invoice number";
    }

    const std::string bytes = ReadFile(escp);
    // Guards the substr and back calls below against an empty or very short file.
    ASSERT_GE(bytes.size(), 4u);
    // ESC @ is the ESC/P command that resets the printer, so no setting from an earlier job
    // carries over. The closing form feed ejects the last page.
    EXPECT_EQ(bytes.substr(0, 2), "\x1b@");
    EXPECT_EQ(bytes.back(), '\f');

    // The selection belonged to the host's session, as on a server: another session (this
    // one) finds none of it in the file.
    RunHost({"sql", "--db", database_, "select count(*) from qorda.clausula_in where chave = 1"},
            &output);
    // The count has to stand alone on its line, so a 0 inside a larger number such as 10 doesn't
    // match.
    EXPECT_NE(output.find("\n0\n"), std::string::npos) << output;
}

TEST_F(MirrorHostTest, CancelledPrintDialogWritesNothing) {
    const fs::path dump = folder_ / "cancelled.json";
    std::string output;
    // A cancelled dialog is an ordinary end of the command: it exits with 0, says so in its output
    // and creates no dump.
    ASSERT_EQ(RunHost({"mirror", "morvelo", "--db", database_, "--invoices", Invoices(),
                       "--cancel-print-dialog", "--dump", dump.string()},
                      &output),
              0)
        << output;
    EXPECT_NE(output.find("cancelled"), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(dump));
}

TEST_F(MirrorHostTest, PolvarisSpreadsALongInvoiceOverSheetsWithTheContinuationNumber) {
    std::string output;
    // Takes the lowest internal number among company 5's valid invoices with more than 40 items.
    // The demo database has to contain one, or there is nothing to spread over several sheets.
    RunHost({"sql", "--db", database_,
             "select min(n.sequencial_nota_saida) from qorda_ven.nota_saida n where "
             "n.codigo_empresa = 5 and n.cancelada = 0 and (select count(*) from "
             "qorda_ven.item_saida_produto i where i.sequencial_nota_saida = "
             "n.sequencial_nota_saida) > 40"},
            &output);
    std::istringstream lines(output);
    std::string header, invoice;
    // The first line of the output is the column heading; the value is on the second.
    std::getline(lines, header);
    std::getline(lines, invoice);
    ASSERT_FALSE(invoice.empty()) << output;

    const fs::path dump = folder_ / "polvaris.json";
    ASSERT_EQ(
        RunHost({"mirror", "polvaris", "--db", database_, "--company", "5", "--invoices", invoice,
                 "--continuacao", "77", "--dump", dump.string(), "--output", "/dev/null"},
                &output),
        0)
        << output;
    const QJsonArray pages = QJsonDocument::fromJson(QByteArray::fromStdString(ReadFile(dump)))
                                 .object()
                                 .value("pages")
                                 .toArray();
    // A single invoice fills three sheets here, unlike the Morvelo run, where pages and invoices
    // match one to one.
    ASSERT_EQ(pages.size(), 3);
    bool continuation = false;
    for (const QJsonValue& value : pages[1].toObject().value("entries").toArray()) {
        // The 77 given with --continuacao appears on the second sheet padded to six digits.
        continuation = continuation || value.toObject().value("text").toString() == "000077";
    }
    EXPECT_TRUE(continuation);
    EXPECT_EQ(pages[0].toObject().value("lines").toInt(), 96);
    EXPECT_EQ(pages[0].toObject().value("columns").toInt(), 175);
}

TEST_F(MirrorHostTest, BadRequestsAreRefused) {
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        const char* message;
    };
    // Requests that are wrong in themselves end with 2, and a single bad entry such as the x in
    // "1,x" refuses the whole list. A well-formed request whose printer doesn't exist ends with 1.
    const Case cases[] = {
        {{"mirror", "acme", "--db", database_, "--invoices", "1"}, 2, "unknown firm 'acme'"},
        {{"mirror", "morvelo", "--db", database_, "--invoices", "1,x"}, 2, "--invoices"},
        {{"mirror", "morvelo", "--db", database_}, 2, "--invoices"},
        {{"mirror", "morvelo", "--db", database_, "--invoices", "1", "--output", "a", "--printer",
          "b"},
         2,
         "exclude each other"},
        {{"mirror", "morvelo", "--db", database_, "--invoices", "1", "--printer",
          "QORDA_NO_SUCH_PRINTER"},
         1,
         "QORDA_NO_SUCH_PRINTER"},
    };
    for (const Case& c : cases) {
        std::string output;
        const std::string line = mirrortest::CommandLine(c.arguments);
        EXPECT_EQ(RunHost(c.arguments, &output), c.exitCode) << line << "\n" << output;
        // The message is searched for within the output, so the text around it may change freely.
        EXPECT_NE(output.find(c.message), std::string::npos) << line << "\n" << output;
    }
}

// Where a run's outputs land, whatever the paths name: the open database is never replaced, a
// symlink keeps leading to the file it names, and a run that selected no invoice leaves no
// earlier output looking like its own.
TEST_F(MirrorHostTest, OutputsLandWhereTheirPathsLead) {
    const std::string invoices = Invoices();
    ASSERT_FALSE(invoices.empty());
    // The run writes its selection into the database, so the file is compared by identity.
    struct stat before {};
    ASSERT_EQ(::stat(database_.c_str(), &before), 0);
    std::string output;
    // The PDF path names the database the run itself has open. The command must refuse it with 1
    // and leave the file in place.
    EXPECT_EQ(RunHost({"mirror", "morvelo", "--db", database_, "--invoices", invoices, "--pdf",
                       database_},
                      &output),
              1)
        << output;
    EXPECT_NE(output.find("banco de dados"), std::string::npos) << output;
    struct stat after {};
    ASSERT_EQ(::stat(database_.c_str(), &after), 0);
    // Writing a new file and renaming it over the old one would change the inode, while the run's
    // own writes to the database keep it.
    EXPECT_EQ(after.st_ino, before.st_ino) << "the database was replaced";
    // The inode alone wouldn't show a file overwritten in place, so a query confirms that it still
    // reads as a database.
    EXPECT_EQ(
        RunHost({"sql", "--db", database_, "select count(*) from qorda_fis.empresa"}, &output), 0)
        << output;

    const fs::path real = folder_ / "real.json";
    const fs::path link = folder_ / "link.json";
    fs::remove(link);
    // The target is a bare file name, resolved from the link's own folder. It doesn't exist yet:
    // the run has to create it through the link.
    fs::create_symlink(real.filename(), link);
    ASSERT_EQ(RunHost({"mirror", "morvelo", "--db", database_, "--invoices", invoices, "--dump",
                       link.string()},
                      &output),
              0)
        << output;
    // Replacing the path by a rename would leave an ordinary file here and nothing in real.json.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_NE(mirrortest::ReadFile(real).find("\"pages\":[{"), std::string::npos);

    const fs::path prn = folder_ / "empty.prn";
    const fs::path dump = folder_ / "empty.json";
    const fs::path pdf = folder_ / "empty.pdf";
    for (const fs::path& earlier : {prn, dump, pdf}) {
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before the host starts.
        std::ofstream(earlier) << "an earlier run's output";
    }
    // The number matches no invoice, so the document has no pages. All three kinds of output are
    // requested at once, to show that none of them is touched.
    EXPECT_EQ(RunHost({"mirror", "morvelo", "--db", database_, "--invoices", "999999999",
                       "--output", prn.string(), "--dump", dump.string(), "--pdf", pdf.string()},
                      &output),
              1)
        << output;
    EXPECT_NE(output.find("não tem páginas"), std::string::npos) << output;
    // The run failed: every earlier output stays as it was.
    for (const fs::path& earlier : {prn, dump, pdf})
        EXPECT_EQ(mirrortest::ReadFile(earlier), "an earlier run's output") << earlier;
}

} // namespace
