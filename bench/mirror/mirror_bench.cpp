// 1,000 invoices of 20 items each: the Morvelo run to a page dump, against the bare execution,
// on the same connection, of the queries the run opens for each invoice. Both report invoices
// per second; BM_MorveloRunOverBare times the two in turn and reports their ratio.

#include "fixture.h"
#include "paired.h"

#include "app/application.h"
#include "datamodule/U_Datamodule_Library.h"
#include "db/query.h"
#include "mirror/U_ImprimirEspelhoMorvelo.h"
#include "mirror/execucao.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using mirrorbench::BareQueries;
using mirrorbench::Tally;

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

std::filesystem::path DumpPath() {
    return std::filesystem::temp_directory_path() / "qorda-bench-mirror.json";
}

std::filesystem::path StreamPath() {
    return std::filesystem::temp_directory_path() / "qorda-bench-mirror.prn";
}

// What the run writes, by the benchmark's argument:
//   1  the JSON dump, the stream to the null port as a dump-only run of qorda-host prints it
//      (the measured case);
//   0  nothing: the pages alone, to show what the dump costs;
//   2  the ESC/P stream to a file and the dump, everything a printing run with a dump writes.
void SetOutput(mirrortest::MirrorFixture& fixture, const std::int64_t what) {
    fixture.Form().RDprint.ArquivoDump = what != 0 ? DumpPath().string() : std::string();
    fixture.PortaImpressao = what == 2 ? StreamPath().string() : textprint::kPortaNula;
}

void ResetOutput(mirrortest::MirrorFixture& fixture) {
    std::filesystem::remove(DumpPath());
    std::filesystem::remove(StreamPath());
    fixture.Form().RDprint.ArquivoDump.clear();
    fixture.PortaImpressao = textprint::kPortaNula;
}

void ReportInvoices(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kNotas);
    state.counters["invoices/s"] = benchmark::Counter(
        static_cast<double>(kNotas), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_MorveloRunToDump(benchmark::State& state) {
    auto& fixture = Fixture();
    SetOutput(fixture, state.range(0));
    for (auto _ : state) {
        // The host opens the selection before each call; the bare side does it once, untimed.
        state.PauseTiming();
        fixture.OpenSelection();
        state.ResumeTiming();
        const auto& doc = fixture.Print();
        benchmark::DoNotOptimize(doc.pages.size());
    }
    ResetOutput(fixture);
    ReportInvoices(state);
}

void BM_BarePerInvoiceQueries(benchmark::State& state) {
    auto& fixture = Fixture();
    fixture.Form().AbrirConsultasDaSelecao(1);
    for (auto _ : state) {
        BareQueries(fixture.Form());
    }
    ReportInvoices(state);
}

// The run with its outputs (by the argument, as above) and the bare queries one after the other
// in every iteration, so that both sides of the ratio see the same state of the machine: on a
// shared machine, the speed of the processor can change between two benchmarks run minutes
// apart. Reports each side's time per 1,000 invoices and the ratios, in CPU time and on the
// clock (a user waits for the clock).
void BM_MorveloRunOverBare(benchmark::State& state) {
    auto& fixture = Fixture();
    SetOutput(fixture, state.range(0));
    Tally run;
    Tally bare;
    const auto timeRun = [&] {
        fixture.OpenSelection();
        run.Time([&] { benchmark::DoNotOptimize(fixture.Print().pages.size()); });
    };
    const auto timeBare = [&] {
        fixture.Form().AbrirConsultasDaSelecao(1);
        bare.Time([&] { BareQueries(fixture.Form()); });
    };
    // One untimed round of each first: statements prepared, memory taken, file created.
    timeRun();
    timeBare();
    run = bare = Tally{};
    mirrorbench::InTurn(state, timeRun, timeBare);
    ResetOutput(fixture);
    const double n = static_cast<double>(state.iterations());
    state.counters["run_ms"] = run.cpu.count() / n;
    state.counters["bare_ms"] = bare.cpu.count() / n;
    state.counters["ratio"] = run.cpu / bare.cpu;
    state.counters["wall_ratio"] = run.wall / bare.wall;
}

BENCHMARK(BM_MorveloRunToDump)
    ->Arg(1)
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_BarePerInvoiceQueries)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_MorveloRunOverBare)->Arg(2)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond);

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
