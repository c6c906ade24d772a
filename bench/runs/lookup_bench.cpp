// The HMDB accession lookup of N accessions against the sample sites, each request answered
// after a fixed delay (a distant server): how many requests it makes and how long it takes.
//
//   build/bench/runs/lookup_bench [accessions=100] [delay_ms=20] [rate=0] [page] [store] [tidy]
//
// rate: requests a second to the site (0: no limit). page: the entry page every accession gets
// (default: the sample glucose page; ../shared/bench/entry_page_1mb.html for the real size).
// store: a folder of pages kept across runs (run it twice: the second asks for nothing; "-"
// for none). tidy: 1 writes the tidy tables too (their cost beside the parse: run it with 0,
// then 1).
//   /usr/bin/time -v build/bench/runs/lookup_bench 2000 0 0 ../shared/bench/entry_page_1mb.html

#include <chrono>
#include <filesystem>
#include <iostream>

#include "app/runs/lookup_runs.h"
#include "app/runs/run_settings.h"
#include "bench/runs/bench_support.h"
#include "sample_sites/sample_sites.h"
#include "tests/support/temp_dir.h"

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 100;
  const int delay_ms = argc > 2 ? std::atoi(argv[2]) : 20;
  const double rate = argc > 3 ? std::atof(argv[3]) : 0;
  const std::string page_file =
      argc > 4 && std::string(argv[4]) != "-" ? argv[4] : METAWEAVE_SAMPLE_PAGE;
  const std::string store = argc > 5 && std::string(argv[5]) != "-" ? argv[5] : "";
  const bool tidy = argc > 6 && std::string(argv[6]) == "1";

  metaweave::testing::TempDir fixtures, out;
  const std::string ids = metaweave::bench::write_entry_pages(fixtures.path(), page_file, count);

  // Kept pages are found by their URL: with a store, the sites answer at the same address each
  // time.
  metaweave::sample_sites::Server sites(
      {.fixtures = fixtures.path(), .keep_alive = true, .port = store.empty() ? 0 : 18763});
  metaweave::Sites settings = sites.sites();
  settings.rates.hmdb = rate;
  sites.delay_every_request(std::chrono::milliseconds(delay_ms));
  metaweave::RunSettings run;
  run.sites = settings;
  if (!store.empty()) run.store_folder = store;
  run.tidy = tidy;
  const metaweave::ScopedRunSettings in_force(run);

  metaweave::bench::QuietHost host;
  host.folder = out.path().string();
  host.ids = fixtures.write("ids.csv", ids).string();
  const auto start = std::chrono::steady_clock::now();
  const auto outcome = metaweave::SearchUsingID_HMDB(host);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::cout << "HMDB lookup of " << count << " accessions, " << delay_ms << " ms per request"
            << (rate > 0 ? ", " + std::to_string(rate) + " requests/s" : std::string())
            << (store.empty() ? "" : ", pages kept in " + store)
            << (tidy ? ", with the tidy tables" : "") << ": " << sites.requests().size()
            << " requests, " << seconds << " s wall"
            << (outcome == metaweave::RunOutcome::Done ? "" : " (FAILED)") << "\n";
  // The files' sizes: the Pathways_ file grows with accessions times its rows.
  for (const auto& file : std::filesystem::recursive_directory_iterator(out.path()))
    if (file.is_regular_file())
      std::cout << "  " << std::filesystem::relative(file.path(), out.path()).string() << ": "
                << file.file_size() << " bytes\n";
  return outcome == metaweave::RunOutcome::Done ? 0 : 1;
}
