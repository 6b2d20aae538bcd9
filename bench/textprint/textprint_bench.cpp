// A day's print run of the text-page kit: 1,000 pages of 60 entries each, to the JSON dump and to
// the ESC/P byte stream; and the same pages placed through the component and sent to a port.
#include "textprint/escp.h"
#include "textprint/jsondump.h"
#include "textprint/trdprint.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace textprint;

constexpr int kPages = 1000;
constexpr int kEntriesPerPage = 60;

// Invoice-like content: a header with expanded and pitch texts, item lines, a footer.
void fill(TRDprint& rd) {
    rd.TamanhoQteLinhas = 72;
    rd.TamanhoQteColunas = 170;
    rd.FonteTamanhoPadrao = TFonteTamanhoPadrao::S20cpp;
    rd.Abrir();
    for (int page = 0; page < kPages; ++page) {
        if (page != 0) {
            rd.NovaPagina();
        }
        rd.ImpF(6, 5, "MORVELO INDUSTRIA DE ALIMENTOS LTDA", Atributo::Expandido);
        rd.ImpF(7, 148, std::to_string(100000 + page), Atributo::Expandido);
        rd.ImpF(14, 5, "VENDA DE PRODUÇÃO DO ESTABELECIMENTO", Atributo::Cpp17);
        for (int i = 3; i < kEntriesPerPage; ++i) {
            const int line = 28 + i / 4;
            const int col = 5 + (i % 4) * 40;
            rd.Imp(line, col, "ITEM " + std::to_string(i) + " PICANHA BOVINA KG 1.234,56");
        }
    }
}

Document makeDocument() {
    TRDprint rd;
    rd.PortaComunicacao = "/dev/null";
    fill(rd);
    rd.Fechar();
    return rd.UltimoDocumento();
}

void BM_DumpJson(benchmark::State& state) {
    const Document doc = makeDocument();
    for (auto _ : state) {
        benchmark::DoNotOptimize(DumpJson(doc));
    }
    state.SetItemsProcessed(state.iterations() * kPages);
}
BENCHMARK(BM_DumpJson)->Unit(benchmark::kMillisecond);

void BM_EncodeEscP(benchmark::State& state) {
    const Document doc = makeDocument();
    for (auto _ : state) {
        benchmark::DoNotOptimize(EncodeEscP(doc));
    }
    state.SetItemsProcessed(state.iterations() * kPages);
}
BENCHMARK(BM_EncodeEscP)->Unit(benchmark::kMillisecond);

// Placing every entry through Imp/ImpF, sorting on Fechar and writing the stream to a device.
void BM_PlaceAndPrintToPort(benchmark::State& state) {
    for (auto _ : state) {
        TRDprint rd;
        rd.PortaComunicacao = "/dev/null";
        fill(rd);
        rd.Fechar();
    }
    state.SetItemsProcessed(state.iterations() * kPages);
}
BENCHMARK(BM_PlaceAndPrintToPort)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
