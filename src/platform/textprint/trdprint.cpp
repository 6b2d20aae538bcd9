#include "textprint/trdprint.h"

#include "print/hooks.h"
#include "textprint/errors.h"
#include "textprint/escp.h"
#include "textprint/jsondump.h"
#include "textprint/pdfexport.h"
#include "textprint/previewwindow.h"
#include "textprint/rawprint.h"

#include <QApplication>
#include <QString>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <future>
#include <utility>

namespace textprint {

namespace {

bool endsWithPdf(const std::string& path) {
    return QString::fromStdString(path).endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
}

// The pages from..to (1-based, inclusive) of doc, as far as it has them.
Document pagesOf(const Document& doc, int from, int to) {
    const int count = static_cast<int>(doc.pages.size());
    Document part;
    for (int page = std::max(from, 1); page <= std::min(to, count); ++page) {
        part.pages.push_back(doc.pages[static_cast<std::size_t>(page - 1)]);
    }
    return part;
}

// Whether two paths lead to one file: the same file when both exist, else the same name once
// symlinks are followed.
bool sameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    if (std::filesystem::exists(a, error) && std::filesystem::exists(b, error)) {
        return std::filesystem::equivalent(a, b, error);
    }
    return std::filesystem::weakly_canonical(a, error) ==
           std::filesystem::weakly_canonical(b, error);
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
        SortEntries(doc_.pages.back());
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
    // The pages before the last were put in order as they ended.
    SortEntries(doc_.pages.back());
    if (doc_.pages.size() == 1 && doc_.pages.front().entries.empty()) {
        doc_.pages.clear();
    }
    last_ = std::exchange(doc_, Document{});

    // The page dump goes to its file on a thread of its own while the document prints: each
    // waits for the disk to take its file, and neither needs the other. Given the port's own
    // file, it is written after the stream, which it replaces, as it always was.
    std::future<void> dump;
    if (!ArquivoDump.empty()) {
        const auto policy =
            sameFile(ArquivoDump, PortaComunicacao) ? std::launch::deferred : std::launch::async;
        dump = std::async(policy, [this] { WriteJsonDump(last_, ArquivoDump); });
    }
    std::exception_ptr failure;
    attempt(failure, [this] { printOrPreview(last_); });
    if (dump.valid()) {
        attempt(failure, [&dump] { dump.get(); });
    }
    if (!ArquivoPdf.empty()) {
        attempt(failure, [this] { WritePdf(last_, ArquivoPdf, Titulo); });
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void TRDprint::printOrPreview(const Document& doc) {
    if (OpcoesPreview.Preview) {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
            throw EPrintError("A visualização precisa da aplicação gráfica em execução.");
        }
        TextPreviewWindow window(doc, [&doc, title = Titulo](QWidget* parent) {
            const print::PrintRequest request{.parent = parent,
                                              .pageCount = static_cast<int>(doc.pages.size()),
                                              .pageRange = true};
            if (const auto chosen = print::ChoosePrinter(request)) {
                PrintTo(doc, *chosen, title);
            }
        });
        hooks().showPreview(window);
        return;
    }
    PrintTo(doc, target(), Titulo);
}

void TRDprint::PrintTo(const Document& doc, const PrintTarget& target, const std::string& title) {
    if (target.fromPage > 0) {
        PrintTo(pagesOf(doc, target.fromPage, target.toPage), {target.printer, target.port}, title);
        return;
    }
    if (target.printer.empty() && endsWithPdf(target.port)) {
        WritePdf(doc, target.port, title);
        return;
    }
    // A spooler printer gets no job for a document without pages; a port gets its empty stream.
    const bool spooled =
        !target.printer.empty() || target.port.empty() || IsClassicPortName(target.port);
    if (doc.pages.empty() && spooled) {
        return;
    }
    SendRaw(
        target, [&doc](const PieceBuffer::HandOn& out) { WriteEscP(doc, out); }, title);
}

} // namespace textprint
