// The page store on the 1 MB and 4 MB entry pages: put (compress, write, sync, rename), find
// (read, decompress, check) and confirm (read, check, rewrite), with the entry's size on disk.
// The store's folder is a fresh one under the temporary folder; point TMPDIR elsewhere to
// measure another file system.
//
//   build/bench/core/page_store_bench [--benchmark_filter=...]
//
// On the 2-core development machine (ext4, zlib level 1), the 1 MB page (1 021 515 bytes) is a
// 270 796-byte entry (3.8:1); put 14.8 ms (7.8 ms CPU, the rest is the sync), find 3.2 ms,
// confirm 10.6 ms. The 4 MB page: a 1 017 510-byte entry, put 40 ms, find 12.7 ms.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "clients/core/page_store.h"

namespace {

std::string load(const char* name) {
  std::ifstream in(std::filesystem::path(METAWEAVE_BENCH_PAGES) / name, std::ios::binary);
  if (!in) throw std::runtime_error(std::string("missing bench page ") + name);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

metaweave::StoredPage page(int which) {
  static const std::string one = load("entry_page_1mb.html");
  static const std::string four = load("entry_page_4mb.html");
  metaweave::StoredPage page;
  page.url = "https://hmdb.ca/metabolites/HMDB0000001";
  page.content_type = "text/html; charset=utf-8";
  page.etag = "\"5f2a-1b\"";
  page.last_modified = "Wed, 21 Oct 2015 07:28:00 GMT";
  page.fetched = std::chrono::system_clock::now();
  page.body = which == 1 ? one : four;
  return page;
}

void entry_counters(benchmark::State& state, const metaweave::PageStore& store,
                    const metaweave::StoredPage& p) {
  const auto size = std::filesystem::file_size(store.file_of(p.url));
  state.counters["entry_bytes"] = static_cast<double>(size);
  state.counters["ratio"] = static_cast<double>(p.body.size()) / static_cast<double>(size);
  state.SetBytesProcessed(state.iterations() * p.body.size());
}

void Put(benchmark::State& state, int which) {
  metaweave::TemporaryPageStore store;
  const auto p = page(which);
  for (auto _ : state) store.put(p);
  entry_counters(state, store, p);
}

void Find(benchmark::State& state, int which) {
  metaweave::TemporaryPageStore store;
  const auto p = page(which);
  store.put(p);
  for (auto _ : state) {
    auto found = store.find(p.url);
    if (!found) state.SkipWithError("entry not found");
    benchmark::DoNotOptimize(found);
  }
  entry_counters(state, store, p);
}

void Confirm(benchmark::State& state, int which) {
  metaweave::TemporaryPageStore store;
  const auto p = page(which);
  store.put(p);
  for (auto _ : state) store.confirm(p.url, std::chrono::system_clock::now());
  entry_counters(state, store, p);
}

}  // namespace

BENCHMARK_CAPTURE(Put, 1mb, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Find, 1mb, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Confirm, 1mb, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Put, 4mb, 4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Find, 4mb, 4)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
