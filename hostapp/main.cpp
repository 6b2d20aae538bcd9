// qorda-host: the stand-in for the host ERP. One command per run; the table below lists them.
// Exit codes: 0 done, 1 failed (the message on standard error), 2 wrong usage.

#include "commandline.h"
#include "commands.h"

#ifdef QORDA_HOST_WITH_SOAP
#include "soap_command.h"
#endif

#include <algorithm>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

#if defined(__SANITIZE_ADDRESS__)
// Sanitizer builds: the font and desktop libraries Qt loads keep their caches until the process
// ends; those are not leaks of ours.
extern "C" const char* __lsan_default_suppressions() {
    // Adjacent literals join into one string with one suppression per line, so each entry needs
    // its "\n". LeakSanitizer finds this function by its unmangled name, hence the extern "C".
    return "leak:libfontconfig\n"
           "leak:libfreetype\n"
           "leak:libglib-2.0\n"
           "leak:libdbus-1\n";
}
#endif

namespace {

// One row of the command table. The same row serves dispatch, the general help and the usage line
// shown after a UsageError.
struct Command {
    const char* name;
    // Printed after "qorda-host ", so it starts with the command's own name and leaves the
    // program's out.
    const char* usage;
    const char* summary;
    // Receives the arguments after the command name and returns the process exit code. A plain
    // function pointer: a lambda fits only if it captures nothing, as in the soap row.
    int (*run)(const host::Arguments& args);
};

// Row order is the order of the help text. Names must be unique, since the lookup stops at the
// first match.
constexpr Command kCommands[] = {
    {"init-db", "init-db --db PATH [--scale N] [--force]", "create the demo database",
     host::InitDbCommand},
    {"check-server", "check-server --db URI", "what the library needs of a server and misses",
     host::CheckServerCommand},
    {"sql", "sql --db PATH [--param NAME=VALUE]... STATEMENT...",
     "run statements in order on one connection", host::SqlCommand},
    {"session", "session --db PATH [--language N] [--company N]",
     "bind the plug-in to the database and release it, no feature", host::SessionCommand},
    {"mirror",
     "mirror FIRM --db PATH --invoices N[,N...] [--preview] [--cancel-print-dialog] "
     "[--output FILE | --printer NAME] [--dump FILE] [--pdf FILE] [--language N] [--company N] "
     "[--continuacao N]",
     "print mirror invoices (FIRM: morvelo lavrina quintavela nodim polvaris)",
     host::MirrorCommand},
    {"report",
     "report ven119 --db PATH --tables T1[,...,T7] [--company N] [--warehouse N] [--quebra 0|1] "
     "[--ordem 0|1] [--com-estoque] [--ocultar-estoque] (--pdf FILE | --printer NAME) "
     "[--dump FILE] [--language N]",
     "the multiple price tables report without windows", host::ReportCommand},
    {"price-tables", "price-tables --db PATH [--language N] [--company N] [--modeless]",
     "the multiple price tables filter window (needs a display)", host::PriceTablesCommand},
    {"printers", "printers", "the print queues (name, default, accepting jobs, state)",
     host::PrintersCommand},
    {"demo", "demo [--db PATH] [--out DIR]", "the main job on the demo database",
     host::DemoCommand},
#ifdef QORDA_HOST_WITH_SOAP
    {"soap",
     "soap summary | soap calls UNIT | soap request UNIT OPERATION | soap wsdl UNIT | "
     "soap call UNIT OPERATION --url URL [--arg NAME=VALUE]...",
     "what the SOAP bindings register at load; a unit's WSDL; one call to a service",
     [](const host::Arguments& args) { return RunSoapCommand(args, std::cout, std::cerr); }},
#endif
};

// The caller picks the stream: standard output when help was asked for, standard error when the
// command is missing or unknown.
void PrintHelp(std::ostream& out) {
    out << "Usage: qorda-host COMMAND [OPTIONS]\n\nCommands:\n";
    for (const Command& command : kCommands)
        out << "  qorda-host " << command.usage << "\n      " << command.summary << "\n";
    out << "\nExit codes: 0 done, 1 failed, 2 wrong usage.\n";
}

// Exact, case-sensitive match: "Mirror" does not find "mirror". The result points into the static
// table, so it stays valid for the whole run; null means no such command.
const Command* FindCommand(std::string_view name) {
    const auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                                 [&](const Command& c) { return name == c.name; });
    return it == std::end(kCommands) ? nullptr : &*it;
}

// Matches "--help" at any position, even where an option's value would stand.
bool AsksForHelp(const host::Arguments& args) {
    return std::find(args.begin(), args.end(), "--help") != args.end();
}

} // namespace

int main(int argc, char** argv) {
    // Skips the program name; with argc 0 both ends are argv, which gives an empty list instead of
    // a range that starts past its end.
    const host::Arguments all(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (all.empty()) {
        PrintHelp(std::cerr);
        return host::kExitUsage;
    }
    if (all.front() == "--help" || all.front() == "-h" || all.front() == "help") {
        PrintHelp(std::cout);
        return host::kExitDone;
    }
    const Command* command = FindCommand(all.front());
    if (command == nullptr) {
        std::cerr << "qorda-host: unknown command '" << all.front() << "'\n\n";
        PrintHelp(std::cerr);
        return host::kExitUsage;
    }
    // For "mirror nodim --db x" the command gets "nodim --db x".
    const host::Arguments args(all.begin() + 1, all.end());
    // Tested before the command runs, so help works without the required options and opens no
    // database.
    if (AsksForHelp(args)) {
        std::cout << "Usage: qorda-host " << command->usage << "\n";
        return host::kExitDone;
    }
    try {
        return command->run(args);
    } catch (const host::UsageError& e) {
        // Caught ahead of std::exception so that wrong usage keeps its own exit code and shows the
        // usage line.
        std::cerr << "qorda-host " << command->name << ": " << e.what() << "\n"
                  << "Usage: qorda-host " << command->usage << "\n";
        return host::kExitUsage;
    } catch (const std::exception& e) {
        std::cerr << "qorda-host " << command->name << ": " << e.what() << "\n";
        return host::kExitFailed;
    }
}
