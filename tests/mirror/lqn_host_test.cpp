// qorda-host mirror lavrina|quintavela|nodim on the demo database, through the real plug-in: the
// dump with the invoice number where each form has it, the ESC/P stream and the PDF.

#include "hostrun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using mirrortest::ReadFile;
using mirrortest::RunHost;

// name is used three ways: as the argument of the mirror command, as the stem of the output files
// and as the gtest parameter name. It must therefore be unique and contain only characters gtest
// accepts there.
struct Firm {
    const char* name;
    int company; // the demo company whose invoices the firm's form prints
    int pageLines;
    int numberLine;
    int numberCol;
};

const Firm kFirms[] = {
    {"lavrina", 2, 72, 5, 148},
    {"quintavela", 3, 72, 5, 148},
    {"nodim", 4, 84, 1, 127},
};

class LqnHostTest : public ::testing::TestWithParam<Firm> {
protected:
    // One demo database is created for the whole suite and shared by the firms. The process id in
    // the folder name keeps test processes running at the same time apart.
    static void SetUpTestSuite() {
        folder_ = fs::temp_directory_path() / ("qorda-lqn-host-" + std::to_string(getpid()));
        fs::create_directories(folder_);
        database_ = (folder_ / "demo.db").string();
        std::string output;
        ASSERT_EQ(RunHost({"init-db", "--db", database_}, &output), 0) << output;
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        // With an error_code, remove_all reports a failure there instead of throwing out of the
        // teardown.
        fs::remove_all(folder_, ignored);
    }

    // The company's first three invoices, as the selection form would pass them.
    static std::string Invoices(int company) {
        std::string output;
        // The exit code isn't looked at here; a failed query yields no number lines, and the
        // caller asserts that the list is not empty.
        RunHost({"sql", "--db", database_,
                 "select sequencial_nota_saida from qorda_ven.nota_saida where codigo_empresa = " +
                     std::to_string(company) + " and cancelada = 0 order by nota_saida"},
                &output);
        std::istringstream lines(output);
        std::string line;
        std::string list;
        int count = 0;
        while (std::getline(lines, line) && count < 3) {
            // Keeps the lines made of digits and blanks, so column headings and messages in the
            // captured output drop out. Rows holding 11, 12 and 13 become "11,12,13".
            if (line.empty() || line.find_first_not_of("0123456789 \t") != std::string::npos)
                continue;
            const auto first = line.find_first_not_of(" \t");
            list += (list.empty() ? "" : ",") +
                    line.substr(first, line.find_last_not_of(" \t") - first + 1);
            ++count;
        }
        return list;
    }

    static inline fs::path folder_;
    static inline std::string database_;
};

TEST_P(LqnHostTest, DumpEscpAndPdfOfDemoInvoices) {
    const Firm& firm = GetParam();
    const std::string invoices = Invoices(firm.company);
    ASSERT_FALSE(invoices.empty());
    const fs::path dump = folder_ / (std::string(firm.name) + ".json");
    const fs::path escp = folder_ / (std::string(firm.name) + ".prn");
    const fs::path pdf = folder_ / (std::string(firm.name) + ".pdf");
    std::string output;
    ASSERT_EQ(RunHost({"mirror", firm.name, "--db", database_, "--company",
                       std::to_string(firm.company), "--invoices", invoices, "--dump",
                       dump.string(), "--output", escp.string(), "--pdf", pdf.string()},
                      &output),
              0)
        << output;

    const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(ReadFile(dump)));
    const QJsonArray pages = json.object().value("pages").toArray();
    // One page per invoice: "11,12,13" has two commas, so three pages are expected. If the dump
    // was not written, ReadFile returns an empty string, the page list is empty and the test stops
    // here.
    ASSERT_EQ(pages.size(), std::count(invoices.begin(), invoices.end(), ',') + 1);
    for (const QJsonValue& page : pages) {
        EXPECT_EQ(page.toObject().value("lines").toInt(), firm.pageLines);
        // Set by position alone, so a wrong attribute or length is reported separately from a
        // missing number.
        bool found = false;
        for (const QJsonValue& value : page.toObject().value("entries").toArray()) {
            const QJsonObject entry = value.toObject();
            if (entry.value("line").toInt() == firm.numberLine &&
                entry.value("col").toInt() == firm.numberCol) {
                found = true;
                EXPECT_EQ(entry.value("attrs").toInt(), 8);
                EXPECT_EQ(entry.value("text").toString().size(), 6);
            }
        }
        EXPECT_TRUE(found) << "a page without the invoice number";
    }

    const std::string bytes = ReadFile(escp);
    // Checked first because back() on an empty string is undefined.
    ASSERT_GE(bytes.size(), 4u);
    // ESC @ is the ESC/P command that resets the printer, and the closing form feed ejects the
    // last page.
    EXPECT_EQ(bytes.substr(0, 2), "\x1b@");
    EXPECT_EQ(bytes.back(), '\f');
    EXPECT_EQ(ReadFile(pdf).substr(0, 5), "%PDF-");
}

INSTANTIATE_TEST_SUITE_P(Firms, LqnHostTest, ::testing::ValuesIn(kFirms),
                         [](const ::testing::TestParamInfo<Firm>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
