#include "print/hooks.h"

#include "print/printerchoice.h"

#include <utility>

namespace print {

namespace {

// User-interface thread only, like the print paths that read them.
std::shared_ptr<RawSpooler>& CurrentSpooler() {
    static std::shared_ptr<RawSpooler> spooler = MakeCupsSpooler();
    return spooler;
}

PrintDialogHook& CurrentDialog() {
    static PrintDialogHook dialog = AskWhereToPrint;
    return dialog;
}

} // namespace

RawSpooler& Spooler() {
    return *CurrentSpooler();
}

ScopedSpooler::ScopedSpooler(std::shared_ptr<RawSpooler> spooler)
    : saved_(std::exchange(CurrentSpooler(), std::move(spooler))) {}

ScopedSpooler::~ScopedSpooler() {
    CurrentSpooler() = std::move(saved_);
}

std::optional<PrintTarget> AskWhereToPrint(const PrintRequest& request) {
    PrinterChoiceDialog dialog(Spooler().Printers(), request);
    dialog.exec();
    return dialog.choice();
}

std::optional<PrintTarget> ChoosePrinter(const PrintRequest& request) {
    // A copy: the answer may put another dialog in place while it runs.
    const PrintDialogHook dialog = CurrentDialog();
    return dialog(request);
}

ScopedPrintDialog::ScopedPrintDialog(PrintDialogHook answer)
    : saved_(std::exchange(CurrentDialog(), std::move(answer))) {}

ScopedPrintDialog::~ScopedPrintDialog() {
    CurrentDialog() = std::move(saved_);
}

} // namespace print
