// `metaweave-cli lookup hmdb` of a long IDs file against a sample site that holds none of its
// pages and answers each with 404 at once, so that what is measured is the program's own work:
// the time until the first request reaches the site (everything before it must grow linearly
// with the list), the whole run's wall time, the peak memory of the process (the run and the
// sample site beside it), and the size of the files written.
//
//   build/bench/runs/long_list_bench [accessions=100000]
//   bench/runs/measure_long_list.sh [BUILD_DIR]   1,000, 10,000 and 100,000, a process each

#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include "app/cli/cli_app.h"
#include "clients/core/sites.h"
#include "sample_sites/sample_sites.h"
#include "tests/support/temp_dir.h"

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 100000;

  metaweave::testing::TempDir fixtures, out;
  std::string ids = "IDs_HMDB\n";
  for (int i = 0; i < count; ++i) {
    char id[16];
    std::snprintf(id, sizeof id, "HMDB%07d", 1000000 + i);
    ids += std::string(id) + "\n";
  }
  const auto ids_file = fixtures.write("ids.csv", ids);

  // An empty fixtures folder: every entry page is one the site does not have.
  metaweave::sample_sites::Server sites({.fixtures = fixtures.path(), .keep_alive = true});
  const metaweave::ScopedSites in_force(sites.sites());

  // What the terminal would show (a line per page that could not be read) goes nowhere.
  std::ostringstream printed;
  std::ostream said(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const int code =
      metaweave::cli::run_cli({"lookup", "hmdb", "--no-cache", "--rate", "hmdb=0", "--ids",
                               ids_file.string(), "--out", out.path().string()},
                              printed, said);
  const auto end = std::chrono::steady_clock::now();

  const auto times = sites.request_times();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](auto duration) {
    return std::chrono::duration<double>(duration).count();
  };
  std::cout << "HMDB lookup of " << count << " accessions, each answered 404 at once: ";
  if (times.empty())
    std::cout << "no request";
  else
    std::cout << "first request after " << seconds(times.front() - start) << " s";
  if (!times.empty()) std::cout << ", the last after " << seconds(times.back() - start) << " s";
  // The files' size: the Pathways_ file has a column for each accession, and a row at least.
  std::uintmax_t written = 0;
  for (const auto& file : std::filesystem::directory_iterator(out.path()))
    written += file.file_size();
  std::cout << ", " << times.size() << " requests, " << seconds(end - start) << " s wall, "
            << usage.ru_maxrss / 1024 << " MB peak, " << written / 1000000
            << " MB written, exit code " << code << "\n";
  // A page the site does not have is an accession it does not hold: the run is done (0), or
  // done with gaps (3) had the site failed otherwise; either way, it asked for every page.
  return (code == 0 || code == 3) && times.size() == static_cast<std::size_t>(count) ? 0 : 1;
}
