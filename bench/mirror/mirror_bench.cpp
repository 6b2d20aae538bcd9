// 1,000 invoices of 20 items each: the Morvelo run to a page dump, against the bare execution,
// on the same connection, of the queries the run opens for each invoice. Both report invoices
// per second.

#include "fixture.h"

#include "app/application.h"
#include "db/query.h"
#include "host/U_Datamodule_Library.h"
#include "mirror/U_ImprimirEspelhoMorvelo.h"
#include "mirror/execucao.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr int kNotas = 1000;
constexpr int kItens = 20;

mirrortest::MirrorFixture& Fixture() {
    static const std::unique_ptr<mirrortest::MirrorFixture> fixture = [] {
        auto f = std::make_unique<mirrortest::MirrorFixture>();
        f->SetParametros({.imprimeFreteNota = 1, .percentualBase = 20, .utilizaSeloFiscal = 1});
        f->ExecNative("BEGIN");
        std::vector<int> selecao;
        for (int i = 1; i <= kNotas; ++i) {
            f->AddNota(mirrortest::Nota{.sequencial = i,
                                        .numero = i,
                                        .ufNota = i % 2 == 0 ? "PR" : "SC",
                                        .itens = kItens,
                                        .descontoPromocional = 2,
                                        .frete = 80,
                                        .observacoesCorpo = "ENTREGAR NA DOCA 3",
                                        .observacoes = {"ICMS DIFERIDO CONFORME RICMS/SC"}});
            selecao.push_back(i);
        }
        f->ExecNative("COMMIT");
        f->Select(selecao);
        return f;
    }();
    return *fixture;
}

// What the run writes, by the benchmark's argument:
//   1  the JSON dump, the stream to the null port as a dump-only run of qorda-host prints it
//      (the measured case);
//   0  nothing: the pages alone, to show what the dump costs;
//   2  the ESC/P stream to a file and the dump, everything a printing run with a dump writes.
void BM_MorveloRunToDump(benchmark::State& state) {
    auto& fixture = Fixture();
    const auto folder = std::filesystem::temp_directory_path();
    const auto dump = folder / "qorda-bench-mirror.json";
    const auto stream = folder / "qorda-bench-mirror.prn";
    fixture.Form().RDprint.ArquivoDump = state.range(0) != 0 ? dump.string() : std::string();
    fixture.PortaImpressao = state.range(0) == 2 ? stream.string() : textprint::kPortaNula;
    for (auto _ : state) {
        // The host opens the selection before each call; the bare side does it once, untimed.
        state.PauseTiming();
        fixture.OpenSelection();
        state.ResumeTiming();
        const auto& doc = fixture.Print();
        benchmark::DoNotOptimize(doc.pages.size());
    }
    std::filesystem::remove(dump);
    std::filesystem::remove(stream);
    fixture.PortaImpressao = textprint::kPortaNula;
    state.SetItemsProcessed(state.iterations() * kNotas);
    state.counters["invoices/s"] = benchmark::Counter(
        static_cast<double>(kNotas), benchmark::Counter::kIsIterationInvariantRate);
}

void Reopen(db::TQuery& query, double sequencial) {
    query.Close();
    if (auto* p = query.FindParam("SEQUENCIAL_NOTA_SAIDA"))
        p->SetAsFloat(sequencial);
    query.Open();
    for (query.First(); !query.Eof(); query.Next())
        benchmark::DoNotOptimize(query.Fields(0).AsString());
}

// The same statements the run opens for each invoice, read row by row and nothing printed.
void BM_BarePerInvoiceQueries(benchmark::State& state) {
    auto& fixture = Fixture();
    TF_Espelho_Nota_Saida& form = fixture.Form();
    form.AbrirConsultasDaSelecao(1);
    for (auto _ : state) {
        form.Q_Imprime_Nota.Close();
        form.Q_Imprime_Nota.SQL().SetText(form.SqlImprimeNota);
        form.Q_Imprime_Nota.SQL().Add(mirror::kLinhaSelecao);
        form.Q_Imprime_Nota.SQL().Add(mirror::kLinhaOrdem);
        form.Q_Imprime_Nota.Open();
        for (; !form.Q_Imprime_Nota.Eof(); form.Q_Imprime_Nota.Next()) {
            const double s = form.Q_Imprime_Nota.FieldByName("SEQUENCIAL_NOTA_SAIDA").AsFloat();
            form.Q_Item_Nota.Close();
            form.Q_Item_Nota.SQL().Assign(form.Q_Item_Nota_Servico.SQL().Lines());
            Reopen(form.Q_Item_Nota, s);
            form.Q_Observacao.Close();
            form.Q_Observacao.SQL().Assign(form.Q_Observacao_MetodoC.SQL().Lines());
            Reopen(form.Q_Observacao, s);
            form.Q_Parametros.ParamByName("CODIGO_EMPRESA").SetAsFloat(1);
            Reopen(form.Q_Parametros, s);
            form.Q_Frete.ParamByName("TIPO_FRETE").SetAsString("1");
            Reopen(form.Q_Frete, s);
            Reopen(form.Q_PesoNota, s);
            form.Q_PesquisaEmpresa.ParamByName("CODIGO_EMPRESA").SetAsFloat(1);
            Reopen(form.Q_PesquisaEmpresa, s);
            benchmark::DoNotOptimize(RamoAtividade(1));
            benchmark::DoNotOptimize(EmpresaAtual());
        }
    }
    state.SetItemsProcessed(state.iterations() * kNotas);
    state.counters["invoices/s"] = benchmark::Counter(
        static_cast<double>(kNotas), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_MorveloRunToDump)->Arg(1)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BarePerInvoiceQueries)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    app::Application().EnsureWindow();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
