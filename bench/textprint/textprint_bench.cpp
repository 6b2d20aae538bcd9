// A day's print run of the text-page kit: 1,000 pages of 60 entries each, to the JSON dump and to
// the ESC/P byte stream; and the same pages placed through the component and sent to a port.
// Then 1,000 invoice forms of 257 short entries a page, the shape of the mirror run's pages, to
// both writers (their cost per entry is what the form run spends).
#include "textprint/escp.h"
#include "textprint/jsondump.h"
#include "textprint/trdprint.h"

#include <benchmark/benchmark.h>

#include <array>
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

constexpr int kFormEntriesPerPage = 257;

// An invoice form page: a header, item lines of short fields at increasing columns, a footer;
// most texts 1 to 15 bytes of plain ASCII, a few long ones and an accented word, a dozen at
// other attributes.
Page makeFormPage(int number) {
    static constexpr std::array<const char*, 12> kFields = {
        "    101",    "PRODUTO 101", "02013000", "      10,500", "000", "KG", "    004",
        "    100,00", "12/2026",     "1",        "ISENTO",       "SC"};
    static constexpr std::array<unsigned, 4> kOther = {Atributo::Expandido, Atributo::Cpp17,
                                                       Atributo::Negrito, Atributo::Cpp12};
    Page page;
    page.lines = 72;
    page.columns = 170;
    page.lpi = 6;
    page.cpi = 20;
    for (int i = 0; i < kFormEntriesPerPage; ++i) {
        const int line = 5 + i / 4;
        const int col = 5 + (i % 4) * 38 + (i % 3) * 3;
        std::string text = kFields[static_cast<std::size_t>((i * 7 + number) % 12)];
        if (i % 64 == 17) {
            text = "ESTA NF ACOMPANHA SELO FISCAL N. SF-77 ENTREGAR NA DOCA 3";
        } else if (i % 128 == 33) {
            text = "PRODUÇÃO";
        }
        const unsigned attrs = i % 21 == 5 ? kOther[static_cast<std::size_t>(i / 21 % 4)] : 0;
        page.Add(line, col, text, attrs);
    }
    SortEntries(page);
    return page;
}

Document makeFormDocument() {
    Document doc;
    for (int page = 0; page < kPages; ++page) {
        doc.pages.push_back(makeFormPage(page));
    }
    return doc;
}

// One writer over the form-sized document, entries per second.
template <typename Writer> void writeForms(benchmark::State& state, Writer write) {
    const Document doc = makeFormDocument();
    for (auto _ : state) {
        benchmark::DoNotOptimize(write(doc));
    }
    state.SetItemsProcessed(state.iterations() * kPages * kFormEntriesPerPage);
}

void BM_DumpJsonForm(benchmark::State& state) {
    writeForms(state, [](const Document& doc) { return DumpJson(doc); });
}
BENCHMARK(BM_DumpJsonForm)->Unit(benchmark::kMillisecond);

void BM_EncodeEscPForm(benchmark::State& state) {
    writeForms(state, [](const Document& doc) { return EncodeEscP(doc); });
}
BENCHMARK(BM_EncodeEscPForm)->Unit(benchmark::kMillisecond);

// Placing every entry through Imp/ImpF, sorting on Fechar and writing the stream to a device
// that discards it (not the null port, for which the kit encodes nothing).
void BM_PlaceAndPrintToPort(benchmark::State& state) {
    for (auto _ : state) {
        TRDprint rd;
        rd.PortaComunicacao = "/dev/zero";
        fill(rd);
        rd.Fechar();
    }
    state.SetItemsProcessed(state.iterations() * kPages);
}
BENCHMARK(BM_PlaceAndPrintToPort)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
