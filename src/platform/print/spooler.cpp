/*
 * Default answers for a spooler that knows only names: the untouched accepting and enabled fields
 * stay true, so its queues count as ready.
 */
#include "print/spooler.h"

namespace print {

std::vector<PrinterQueue> RawSpooler::Printers() {
    const std::string printer = DefaultPrinter();
    if (printer.empty()) {
        return {};
    }
    return {PrinterQueue{.name = printer, .isDefault = true}};
}

std::optional<PrinterQueue> RawSpooler::Queue(const std::string& printer) {
    if (!PrinterExists(printer)) {
        return std::nullopt;
    }
    return PrinterQueue{.name = printer, .isDefault = printer == DefaultPrinter()};
}

} // namespace print
