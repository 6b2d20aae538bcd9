// qorda-host mirror FIRM --db PATH --invoices N[,N...] [--preview] [--cancel-print-dialog]
//     [--output FILE] [--printer NAME] [--dump FILE] [--pdf FILE] [--language N] [--company N]

#include "mirror_command.h"

#include "commandline.h"
#include "commands.h"
#include "hostdatabase.h"
#include "pluginhost.h"

#include "mirror/U_Espelho_Nota_Saida.h"

#include "db/pgfault.h"
#include "db/query.h"
#include "rtl/export.h"
#include "rtl/outputfile.h"
#include "textprint/hooks.h"
#include "textprint/previewwindow.h"

#include <QGuiApplication>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>

namespace host {
namespace {

using MirrorEntry = void(QORDA_CALL*)(TF_Espelho_Nota_Saida**);

// The firms whose forms the library prints, with their entry points.
struct Firm {
    const char* name;
    const char* entryPoint;
};

constexpr Firm kFirms[] = {
    {"morvelo", "ex_impressao_nota_espelho_morvelo"},
    {"lavrina", "ex_impressao_nota_espelho_lavrina"},
    {"quintavela", "ex_impressao_nota_espelho_quintavela"},
    {"nodim", "ex_impressaonotaespelhonodim"},
    {"polvaris", "ex_impressao_nota_espelho_polvaris"},
};

// The form is designed for 72 lines; the Nodim form prints down to line 84, so the host gives
// the page the length that holds it before calling the Nodim entry point.
constexpr int kNodimPageLines = 84;

const Firm& FindFirm(const std::string& name) {
    const auto it = std::find_if(std::begin(kFirms), std::end(kFirms),
                                 [&](const Firm& firm) { return name == firm.name; });
    if (it == std::end(kFirms))
        throw UsageError("unknown firm '" + name +
                         "' (morvelo, lavrina, quintavela, nodim, polvaris)");
    return *it;
}

// The answer of the form's print dialog: cancelled, a printer, a file or device; with neither,
// a run that only asked for a dump or a PDF discards the printed stream.
std::optional<textprint::PrintTarget> DialogAnswer(const MirrorRequest& request) {
    if (request.cancelPrintDialog)
        return std::nullopt;
    if (request.printer)
        return textprint::PrintTarget{*request.printer, {}};
    if (request.output)
        return textprint::PrintTarget{{}, *request.output};
    if (request.dump || request.pdf)
        return textprint::PrintTarget{{}, textprint::kPortaNula};
    return textprint::PrintTarget{{}, "LPT1"};
}

bool Headless() {
    return QGuiApplication::platformName() == QLatin1String("offscreen") ||
           QGuiApplication::platformName() == QLatin1String("minimal");
}

MirrorResult CallEntryPoint(PluginHost& plugin, const Firm& firm, TF_Espelho_Nota_Saida& form,
                            const MirrorRequest& request) {
    textprint::ScopedHooks hooks;
    bool asked = false;
    const print::ScopedPrintDialog dialog([&](const print::PrintRequest&) {
        asked = true;
        return DialogAnswer(request);
    });
    if (Headless()) {
        hooks.current().showPreview = [](textprint::TextPreviewWindow& window) {
            std::cout << "Preview: " << window.pageCount() << " page(s) (no display to show it).\n";
        };
    }
    form.RDprint.OpcoesPreview.Preview = request.preview;
    form.RDprint.ArquivoDump = request.dump.value_or("");
    form.RDprint.ArquivoPdf = request.pdf.value_or("");
    if (std::string_view(firm.name) == "nodim")
        form.RDprint.TamanhoQteLinhas = kNodimPageLines;

    auto* entry = reinterpret_cast<MirrorEntry>(plugin.Symbol(firm.entryPoint));
    TF_Espelho_Nota_Saida* reference = &form;
    form.NumeroContinuacao = request.continuacao;
    entry(&reference);
    const bool cancelled = asked && request.cancelPrintDialog;
    return {!cancelled, static_cast<int>(form.RDprint.UltimoDocumento().pages.size())};
}

} // namespace

std::vector<long long> ParseInvoiceList(const std::string& text) {
    std::vector<long long> invoices;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string item = text.substr(start, comma - start);
        if (item.empty() ||
            !std::all_of(item.begin(), item.end(),
                         [](unsigned char c) { return std::isdigit(c) != 0; }) ||
            item.size() > 15)
            throw UsageError("--invoices takes invoice numbers separated by commas, not '" + text +
                             "'");
        invoices.push_back(std::stoll(item));
        start = comma + 1;
    }
    return invoices;
}

namespace {

// How many invoices of the selection the library printed before it failed: its error guard ends
// the document and lets the error out with the invoice query still on the failing invoice. A
// query no longer open means the failure came before the first invoice or after the last.
std::optional<int> InvoicesPrintedBeforeFailure(TF_Espelho_Nota_Saida& form) {
    if (!form.Q_Imprime_Nota.Active())
        return std::nullopt;
    return std::max(form.Q_Imprime_Nota.RecNo() - 1, 0);
}

std::string PrintedBeforeFailureText(int invoices, int language) {
    const std::string n = std::to_string(invoices);
    switch (language) {
    case 2:
        return n + " factura(s) impresa(s) antes del fallo; ningún archivo fue reemplazado.";
    case 3:
        return n + " invoice(s) printed before the failure; no file was replaced.";
    default:
        return n + " nota(s) impressa(s) antes da falha; nenhum arquivo foi substituído.";
    }
}

// The invoices asked for that the run will not print: not in the database, or cancelled (the
// form's invoice query leaves those out). The library prints the others without a word.
void WarnAboutMissingInvoices(HostDatabase& database, const std::vector<long long>& invoices) {
    db::TQuery found(database.Name());
    found.SQL().Add("SELECT NOTA.SEQUENCIAL_NOTA_SAIDA FROM QORDA_VEN.NOTA_SAIDA NOTA");
    found.SQL().Add(" WHERE NOTA.CANCELADA = 0 AND NOTA.SEQUENCIAL_NOTA_SAIDA IN");
    found.SQL().Add("       (SELECT NUMERO FROM QORDA.CLAUSULA_IN WHERE CHAVE = 1)");
    found.Open();
    std::set<long long> present;
    for (; !found.Eof(); found.Next())
        present.insert(found.Fields(0).AsInteger());
    std::string missing;
    for (const long long invoice : std::set<long long>(invoices.begin(), invoices.end()))
        if (!present.contains(invoice))
            missing += (missing.empty() ? "" : ",") + std::to_string(invoice);
    if (!missing.empty())
        std::cerr << "qorda-host mirror: warning: invoice(s) not found or cancelled, not printed: "
                  << missing << "\n";
}

} // namespace

MirrorResult RunMirror(const MirrorRequest& request) {
    const Firm& firm = FindFirm(request.firm);
    HostSession session(request.database, request.language, request.company);
    session.Database().WriteInvoiceSelection(request.invoices);
    WarnAboutMissingInvoices(session.Database(), request.invoices);

    TF_Espelho_Nota_Saida form(session.Name());
    form.AbrirConsultasDaSelecao(request.company);

    // The run's files take their places together, and only when the run succeeds.
    rtl::OutputBatch outputs;
    PluginHost plugin;
    plugin.DBSync(session.Handle());
    // A failure is turned into the host's own error before the library is unloaded, so nothing
    // of the library is needed to report it.
    std::string failure;
    std::optional<int> printed;
    MirrorResult result;
    try {
        result = CallEntryPoint(plugin, firm, form, request);
    } catch (const std::exception& e) {
        failure = db::FailureText(e, request.language);
        printed = InvoicesPrintedBeforeFailure(form);
    }
    plugin.LibExit();
    if (failure.empty()) {
        outputs.Commit();
        return result;
    }
    if (printed)
        failure += "\n" + PrintedBeforeFailureText(*printed, request.language);
    throw std::runtime_error(failure);
}

int MirrorCommand(const Arguments& args) {
    const CommandLine line(args,
                           {.valued = {"--db", "--invoices", "--output", "--printer", "--dump",
                                       "--pdf", "--language", "--company", "--continuacao"},
                            .flags = {"--preview", "--cancel-print-dialog"},
                            .words = true});
    if (line.Words().size() != 1)
        throw UsageError("name one firm");
    if (line.Value("--output") && line.Value("--printer"))
        throw UsageError("--output and --printer exclude each other");
    MirrorRequest request;
    request.firm = line.Words().front();
    request.database = line.Required("--db");
    request.invoices = ParseInvoiceList(line.Required("--invoices"));
    request.language = line.Integer("--language", 1, 1);
    request.company = line.Integer("--company", 1, 0);
    request.preview = line.Flag("--preview");
    request.cancelPrintDialog = line.Flag("--cancel-print-dialog");
    request.output = line.Value("--output");
    request.printer = line.Value("--printer");
    request.dump = line.Value("--dump");
    request.pdf = line.Value("--pdf");
    request.continuacao = line.Integer("--continuacao", 0, 0);

    const MirrorResult result = [&] {
        try {
            return RunMirror(request);
        } catch (const db::EServerFault& fault) {
            throw std::runtime_error(db::FailureText(fault, request.language));
        }
    }();
    if (!result.printed)
        std::cout << "Print dialog cancelled: nothing printed.\n";
    else
        std::cout << "Mirror invoices (" << request.firm << "): " << result.pages << " page(s).\n";
    return kExitDone;
}

} // namespace host
