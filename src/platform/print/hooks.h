#pragma once
// The points where printing meets the world outside the library, each replaceable for a scope so
// that tests (and a host without a spooler or a screen) can stand in for them:
//   Spooler        the spooler every print path talks to: the report kit's printer output and
//                  the text kit's raw jobs alike ask it whether a queue takes jobs, list its
//                  queues in the print dialog and, for raw jobs, hand it the job. It starts as
//                  CUPS; ScopedSpooler replaces it.
//   ChoosePrinter  the print dialog both kits ask where a document goes: it starts as
//                  AskWhereToPrint, PrinterChoiceDialog (printerchoice.h) over the spooler's
//                  queues; ScopedPrintDialog replaces it with a function that answers instead.
// Each scoped replacement puts the previous one back when it goes out of scope.

#include "print/spooler.h"
#include "print/target.h"

#include <functional>
#include <memory>
#include <optional>

namespace print {

// The spooler in force.
RawSpooler& Spooler();

class ScopedSpooler {
public:
    explicit ScopedSpooler(std::shared_ptr<RawSpooler> spooler);
    ~ScopedSpooler();
    ScopedSpooler(const ScopedSpooler&) = delete;
    ScopedSpooler& operator=(const ScopedSpooler&) = delete;

private:
    std::shared_ptr<RawSpooler> saved_;
};

// Asks where to print through the dialog in force; nothing when the user cancelled.
std::optional<PrintTarget> ChoosePrinter(const PrintRequest& request);
// The production dialog, in force until a scope replaces it: PrinterChoiceDialog over the
// queues of the spooler in force.
std::optional<PrintTarget> AskWhereToPrint(const PrintRequest& request);

using PrintDialogHook = std::function<std::optional<PrintTarget>(const PrintRequest& request)>;

class ScopedPrintDialog {
public:
    explicit ScopedPrintDialog(PrintDialogHook answer);
    ~ScopedPrintDialog();
    ScopedPrintDialog(const ScopedPrintDialog&) = delete;
    ScopedPrintDialog& operator=(const ScopedPrintDialog&) = delete;

private:
    PrintDialogHook saved_;
};

} // namespace print
