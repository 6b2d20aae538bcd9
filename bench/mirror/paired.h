#pragma once
// What both mirror benchmarks (on the embedded file and on a server) time against the run: the
// statements the Morvelo run opens for each invoice, executed bare, and the tally that adds up
// the two sides' times when they run in turn.

#include "datamodule/U_Datamodule_Library.h"
#include "db/query.h"
#include "mirror/U_Espelho_Nota_Saida.h"
#include "mirror/execucao.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

namespace mirrorbench {

inline void Reopen(db::TQuery& query, double sequencial) {
    query.Close();
    if (auto* p = query.FindParam("SEQUENCIAL_NOTA_SAIDA"))
        p->SetAsFloat(sequencial);
    query.Open();
    for (query.First(); !query.Eof(); query.Next())
        benchmark::DoNotOptimize(query.Fields(0).AsString());
}

// The same statements the run opens for each invoice, read row by row and nothing printed.
inline void BareQueries(TF_Espelho_Nota_Saida& form) {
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

// Time of the process on the processor (every thread of it: the run writes its page dump on a
// thread of its own), and on the clock, added up over pieces of work.
struct Tally {
    using Ms = std::chrono::duration<double, std::milli>;
    Ms cpu{};
    Ms wall{};

    template <typename Work> void Time(Work&& work) {
        const auto cpuBefore = ProcessCpu();
        const auto wallBefore = std::chrono::steady_clock::now();
        work();
        wall += std::chrono::steady_clock::now() - wallBefore;
        cpu += ProcessCpu() - cpuBefore;
    }

    static std::chrono::nanoseconds ProcessCpu() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
    }
};

// Runs both sides in every iteration of state, each going first in every other one, so that
// neither always finds the caches (the machine's, the server's) as the other left them.
template <typename Run, typename Bare>
void InTurn(benchmark::State& state, Run&& timeRun, Bare&& timeBare) {
    bool runFirst = true;
    for (auto _ : state) {
        if (runFirst) {
            timeRun();
            timeBare();
        } else {
            timeBare();
            timeRun();
        }
        runFirst = !runFirst;
    }
}

} // namespace mirrorbench
