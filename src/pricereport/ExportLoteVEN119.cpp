// Ex_RTabelaPrecoMultiplasLote: the multiple price tables report (VEN119) for scheduled jobs,
// with no window, on the connection bound by DBSync (or, after a DBSync with a null handle, the
// library's own connection opened with the parameter list DBSync stored).
//
//   int Ex_RTabelaPrecoMultiplasLote(const char* filtros, const char* dispositivo,
//                                    const char* destino, char* mensagem, int tamanhoMensagem);
//
// filtros      UTF-8 lines "NAME=VALUE": EMPRESA, ALMOXARIFADO, TABELA1 ... TABELA7, QUEBRA,
//              ORDEM, ITENS_COM_ESTOQUE, OCULTAR_ESTOQUE, DUMP (see LoteVEN119.h); may be null
//              (all defaults, which gives an empty report: no table chosen)
// dispositivo  "PDF" or "PRINTER"
// destino      the PDF file, or the printer's name (printed without a dialog)
// mensagem     receives the error text (UTF-8, always terminated, cut to fit) when the run fails;
//              may be null when tamanhoMensagem is 0
// Returns 0 when the report was written, 1 when it failed. Call it after DBSync and before
// LibExit, from the thread that owns the host's Qt GUI application; no exception leaves it.

#include "LoteVEN119.h"

#include "app/language.h"
#include "datamodule/U_Datamodule_Library.h"
#include "db/pgfault.h"
#include "rtl/export.h"
#include "rtl/messagebuffer.h"

#include <QGuiApplication>

#include <exception>
#include <string>

namespace {

void Executar(const char* filtros, const char* dispositivo, const char* destino) {
    if (DataModule_Library == nullptr) {
        throw std::runtime_error("A biblioteca não está carregada (LibExit já foi chamado).");
    }
    // After a DBSync with a null handle nothing is bound: like every query of the library, the
    // report opens the library's own connection with the parameter list DBSync stored.
    if (!DataModule_Library->Database1.Connected()) {
        DataModule_Library->Database1.Open();
    }
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        throw std::runtime_error("O relatório precisa da aplicação gráfica do host.");
    }
    pricereport::ExecutarLote(pricereport::LerPedidoLote(filtros != nullptr ? filtros : "",
                                                         dispositivo != nullptr ? dispositivo : "",
                                                         destino != nullptr ? destino : ""));
}

// The session's language: a lost server's text is the library's own, the error texts of the
// database being out of reach then.
int Idioma() {
    const app::TsiLangDispatcher* idiomas = app::TsiLangDispatcher::Main();
    return idiomas != nullptr ? idiomas->ActiveLanguage() : 1;
}

} // namespace

QORDA_EXPORT QORDA_CALL int Ex_RTabelaPrecoMultiplasLote(const char* filtros,
                                                         const char* dispositivo,
                                                         const char* destino, char* mensagem,
                                                         int tamanhoMensagem) {
    return rtl::ReportFailure([&] { Executar(filtros, dispositivo, destino); }, mensagem,
                              tamanhoMensagem,
                              [](const std::exception& e) { return db::FailureText(e, Idioma()); });
}
