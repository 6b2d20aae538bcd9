/*
 * Runs one report object over many prints. The constructor sets the statement and builds the
 * layout once; Abrir then rebinds and reopens the query for each set of filters. Printing calls
 * back into ppRelatorioBeforePrint, which uses the options Abrir stored and the state of the query
 * it opened.
 */
#include "RelatorioVEN119.h"

#include "Q_Relatorio.h"
#include "ppRelatorio.h"

#include "datamodule/U_Datamodule_Library.h"

namespace pricereport {

RelatorioVEN119::RelatorioVEN119(std::string databaseName, CarregarLogotipo logotipo)
    : Q_Relatorio(std::move(databaseName)), ppDBPipeline1(Q_Relatorio), ppRelatorio("ppRelatorio"),
      logotipo_(logotipo ? std::move(logotipo) : CarregarLogotipo(LogotipoEmpresa)) {
    PrepararQ_Relatorio(Q_Relatorio);
    ConstruirPpRelatorio(ppRelatorio);
    ppRelatorio.SetDataPipeline(&ppDBPipeline1);
    // The callback holds this, so the object must stay where it was built.
    ppRelatorio.BeforePrint = [this] { ppRelatorioBeforePrint(); };
}

void RelatorioVEN119::Abrir(const FiltrosVEN119& filtros) {
    Q_Relatorio.Close();
    BindQ_Relatorio(Q_Relatorio, filtros);
    MostrarBandasQuebra(ppRelatorio, filtros.Quebra);
    ocultarEstoque_ = filtros.OcultarInformacaoEstoque;
    empresa_ = filtros.CodigoEmpresa;
    // Opened last: the bands and the stored options are ready by then.
    Q_Relatorio.Open();
}

void RelatorioVEN119::ppRelatorioBeforePrint() {
    auto& imagem = ppRelatorio.Get<report::Image>("ppImage1");
    if (imagem.Tag() == 0 && imagem.Visible()) {
        imagem.SetTag(1);
        try {
            if (std::unique_ptr<QImage> logo = logotipo_()) {
                imagem.SetPicture(*logo);
            }
        } catch (...) {
            // The report prints without a logo; a failed load is not tried again.
        }
    }
    AjustarColunasEstoque(ppRelatorio, ocultarEstoque_);
    // Set on each print, so a name shown for an empty result is cleared once rows exist.
    ppRelatorio.Get<report::Label>("ppLabelEmpresa")
        .SetCaption(Q_Relatorio.Active() && Q_Relatorio.IsEmpty() ? NomeEmpresaSemDados() : "");
}

// As P_EMPRESA reads it: "code - legal name".
std::string RelatorioVEN119::NomeEmpresaSemDados() const {
    db::TQuery empresa(Q_Relatorio.DatabaseName());
    empresa.SQL().Add("SELECT :CODIGO_EMPRESA || ' - ' || RAZAO_SOCIAL P_EMPRESA");
    empresa.SQL().Add("  FROM QORDA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
    empresa.ParamByName("CODIGO_EMPRESA").SetAsInteger(empresa_);
    empresa.Open();
    return empresa.IsEmpty() ? std::string() : empresa.FieldByName("P_EMPRESA").AsString();
}

} // namespace pricereport
