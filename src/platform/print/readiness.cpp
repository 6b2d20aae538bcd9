/*
 * Asks the spooler once for the queue's state and raises on the first obstacle in the order
 * unknown, rejecting, disabled; a normal return means the job may be made.
 */
#include "print/readiness.h"

#include "print/errors.h"
#include "print/hooks.h"

#include <optional>

namespace print {

void CheckPrinterReady(RawSpooler& spooler, const std::string& printer) {
    const std::optional<PrinterQueue> queue = spooler.Queue(printer);
    if (!queue) {
        throw EPrintError("A impressora \"" + printer + "\" não existe.");
    }
    // Carries its own leading space and brackets, so the messages below read correctly with or
    // without a reason.
    const std::string reason = queue->reason.empty() ? std::string() : " (" + queue->reason + ")";
    if (!queue->accepting) {
        throw EPrintError("A impressora \"" + printer + "\" não está aceitando trabalhos" + reason +
                          ": nada foi impresso.");
    }
    if (!queue->enabled) {
        throw EPrintError("A impressora \"" + printer + "\" está desativada" + reason +
                          ": nada foi enviado a ela.");
    }
}

void CheckPrinterReady(const std::string& printer) {
    CheckPrinterReady(Spooler(), printer);
}

} // namespace print
