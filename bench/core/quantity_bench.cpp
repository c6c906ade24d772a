// What reading a value cell into its number, unit and range costs, form by form, and over the
// mix of the value cells that the sample entry pages hold. A tidy table of a long list reads
// every value cell of every page once.
//
//   build/bench/core/quantity_bench [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include <string_view>

#include "clients/core/quantity.h"

namespace {

void ReadOne(benchmark::State& state, std::string_view cell) {
  for (auto _ : state) benchmark::DoNotOptimize(metaweave::read_quantity(cell));
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK_CAPTURE(ReadOne, number_and_unit, std::string_view("869 g/L"));
BENCHMARK_CAPTURE(ReadOne, plus_minus, std::string_view("1370 +/- 460 umol/mmol creatinine"));
BENCHMARK_CAPTURE(ReadOne, value_in_range, std::string_view("3300 (2800-4400) uM"));
BENCHMARK_CAPTURE(ReadOne, range, std::string_view("146 - 148 °C"));
BENCHMARK_CAPTURE(ReadOne, condition, std::string_view("1200 mg/mL at 30 °C (± 5 %)"));
BENCHMARK_CAPTURE(ReadOne, missing, std::string_view("Not Available"));
BENCHMARK_CAPTURE(ReadOne, text, std::string_view("Soluble in water"));

// The forms of the value cells that the sample sites' entry pages hold, one of each.
constexpr std::string_view kPageCells[] = {"869 g/L",
                                           "110.38 Å²",
                                           "146 °C",
                                           "1200 mg/mL at 30 °C",
                                           "-2.9",
                                           "11.3",
                                           "0",
                                           "8500.0 +/- 2700.0 uM",
                                           "5000.0 +/- 1000.0 uM",
                                           "3300 (2800-4400) uM",
                                           "6.93 g/L",
                                           "9.8 +/- 5.2 umol/mmol creatinine",
                                           "1.96",
                                           "",
                                           "Not Available",
                                           "0.0081 g/L",
                                           "13.3 mg/mL at 18 °C",
                                           "-3.24"};

void ReadPageMix(benchmark::State& state) {
  for (auto _ : state)
    for (std::string_view cell : kPageCells)
      benchmark::DoNotOptimize(metaweave::read_quantity(cell));
  state.SetItemsProcessed(state.iterations() * std::size(kPageCells));
}
BENCHMARK(ReadPageMix);

}  // namespace

BENCHMARK_MAIN();
