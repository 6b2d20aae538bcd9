#pragma once
// The commands of qorda-host. Each lives in its own file and is listed in the command table of
// main.cpp; a handler returns the exit code, raises UsageError for wrong usage (exit 2) and
// lets every other error out (exit 1, the message on standard error).

#include <string>
#include <vector>

namespace host {

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

using Arguments = std::vector<std::string>; // what follows the command's name

int InitDbCommand(const Arguments& args);
int CheckServerCommand(const Arguments& args);
int SqlCommand(const Arguments& args);
int DemoCommand(const Arguments& args);
int SessionCommand(const Arguments& args);
int ReportCommand(const Arguments& args);
int MirrorCommand(const Arguments& args);
int PriceTablesCommand(const Arguments& args);
int PrintersCommand(const Arguments& args);

} // namespace host
