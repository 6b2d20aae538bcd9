// Cost of the formatting calls a report makes for every printed value.

#include "rtl/format.h"
#include "rtl/variant.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Builds 1,000 values from 0 up to about 12,332.68. Some have a third decimal, such as 86.415 at i
// = 7, so a two-decimal mask has digits to round off.
std::vector<double> Prices() {
    std::vector<double> values;
    for (int i = 0; i < 1000; ++i) {
        values.push_back(i * 12.345 + 0.005 * (i % 7));
    }
    return values;
}

void BM_FormatFloatPrice(benchmark::State& state) {
    const std::vector<double> values = Prices();
    const rtl::TFormatSettings fs;
    // The index wraps at the end of the list, so a run of any length cycles through the 1,000
    // prices and not one repeated value.
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            rtl::FormatFloat("###,###,##0.00", values[i++ % values.size()], fs));
    }
}
BENCHMARK(BM_FormatFloatPrice);

void BM_FormatFloatSections(benchmark::State& state) {
    const std::vector<double> values = Prices();
    const rtl::TFormatSettings fs;
    std::size_t i = 0;
    for (auto _ : state) {
        // The benchmark negates the price, so every value but the first (0) reaches the formatter
        // below zero.
        const double v = values[i++ % values.size()];
        benchmark::DoNotOptimize(rtl::FormatFloat("#,0.0000;-#,0.0000;\"zero\"", -v, fs));
    }
}
BENCHMARK(BM_FormatFloatSections);

void BM_FloatToStr(benchmark::State& state) {
    const std::vector<double> values = Prices();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rtl::FloatToStr(values[i++ % values.size()]));
    }
}
BENCHMARK(BM_FloatToStr);

void BM_FormatDateTime(benchmark::State& state) {
    const rtl::TDateTime dt = rtl::EncodeDateTime(2024, 12, 31, 13, 45, 10);
    const rtl::TFormatSettings fs;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", dt, fs));
    }
}
BENCHMARK(BM_FormatDateTime);

void BM_VariantTextToFloat(benchmark::State& state) {
    // The variant is built before the loop, so the timing covers the conversion from text and not
    // the construction.
    const rtl::Variant v("1234567,89");
    for (auto _ : state) {
        benchmark::DoNotOptimize(v.AsFloat());
    }
}
BENCHMARK(BM_VariantTextToFloat);

} // namespace

BENCHMARK_MAIN();
