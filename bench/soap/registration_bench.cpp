// Time to register every binding unit, as the library does once at load. Each iteration runs the
// units' registration against the process registries (which keep every call), so the figure is
// per full registration pass.

#include "soap/binding.h"
#include "soaprt/typeregistry.h"

#include <benchmark/benchmark.h>

namespace {

void BM_RegisterAllBindings(benchmark::State& state) {
    soaprt::RemTypeRegistry(); // the runtime's own registration happens before load
    for (auto _ : state) {
        for (const soap::TBindingUnit* unit : soap::BindingUnits()) {
            soap::RegisterBindingUnit(*unit);
        }
    }
    state.SetLabel(std::to_string(soap::BindingUnits().size()) + " units");
}
BENCHMARK(BM_RegisterAllBindings)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
