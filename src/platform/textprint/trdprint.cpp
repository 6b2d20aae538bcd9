#include "textprint/trdprint.h"

#include "textprint/errors.h"
#include "textprint/escp.h"
#include "textprint/jsondump.h"
#include "textprint/pdfexport.h"
#include "textprint/previewwindow.h"
#include "textprint/rawprint.h"

#include <QApplication>
#include <QString>

#include <exception>
#include <utility>

namespace textprint {

namespace {

bool endsWithPdf(const std::string& path) {
    return QString::fromStdString(path).endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
}

// Runs one output of Fechar, keeping the first failure for after the others have run.
template <typename Output> void attempt(std::exception_ptr& first, Output&& output) {
    try {
        output();
    } catch (...) {
        if (!first) {
            first = std::current_exception();
        }
    }
}

} // namespace

TRDprint::TRDprint(QObject* parent) : QObject(parent) {}

TRDprint::~TRDprint() = default;

Page TRDprint::newPage() const {
    Page page;
    page.lines = TamanhoQteLinhas;
    page.columns = TamanhoQteColunas;
    page.lpi = LppDe(TamanhoQteLPP);
    page.cpi = CppDe(FonteTamanhoPadrao);
    return page;
}

bool TRDprint::Abrir() {
    doc_ = Document{};
    dump_.reset();
    dumpFailure_ = nullptr;
    doc_.pages.push_back(newPage());
    erros_.clear();
    open_ = true;
    return true;
}

void TRDprint::refusePosition(int linha, int coluna, std::string_view texto) {
    if (!open_) {
        refuse(linha, coluna, texto, "O documento não foi aberto.");
        return;
    }
    refuse(linha, coluna, texto,
           "Posição inválida: linha " + std::to_string(linha) + ", coluna " +
               std::to_string(coluna) + ".");
}

void TRDprint::NovaPagina() {
    if (open_) {
        // The finished page is put in order now, while it is still in the cache.
        SortEntries(doc_.pages.back());
        streamPage(doc_.pages.back());
        // A document's pages tend to hold as many entries as the page before.
        const std::size_t expected = doc_.pages.back().entries.size();
        doc_.pages.push_back(newPage());
        doc_.pages.back().entries.reserve(expected);
    }
}

void TRDprint::refuse(int linha, int coluna, std::string_view texto, const std::string& mensagem) {
    const TRDprintErro erro{PaginaAtual(), linha, coluna, std::string(texto), mensagem};
    erros_.push_back(erro);
    if (AoErro) {
        AoErro(erro);
    }
}

PrintTarget TRDprint::target() const {
    return PrintTarget{NomeImpressora, PortaComunicacao};
}

void TRDprint::Fechar() {
    if (!open_) {
        return;
    }
    open_ = false;
    // The pages before the last were put in order as they ended; a document on which nothing
    // was placed has no pages.
    SortEntries(doc_.pages.back());
    if (doc_.pages.size() == 1 && doc_.pages.front().entries.empty()) {
        doc_.pages.clear();
    }
    last_ = std::exchange(doc_, Document{});

    std::exception_ptr failure;
    attempt(failure, [this] { printOrPreview(last_); });
    attempt(failure, [this] { writeDump(); });
    if (!ArquivoPdf.empty()) {
        attempt(failure, [this] { WritePdf(last_, ArquivoPdf, Titulo); });
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// A finished page goes to the dump at once. The dump starts with the first page that ends; one
// asked for later, or moved to another path on the way, is written whole by Fechar. Failing to
// start or to go on, it stops and its failure waits for Fechar.
void TRDprint::streamPage(const Page& page) {
    const bool first = doc_.pages.size() == 1;
    if (ArquivoDump.empty() || dumpFailure_ || (!dump_ && !first)) {
        return;
    }
    if (dump_ && dumpPath_ != ArquivoDump) {
        dump_.reset();
        return;
    }
    try {
        if (!dump_) {
            dump_ = std::make_unique<JsonDumpWriter>(ArquivoDump);
            dumpPath_ = ArquivoDump;
        }
        dump_->AddPage(page);
    } catch (...) {
        dumpFailure_ = std::current_exception();
        dump_.reset();
    }
}

// Ends the dump of the document just closed: the pages streamed so far and the last one, or
// the whole document when the dump was asked for (or moved) after pages had ended.
void TRDprint::writeDump() {
    const std::unique_ptr<JsonDumpWriter> stream = std::move(dump_);
    const std::exception_ptr streamFailure = std::exchange(dumpFailure_, nullptr);
    if (ArquivoDump.empty()) {
        return;
    }
    if (streamFailure) {
        std::rethrow_exception(streamFailure);
    }
    if (stream && dumpPath_ == ArquivoDump && !last_.pages.empty()) {
        stream->AddPage(last_.pages.back());
        stream->Finish();
        return;
    }
    WriteJsonDump(last_, ArquivoDump);
}

void TRDprint::printOrPreview(const Document& doc) {
    if (OpcoesPreview.Preview) {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
            throw EPrintError("A visualização precisa da aplicação gráfica em execução.");
        }
        TextPreviewWindow window(doc, [&doc, title = Titulo](QWidget* parent) {
            if (const auto chosen = hooks().choosePrinter(parent)) {
                PrintTo(doc, *chosen, title);
            }
        });
        hooks().showPreview(window);
        return;
    }
    PrintTo(doc, target(), Titulo);
}

void TRDprint::PrintTo(const Document& doc, const PrintTarget& target, const std::string& title) {
    if (target.printer.empty() && endsWithPdf(target.port)) {
        WritePdf(doc, target.port, title);
        return;
    }
    if (doc.pages.empty() || (target.printer.empty() && target.port == kPortaNula)) {
        return;
    }
    SendRaw(target, EncodeEscP(doc), title);
}

} // namespace textprint
