#pragma once
// TRDprint, the text-page print component: a document of pages, each a grid of lines by columns
// at a default pitch and line spacing, on which texts are placed at (line, column) with font
// attributes; Fechar prints the pages on a dot-matrix printer (ESC/P) or shows them in the kit's
// preview, and writes the PDF and JSON dump when asked.
//
// Use: set the geometry, Abrir, any number of Imp/ImpF (in any order within a page) and
// NovaPagina, then Fechar. A position the page cannot hold (line or column below 1 or 1000 and
// above, column beyond TamanhoQteColunas) is reported through the error channel (AoErro, and
// always recorded in Erros) and skipped; the document goes on. Lines beyond TamanhoQteLinhas are
// accepted: they print further down the paper and the preview shows them below the page's end.
//
// Where Fechar prints: NomeImpressora when set (a raw job on that spooler printer); otherwise
// PortaComunicacao: a device or file path is written (a file atomically), a classic port name
// ("LPT1", "PRN", ...) or an empty port means the spooler's default printer. The host's print
// dialog sets these two members.

#include "textprint/hooks.h"
#include "textprint/pagemodel.h"

#include <QObject>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace textprint {

struct TOpcoesPreview {
    bool Preview = false; // true: Fechar shows the preview; false: Fechar prints
};

// A position the component refused.
struct TRDprintErro {
    int pagina = 0; // 1-based page of the document
    int linha = 0;
    int coluna = 0;
    std::string texto;
    std::string mensagem;
};

class TRDprint : public QObject {
    Q_OBJECT
public:
    explicit TRDprint(QObject* parent = nullptr);
    ~TRDprint() override;

    TOpcoesPreview OpcoesPreview;
    int TamanhoQteLinhas = 66;
    int TamanhoQteColunas = 80;
    TTamanhoQteLPP TamanhoQteLPP = TTamanhoQteLPP::Seis;
    TFonteTamanhoPadrao FonteTamanhoPadrao = TFonteTamanhoPadrao::S10cpp;

    std::string NomeImpressora;            // spooler printer; empty: the port decides
    std::string PortaComunicacao = "LPT1"; // device or file path, or a classic port name
    std::string Titulo = "Documento";      // the print job's title
    std::string ArquivoPdf;                // when set, Fechar also writes the pages as PDF here
    std::string ArquivoDump;               // when set, Fechar also writes the JSON dump here

    // Error channel: called for each refused position (after it is recorded). It may throw to
    // stop the caller; by default the refusal is only recorded and the document goes on.
    std::function<void(const TRDprintErro&)> AoErro;

    // Starts a new document at page 1 (a document still open is dropped). Returns true.
    bool Abrir();
    // Places text at (linha, coluna) of the current page with the default pitch and style;
    // an empty text places nothing. The page keeps its own copy of the text.
    void Imp(int linha, int coluna, std::string_view texto) { ImpF(linha, coluna, texto, 0); }
    // As Imp, with the font-attribute set of Atributo.
    void ImpF(int linha, int coluna, std::string_view texto, unsigned atributos) {
        if (texto.empty()) {
            return;
        }
        if (open_ && fits(linha, coluna)) [[likely]] {
            doc_.pages.back().Add(linha, coluna, texto, atributos & Atributo::Todos);
            return;
        }
        refusePosition(linha, coluna, texto);
    }
    // Ends the current page; later positions refer to the next page.
    void NovaPagina();
    // Ends the document and prints it or shows the preview, then writes the requested PDF and
    // dump. The component is closed (free for the next document) even when an output fails; the
    // first failure is raised after every output has been tried. A document on which nothing
    // was placed is empty: it has no pages, sends no job to a spooler printer, and writes an
    // empty stream to a port file, an empty dump and a PDF without pages, so that no output
    // of an earlier run is left looking like this one's.
    void Fechar();

    bool Aberto() const { return open_; }
    int PaginaAtual() const { return static_cast<int>(doc_.pages.size()); }
    const std::vector<TRDprintErro>& Erros() const { return erros_; }
    // The document the last Fechar ended, pages sorted.
    const Document& UltimoDocumento() const { return last_; }

    // Prints a finished document to a target: ESC/P as a raw job or to a port, or the PDF when
    // the port is a file name ending in ".pdf" (the print dialog's "print to file").
    static void PrintTo(const Document& doc, const PrintTarget& target, const std::string& title);

private:
    static constexpr int kLimit = 1000; // lines and columns stop below this

    // Whether the current page of the open document holds the position.
    bool fits(int linha, int coluna) const {
        return linha >= 1 && coluna >= 1 && linha < kLimit && coluna < kLimit &&
               coluna <= doc_.pages.back().columns;
    }
    // Reports why ImpF placed nothing at the position.
    void refusePosition(int linha, int coluna, std::string_view texto);
    Page newPage() const;
    void refuse(int linha, int coluna, std::string_view texto, const std::string& mensagem);
    PrintTarget target() const;
    void printOrPreview(const Document& doc);

    bool open_ = false;
    Document doc_;
    Document last_;
    std::vector<TRDprintErro> erros_;
};

} // namespace textprint
