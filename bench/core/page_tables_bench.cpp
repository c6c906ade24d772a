// Table reading on the 1 MB and 4 MB entry pages, beside the raw libxml2 parse of the same
// bytes, and CSV writing of the largest table. No network in the loop.
//
//   build/bench/core/page_tables_bench [--benchmark_filter=...]
//   /usr/bin/time -v build/bench/core/page_tables_bench --benchmark_filter=Tables/4mb

#include <benchmark/benchmark.h>
#include <libxml/HTMLparser.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "clients/core/csv.h"
#include "clients/core/html_tables.h"

namespace {

// Reads the whole file as raw bytes from the folder named by METAWEAVE_BENCH_PAGES, and throws
// runtime_error naming the file if it cannot be opened.
std::string load(const char* name) {
  std::ifstream in(std::filesystem::path(METAWEAVE_BENCH_PAGES) / name, std::ios::binary);
  if (!in) throw std::runtime_error(std::string("missing bench page ") + name);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

const std::string& page(int which) {
  // Both pages are read on the first call, whichever one is asked for, and kept for the life of
  // the process, so no timed loop includes file reading.
  static const std::string one = load("entry_page_1mb.html");
  static const std::string four = load("entry_page_4mb.html");
  // Any value other than 1 selects the 4 MB page.
  return which == 1 ? one : four;
}

void RawParse(benchmark::State& state, int which) {
  const std::string& html = page(which);
  for (auto _ : state) {
    // This is the baseline: libxml2's parse alone, with network access off, recovery from broken
    // markup, and errors and warnings silenced. Freeing the document inside the loop puts that
    // cost into the timing as well.
    xmlDoc* doc = htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, "UTF-8",
                                 HTML_PARSE_NONET | HTML_PARSE_RECOVER | HTML_PARSE_NOERROR |
                                     HTML_PARSE_NOWARNING | HTML_PARSE_COMPACT);
    benchmark::DoNotOptimize(doc);
    xmlFreeDoc(doc);
  }
  // Counts the HTML bytes of every iteration, so the reported throughput compares directly with
  // Tables.
  state.SetBytesProcessed(state.iterations() * html.size());
}

void Tables(benchmark::State& state, int which) {
  const std::string& html = page(which);
  std::size_t count = 0;
  for (auto _ : state) {
    auto tables = metaweave::parse_page_tables(html);
    // Only the last iteration's count is reported, since every iteration parses the same bytes.
    count = tables.size();
    benchmark::DoNotOptimize(tables);
  }
  state.counters["tables"] = static_cast<double>(count);
  state.SetBytesProcessed(state.iterations() * html.size());
}

void WriteLargestTable(benchmark::State& state) {
  auto tables = metaweave::parse_page_tables(page(4));
  // Picks the table with the most cells, measured as rows times columns. On a tie, the earlier
  // table stays.
  const metaweave::ResultTable* largest = &tables[0];
  for (const auto& t : tables)
    if (t.row_count() * t.column_count() > largest->row_count() * largest->column_count())
      largest = &t;
  auto path = std::filesystem::temp_directory_path() / "metaweave-bench-table.csv";
  // Each iteration overwrites the same temporary file, which is removed after the loop.
  for (auto _ : state) metaweave::write_csv(*largest, path);
  state.counters["rows"] = static_cast<double>(largest->row_count());
  state.counters["columns"] = static_cast<double>(largest->column_count());
  std::filesystem::remove(path);
}

void CsvTextOfLargestTable(benchmark::State& state) {
  auto tables = metaweave::parse_page_tables(page(4));
  const metaweave::ResultTable* largest = &tables[0];
  for (const auto& t : tables)
    if (t.row_count() * t.column_count() > largest->row_count() * largest->column_count())
      largest = &t;
  // Builds the CSV text in memory only, so its time set against WriteLargestTable shows what the
  // file writing adds.
  for (auto _ : state) benchmark::DoNotOptimize(metaweave::csv_text(*largest));
}

BENCHMARK_CAPTURE(RawParse, 1mb, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Tables, 1mb, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RawParse, 4mb, 4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Tables, 4mb, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteLargestTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(CsvTextOfLargestTable)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
