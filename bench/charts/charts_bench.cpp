// Time to draw and save the three 600-dpi charts that researchers put into papers.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/charts/sample_charts.h"
#include "charts/figure/png_encoder.h"

namespace {

std::string out_path(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("metaweave_bench_" + name + ".png")).string();
}

void draw(benchmark::State& state, const std::string& name) {
  const std::string path = out_path(name);
  for (auto _ : state) metaweave::bench::draw_sample(name, static_cast<int>(state.range(0)), path);
  state.counters["png_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
  std::filesystem::remove(path);
}

void BM_all_plot(benchmark::State& s) {
  draw(s, "all_plot");
}
void BM_lollplot(benchmark::State& s) {
  draw(s, "lollplot");
}
void BM_violin(benchmark::State& s) {
  draw(s, "violin");
}
void BM_new_bibarplot(benchmark::State& s) {
  draw(s, "new_bibarplot");
}

}  // namespace

BENCHMARK(BM_all_plot)->Arg(600)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_lollplot)->Arg(600)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_violin)->Arg(600)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_new_bibarplot)->Arg(600)->Unit(benchmark::kMillisecond)->UseRealTime();

// Where the time goes: building the figure alone, and encoding it with several choices.
namespace {

using metaweave::charts::Figure;

Figure built(const std::string& name) {
  if (name == "all_plot") {
    auto p = metaweave::bench::sample_all_plot(600, "");
    p.save = false;
    return plotDB::all_plot(p);
  }
  if (name == "lollplot") {
    auto p = metaweave::bench::sample_lollplot(600, "");
    p.save = false;
    return plotDB::lollplot(p);
  }
  auto p = metaweave::bench::sample_violin(600, "");
  p.save = false;
  return plotDB::violin_plot(p);
}

void BM_build_only(benchmark::State& state, const std::string& name) {
  for (auto _ : state) benchmark::DoNotOptimize(built(name));
}

// Arguments: zlib level, adaptive filter (0/1), threads, band rows (0 = default), zlib's
// run-length search (0/1), repeated rows in blocks of our own (0/1).
void BM_encode(benchmark::State& state, const std::string& name) {
  const Figure fig = built(name);
  metaweave::charts::PngOptions o;
  o.level = static_cast<int>(state.range(0));
  o.adaptive_filter = state.range(1) != 0;
  o.threads = static_cast<int>(state.range(2));
  o.band_rows = static_cast<int>(state.range(3));
  o.run_length = state.range(4) != 0;
  o.own_repeats = state.range(5) != 0;
  size_t bytes = 0;
  for (auto _ : state) bytes = static_cast<size_t>(metaweave::charts::encode_png(fig, o).size());
  state.counters["png_MB"] = static_cast<double>(bytes) / 1e6;
}

void encode_args(benchmark::internal::Benchmark* b) {
  b->ArgNames({"level", "adaptive", "threads", "rows", "rle", "own"});
  b->Args({1, 0, 0, 0, 0, 0});  // zlib's usual search, Up filter only
  b->Args({6, 1, 0, 0, 0, 0});  // zlib's default level
  b->Args({1, 1, 0, 0, 0, 0});  // adaptive filter
  b->Args({1, 1, 0, 0, 1, 0});  // run-length search
  b->Args({1, 1, 0, 0, 1, 1});  // and repeated rows in blocks of our own: the default
  b->Args({1, 1, 1, 0, 1, 1});  // the default on one thread
  for (int rows : {16, 32, 64, 128, 256, 1024}) b->Args({1, 1, 0, rows, 1, 1});
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK_CAPTURE(BM_build_only, all_plot, "all_plot")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_encode, all_plot, "all_plot")->Apply(encode_args);
BENCHMARK_CAPTURE(BM_encode, lollplot, "lollplot")->Apply(encode_args);
BENCHMARK_CAPTURE(BM_encode, violin, "violin")->Apply(encode_args);
BENCHMARK_MAIN();
