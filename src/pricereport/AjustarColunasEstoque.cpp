// AjustarColunasEstoque: the stock columns of the report, shown or left out of the page.

#include "ppRelatorio.h"

#include "report/report.h"

namespace pricereport {

namespace {

// The elements that show stock: caption boxes and titles, volume, weight and unit, their rules.
constexpr const char* kElementosEstoque[] = {
    "ppShape3", "ppShape5",  "ppShape6",  "ppShape1",  "ppLabel9", "ppLabel6", "ppLabel7",
    "ppLabel8", "ppDBText5", "ppDBText6", "ppDBText8", "ppLine4",  "ppLine5",  "ppLine7",
};

// Widths and left edges in report inches, with the stock columns shown and hidden.
struct Medida {
    const char* nome;
    double larguraVisivel;
    double larguraOculto;
    double esquerdaVisivel;
    double esquerdaOculto;
};

constexpr Medida kMedidas[] = {
    {"ppLine17", 6.6042, 4.7366, 4.6042, 6.4688}, {"ppLine18", 6.6042, 4.7366, 4.6042, 6.4688},
    {"ppLine19", 6.6042, 4.7366, 4.6042, 6.4688}, {"ppLine20", 6.6042, 4.7366, 4.6042, 6.4688},
    {"ppDBText4", 2.5729, 3.418, 0.6979, 0.6979}, {"ppLabel3", 2.5729, 3.418, 0.6979, 0.6979},
    {"ppLabel4", 0.9583, 2.1686, 3.4064, 4.2411}, {"ppDBText7", 0.9583, 2.1686, 3.4064, 4.2411},
};

} // namespace

void AjustarColunasEstoque(report::Report& relatorio, bool ocultar) {
    const bool visivel = !ocultar;
    for (const char* nome : kElementosEstoque) {
        relatorio.Get<report::Element>(nome).SetVisible(visivel);
    }
    for (const Medida& m : kMedidas) {
        relatorio.Get<report::Element>(m.nome).SetWidth(visivel ? m.larguraVisivel
                                                                : m.larguraOculto);
    }
    for (const Medida& m : kMedidas) {
        relatorio.Get<report::Element>(m.nome).SetLeft(visivel ? m.esquerdaVisivel
                                                               : m.esquerdaOculto);
    }
}

} // namespace pricereport
