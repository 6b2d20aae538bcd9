#pragma once
// The multiple price tables report run without its window: the statement Q_Relatorio, the data
// pipeline over it and the page layout ppRelatorio. The filter window and the batch entry point
// both hand it the filters and then send ppRelatorio to a device.
//
//   RelatorioVEN119 relatorio;
//   relatorio.Abrir(filtros);                       // binds and opens Q_Relatorio
//   relatorio.ppRelatorio.SetDeviceType(report::dtPDFFile);
//   relatorio.ppRelatorio.SetTextFileName("ven119.pdf");
//   relatorio.ppRelatorio.Print();                  // before print: logo, stock columns

#include "FiltrosVEN119.h"

#include "db/query.h"
#include "report/querydatasource.h"
#include "report/report.h"

#include <QImage>

#include <functional>
#include <memory>
#include <string>

namespace pricereport {

inline constexpr const char* kBancoRelatorio = "Data_Base";

class RelatorioVEN119 {
public:
    // The logo of the report; nothing when there is none. LogotipoEmpresa by default.
    using CarregarLogotipo = std::function<std::unique_ptr<QImage>()>;

    explicit RelatorioVEN119(std::string databaseName = kBancoRelatorio,
                             CarregarLogotipo logotipo = {});
    RelatorioVEN119(const RelatorioVEN119&) = delete;
    RelatorioVEN119& operator=(const RelatorioVEN119&) = delete;

    // Closes Q_Relatorio, binds the filters, shows the bands of the grouping option, opens it and
    // keeps the stock-column option for the next print. Database errors pass to the caller and
    // leave the statement closed.
    void Abrir(const FiltrosVEN119& filtros);

    // Whether the printed page leaves the stock columns out (the window's check box).
    void SetOcultarEstoque(bool ocultar) { ocultarEstoque_ = ocultar; }
    bool OcultarEstoque() const { return ocultarEstoque_; }

    // The report's before-print step: the logo, loaded once for the life of this object and
    // only while ppImage1 is visible (marked loaded before the attempt, failures ignored), the
    // stock columns, and the company's name when there is no row to print it from.
    void ppRelatorioBeforePrint();

    db::TQuery Q_Relatorio;
    report::QueryDataSource ppDBPipeline1;
    report::Report ppRelatorio;

private:
    std::string NomeEmpresaSemDados() const;

    CarregarLogotipo logotipo_;
    bool ocultarEstoque_ = false;
    std::int64_t empresa_ = 0;
};

} // namespace pricereport
