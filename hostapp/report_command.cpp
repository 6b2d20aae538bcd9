// qorda-host report ven119: the multiple price tables report without windows, through the
// plug-in's batch entry point Ex_RTabelaPrecoMultiplasLote, following the host protocol (session
// rows, load, DBSync, the report, LibExit, unload).
//
//   report ven119 --db PATH --tables T1[,...,T7] [--company N] [--warehouse N] [--quebra 0|1]
//          [--ordem 0|1] [--com-estoque] [--ocultar-estoque] (--pdf FILE | --printer NAME)
//          [--dump FILE] [--language N]

#include "commandline.h"
#include "commands.h"
#include "hostdatabase.h"
#include "pluginhost.h"

#include "db/query.h"
#include "rtl/export.h"
#include "rtl/outputfile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace host {

namespace {

constexpr std::size_t kMaxTables = 7;

using BatchReport = int(QORDA_CALL*)(const char* filters, const char* device, const char* target,
                                     char* message, int messageSize);

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// "5,,12" gives "5", "" and "12": an empty place leaves that report column without a table.
std::vector<std::string> SplitTables(const std::string& list) {
    std::vector<std::string> tables;
    std::string::size_type start = 0;
    while (true) {
        const auto comma = list.find(',', start);
        tables.push_back(list.substr(start, comma - start));
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    if (tables.size() > kMaxTables) {
        throw UsageError("--tables takes at most 7 tables");
    }
    for (const std::string& table : tables) {
        if (table.find_first_of("\r\n") != std::string::npos) {
            throw UsageError("a table number cannot hold a line break");
        }
    }
    return tables;
}

int ZeroOrOne(const CommandLine& line, const std::string& option) {
    const int value = line.Integer(option, 0, 0);
    if (value > 1) {
        throw UsageError(option + " takes 0 or 1");
    }
    return value;
}

void CheckNoLineBreak(const std::string& value, const std::string& option) {
    if (value.find_first_of("\r\n") != std::string::npos) {
        throw UsageError(option + " cannot hold a line break");
    }
}

// The filters as the batch entry point reads them: lines "NAME=VALUE".
std::string Filters(const CommandLine& line) {
    std::ostringstream filters;
    // An empty list is seven empty table rows, as the window sends with no table typed; only
    // a missing option is a usage error.
    const auto given = line.Value("--tables");
    if (!given) {
        throw UsageError("--tables is required");
    }
    const auto tables = given->empty() ? std::vector<std::string>(kMaxTables) : SplitTables(*given);
    for (std::size_t n = 0; n < tables.size(); ++n) {
        filters << "TABELA" << n + 1 << "=" << tables[n] << "\n";
    }
    if (line.Value("--company")) {
        filters << "EMPRESA=" << line.Integer("--company", 1, 1) << "\n";
    }
    if (line.Value("--warehouse")) {
        filters << "ALMOXARIFADO=" << line.Integer("--warehouse", 0, 0) << "\n";
    }
    filters << "QUEBRA=" << ZeroOrOne(line, "--quebra") << "\n"
            << "ORDEM=" << ZeroOrOne(line, "--ordem") << "\n"
            << "ITENS_COM_ESTOQUE=" << (line.Flag("--com-estoque") ? 1 : 0) << "\n"
            << "OCULTAR_ESTOQUE=" << (line.Flag("--ocultar-estoque") ? 1 : 0) << "\n";
    if (const auto dump = line.Value("--dump")) {
        CheckNoLineBreak(*dump, "--dump");
        filters << "DUMP=" << *dump << "\n";
    }
    return filters.str();
}

struct Output {
    std::string device;
    std::string target;
};

Output ChosenOutput(const CommandLine& line) {
    const auto pdf = line.Value("--pdf");
    const auto printer = line.Value("--printer");
    if (pdf.has_value() == printer.has_value()) {
        throw UsageError("give either --pdf FILE or --printer NAME");
    }
    return pdf ? Output{"PDF", *pdf} : Output{"PRINTER", *printer};
}

} // namespace

int ReportCommand(const Arguments& args) {
    const CommandLine line(args, {{"--db", "--tables", "--company", "--warehouse", "--quebra",
                                   "--ordem", "--pdf", "--printer", "--dump", "--language"},
                                  {},
                                  {"--com-estoque", "--ocultar-estoque"},
                                  true});
    if (line.Words().size() != 1 || Lower(line.Words().front()) != "ven119") {
        throw UsageError("the only report is ven119");
    }
    const std::string path = line.Required("--db");
    const std::string filters = Filters(line);
    const Output output = ChosenOutput(line);
    const int language = line.Integer("--language", 1, 1);
    const int company = line.Integer("--company", 1, 1);

    HostSession session(path, language, company);
    // The report's files (its PDF, its dump) take their places together, and only when it
    // succeeds.
    rtl::OutputBatch outputs;
    PluginHost plugin;
    plugin.DBSync(session.Handle());
    const auto run = reinterpret_cast<BatchReport>(plugin.Symbol("Ex_RTabelaPrecoMultiplasLote"));
    std::array<char, 2048> message{};
    const int result = run(filters.c_str(), output.device.c_str(), output.target.c_str(),
                           message.data(), static_cast<int>(message.size()));
    plugin.LibExit();
    if (result != 0) {
        throw std::runtime_error(message.data());
    }
    outputs.Commit();
    std::cout << (output.device == "PDF" ? "Report VEN119 written to " : "Report VEN119 sent to ")
              << output.target << "\n";
    return kExitDone;
}

} // namespace host
