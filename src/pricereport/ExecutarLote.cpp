// ExecutarLote: the batch run of the multiple price tables report.

#include "LoteVEN119.h"

#include "RelatorioVEN119.h"
#include "ValidacaoFiltros.h"

#include "datamodule/U_Datamodule_Library.h"

#include "db/query.h"
#include "print/readiness.h"
#include "report/devices.h"
#include "report/pagedump.h"
#include "rtl/exceptions.h"
#include "rtl/strutils.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QString>

#include <cstdint>
#include <optional>

namespace pricereport {

namespace {

// The company when the user may work with it, with its default warehouse (as the window's
// company list gives it); raises otherwise.
std::int64_t AlmoxarifadoPadrao(std::int64_t empresa) {
    // An unknown company, one without a row in parametros and one the user has no permission for
    // all give no row, so they end in the same message.
    db::TQuery query(kBancoRelatorio);
    query.SQL().SetText("SELECT P.ALMOXARIFADO_PADRAO\n"
                        "  FROM qorda_fis.empresa E, qorda_ven.parametros P\n"
                        " WHERE P.CODIGO_EMPRESA = E.CODIGO_EMPRESA\n"
                        "   AND E.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
                        "   AND QORDA.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1");
    query.ParamByName("CODIGO_EMPRESA").SetAsInteger(empresa);
    query.Open();
    if (query.Eof()) {
        throw rtl::Exception("Empresa " + std::to_string(empresa) + " não localizada.");
    }
    // A company without a default warehouse yields 0, which the filters read as every warehouse.
    return query.Fields(0).IsNull() ? 0 : query.Fields(0).AsInteger();
}

// Zero passes without a query because it stands for every warehouse; other codes must have a name
// within this company.
void ValidarAlmoxarifado(std::int64_t empresa, std::int64_t almoxarifado) {
    if (almoxarifado != 0 && NomeAlmoxarifado(empresa, almoxarifado).IsNull()) {
        throw rtl::Exception(kAlmoxarifadoNaoLocalizado);
    }
}

// A blank row passes, since it means no table was chosen.
void ValidarTabela(std::int64_t empresa, const std::string& tabela) {
    if (!rtl::Trim(tabela).empty() && DescricaoTabelaListavel(empresa, tabela).IsNull()) {
        throw rtl::Exception(TabelaNaoLocalizada(tabela));
    }
}

// Works on a copy, so the request keeps telling a value that was given from one that was left out.
// The company is settled first because the default warehouse and both code checks depend on it.
FiltrosVEN119 FiltrosCompletos(const PedidoLote& pedido) {
    FiltrosVEN119 filtros = pedido.Filtros;
    filtros.CodigoEmpresa = pedido.Empresa ? *pedido.Empresa : EmpresaAtual().AsInteger();
    // A null or zero session company ends the run here, before any query is made with it.
    if (filtros.CodigoEmpresa == 0) {
        throw rtl::Exception("Informe a empresa: a sessão não tem empresa atual.");
    }
    // Called even when the request names its own warehouse, because this query is also the check
    // that the user may work with the company.
    const std::int64_t padrao = AlmoxarifadoPadrao(filtros.CodigoEmpresa);
    // An explicit ALMOXARIFADO=0 is kept as 0, every warehouse; only a missing line takes the
    // default.
    filtros.CodigoAlmoxarifado = pedido.Almoxarifado ? *pedido.Almoxarifado : padrao;
    ValidarAlmoxarifado(filtros.CodigoEmpresa, filtros.CodigoAlmoxarifado);
    for (const std::string& tabela : filtros.Tabelas) {
        ValidarTabela(filtros.CodigoEmpresa, tabela);
    }
    return filtros;
}

// The printer path refuses a queue that would not print (see report::PrintReport); asking here
// too refuses it before the tables are read and laid out.
void ConferirImpressora(const std::string& nome) {
    if (QPrinterInfo::printerInfo(QString::fromStdString(nome)).isNull()) {
        throw rtl::Exception("Impressora não encontrada: " + nome);
    }
    print::CheckPrinterReady(nome);
}

// With a page dump the pages are laid out once and written to both outputs.
void EnviarComDump(report::Report& relatorio, const PedidoLote& pedido) {
    // Dump and device output come from this one document, so both show the same pages. The dump is
    // written first and is therefore already on disk if the PDF or the printer then fails.
    const report::Document documento = relatorio.Generate();
    report::WritePageDump(documento, QString::fromStdString(pedido.Dump));
    if (pedido.Dispositivo == kDispositivoPdf) {
        report::WritePdf(documento, QString::fromStdString(pedido.Destino));
        return;
    }
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setPrinterName(QString::fromStdString(pedido.Destino));
    report::SetUpPrinter(impressora, documento.Paper);
    report::PrintDocument(documento, impressora);
}

void Enviar(report::Report& relatorio, const PedidoLote& pedido) {
    // LerPedidoLote lets only two devices through, so anything other than PDF here is the printer.
    if (pedido.Dispositivo == kDispositivoPdf) {
        relatorio.SetDeviceType(report::dtPDFFile);
        relatorio.SetTextFileName(pedido.Destino);
    } else {
        relatorio.SetDeviceType(report::dtPrinter);
        relatorio.SetPrinterName(pedido.Destino);
        relatorio.SetShowPrintDialog(false);
    }
    relatorio.Print();
}

} // namespace

// Checks run from cheapest to dearest: the printer, then the codes, then the report's own data. An
// exception from any step goes straight to the caller, and nothing is sent to the device before
// all the codes have passed.
void ExecutarLote(const PedidoLote& pedido) {
    if (pedido.Dispositivo == kDispositivoImpressora) {
        ConferirImpressora(pedido.Destino);
    }
    const FiltrosVEN119 filtros = FiltrosCompletos(pedido);
    RelatorioVEN119 relatorio;
    relatorio.Abrir(filtros);
    if (pedido.Dump.empty()) {
        Enviar(relatorio.ppRelatorio, pedido);
    } else {
        EnviarComDump(relatorio.ppRelatorio, pedido);
    }
    relatorio.Q_Relatorio.Close();
}

} // namespace pricereport
