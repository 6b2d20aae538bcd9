#pragma once
// ppRelatorio: the page layout of the multiple price tables report "Relatório Múltiplas Tabelas
// Preço" (VEN119). Landscape A4, report units of inches; page header with the logo, title, company
// and the column captions (stock block and the seven table-number boxes), one detail line per
// product, page footer with user, print time and page number, a closing rule, and three groups
// (family, group, product line) whose bands follow the grouping option.

namespace report {
class Report;
}

namespace pricereport {

// Names of the bands the grouping option shows or hides.
inline constexpr const char* kBandaCabecalhoFamilia = "ppGroupHeaderBanFamilia";
inline constexpr const char* kBandaRodapeFamilia = "ppGroupFooterBanFamilia";
inline constexpr const char* kBandaCabecalhoLinha = "ppGroupHeaderBanLinha";
inline constexpr const char* kBandaRodapeLinha = "ppGroupFooterBanLInha";

// Sets up paper, units and options of an empty report and adds every band, group and element.
void ConstruirPpRelatorio(report::Report& relatorio);

// Shows the family and group bands when `quebra` is 1 and the product line bands when it is 0.
void MostrarBandasQuebra(report::Report& relatorio, int quebra);

// Shows or hides the stock columns (caption boxes, volume, weight, unit and their rules) and moves
// description, brand and the group rules into the freed space when they are hidden.
void AjustarColunasEstoque(report::Report& relatorio, bool ocultar);

} // namespace pricereport
