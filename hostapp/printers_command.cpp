// qorda-host printers: the print queues the library sees, so that a user can pick the name to
// give --printer. The list is the one the print kit's dialog offers.

#include "commandline.h"
#include "commands.h"

#include "print/hooks.h"
#include "print/spooler.h"

#include <algorithm>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

namespace host {

namespace {

const char* YesNo(bool value) {
    return value ? "yes" : "no";
}

} // namespace

int PrintersCommand(const Arguments& args) {
    // Takes no options; anything given is a usage error.
    [[maybe_unused]] const CommandLine line(args, {});
    const std::vector<print::PrinterQueue> queues = print::Spooler().Printers();
    if (queues.empty()) {
        std::cout << "No printers.\n";
        return kExitDone;
    }
    std::size_t width = 4;
    for (const print::PrinterQueue& queue : queues)
        width = std::max(width, queue.name.size());
    std::cout << std::left << std::setw(static_cast<int>(width) + 2) << "NAME"
              << "DEFAULT  "
              << "ACCEPTING  STATE\n";
    for (const print::PrinterQueue& queue : queues) {
        std::cout << std::left << std::setw(static_cast<int>(width) + 2) << queue.name
                  << std::setw(9) << YesNo(queue.isDefault) << std::setw(11)
                  << YesNo(queue.accepting) << (queue.enabled ? "enabled" : "disabled");
        if (!queue.reason.empty())
            std::cout << " (" << queue.reason << ")";
        std::cout << "\n";
    }
    return kExitDone;
}

} // namespace host
