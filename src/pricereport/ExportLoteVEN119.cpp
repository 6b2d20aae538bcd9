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

#include <QGuiApplication>

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>

namespace {

void Copiar(const std::string& texto, char* mensagem, int tamanho) {
    if (mensagem == nullptr || tamanho <= 0) {
        return;
    }
    std::size_t n = std::min(texto.size(), static_cast<std::size_t>(tamanho - 1));
    // Never cut a UTF-8 character in two.
    while (n > 0 && n < texto.size() && (static_cast<unsigned char>(texto[n]) & 0xC0) == 0x80) {
        --n;
    }
    std::memcpy(mensagem, texto.data(), n);
    mensagem[n] = '\0';
}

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

// A lost server in the session's language (the error texts of the database are out of reach
// then), with the server's own reason and without the statement, as the host says it.
std::string TextoDaFalha(const db::EServerFault& falha) {
    const app::TsiLangDispatcher* idiomas = app::TsiLangDispatcher::Main();
    return db::ServerFaultText(falha.Fault(), idiomas != nullptr ? idiomas->ActiveLanguage() : 1) +
           "\n" + falha.EngineMessage();
}

} // namespace

QORDA_EXPORT QORDA_CALL int Ex_RTabelaPrecoMultiplasLote(const char* filtros,
                                                         const char* dispositivo,
                                                         const char* destino, char* mensagem,
                                                         int tamanhoMensagem) {
    Copiar("", mensagem, tamanhoMensagem);
    try {
        Executar(filtros, dispositivo, destino);
        return 0;
    } catch (const db::EServerFault& e) {
        Copiar(TextoDaFalha(e), mensagem, tamanhoMensagem);
    } catch (const std::exception& e) {
        Copiar(e.what(), mensagem, tamanhoMensagem);
    } catch (...) {
        Copiar("Erro desconhecido.", mensagem, tamanhoMensagem);
    }
    return 1;
}
