// The cost of registering every binding unit, as the library does once at load. Registering again
// into filled registries is not that cost (each pass appends to what the last one left), so each
// pass starts from registries holding only the runtime's own types, as at load.
//
// BM_RegisterAtLoad/first is the first pass of the process (cold code and tables, one
// iteration); BM_RegisterAtLoad/reset repeats the pass after resetting the registries, outside
// the timed part.

#include "soap/binding.h"
#include "soaprt/typeregistry.h"

#include <benchmark/benchmark.h>

namespace {

void RegisterAll() {
    for (const soap::TBindingUnit* unit : soap::BindingUnits()) {
        soap::RegisterBindingUnit(*unit);
    }
}

void BM_RegisterAtLoad(benchmark::State& state) {
    soaprt::RemTypeRegistry(); // the runtime's own registration happens before load
    for (auto _ : state) {
        state.PauseTiming();
        soaprt::ResetRegistries();
        state.ResumeTiming();
        RegisterAll();
    }
    state.SetLabel(std::to_string(soap::BindingUnits().size()) + " units");
}
// Registered first so that it runs first: the one pass a process really makes at load.
BENCHMARK(BM_RegisterAtLoad)
    ->Name("BM_RegisterAtLoad/first")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegisterAtLoad)->Name("BM_RegisterAtLoad/reset")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
