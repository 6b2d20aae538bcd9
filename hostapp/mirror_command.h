#pragma once
// The mirror-invoice print as the host runs it: the selection written into QORDA.CLAUSULA_IN
// under CHAVE 1, the invoice-selection form opened, the firm's entry point called with the
// address of the host's reference to the form, and the flags mapped onto the form's print
// component and print dialog.

#include <optional>
#include <string>
#include <vector>

namespace host {

struct MirrorRequest {
    std::string firm; // morvelo lavrina quintavela nodim polvaris
    std::string database;
    std::vector<long long> invoices; // SEQUENCIAL_NOTA_SAIDA of each invoice to print
    int language = 1;
    int company = 1;
    bool preview = false;
    bool cancelPrintDialog = false;
    std::optional<std::string> output;  // ESC/P stream to this file or device
    std::optional<std::string> printer; // raw job on this spooler printer
    std::optional<std::string> dump;    // JSON page dump
    std::optional<std::string> pdf;     // the pages as PDF
    int continuacao = 0;                // the form's continuation number (Polvaris sheets)
};

struct MirrorResult {
    bool printed = false; // false: the print dialog was cancelled
    int pages = 0;
};

// Raises UsageError for an unknown firm and runtime_error for a failed run (its message as the
// library raised it).
MirrorResult RunMirror(const MirrorRequest& request);

// "12,15,20" as numbers; UsageError for anything else.
std::vector<long long> ParseInvoiceList(const std::string& text);

} // namespace host
