// The all-databases lookup of N accessions on each of the four metabolome sites, each site on a
// host (port) of its own that answers after a fixed delay and is paced at R requests a second:
// its wall time with the pages fetched ahead, each site side by side, beside the same run
// fetching them one after another, and beside the slowest host's requests ÷ rate.
//
//   build/bench/runs/sites_side_by_side_bench [accessions per site=6] [rate=2] [delay_ms=50]

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/runs/lookup_runs.h"
#include "app/runs/run_settings.h"
#include "bench/runs/bench_support.h"
#include "sample_sites/sample_sites.h"
#include "tests/support/temp_dir.h"

namespace {

struct SiteCopies {
  const char* site;        // fixtures folder
  const char* entry_path;  // below it
  const char* sample;      // the sample accession, copied
  const char* id_format;   // of the copies
  int first;
};

constexpr SiteCopies kSites[] = {
    {"hmdb", "metabolites", "HMDB0000122", "HMDB%07d", 1000},
    {"lmdb", "metabolites", "LMDB00001", "LMDB%05d", 10000},
    {"ymdb", "compounds", "YMDB00001", "YMDB%05d", 10000},
    {"t3db", "toxins", "T3D0001", "T3D%04d", 5000},
};

// Writes `count` copies of each site's sample entry page, each naming its own accession;
// returns the IDs file's text (column IDs), the sites' accessions interleaved.
std::string write_pages(const std::filesystem::path& fixtures, int count) {
  std::vector<std::vector<std::string>> ids(std::size(kSites));
  for (std::size_t s = 0; s < std::size(kSites); ++s) {
    const SiteCopies& site = kSites[s];
    const auto from = std::filesystem::path(METAWEAVE_SAMPLE_FIXTURES) / site.site /
                      site.entry_path / (std::string(site.sample) + ".html");
    std::ifstream in(from, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const auto folder = fixtures / site.site / site.entry_path;
    std::filesystem::create_directories(folder);
    for (int i = 0; i < count; ++i) {
      char id[16];
      std::snprintf(id, sizeof id, site.id_format, site.first + i);
      std::ofstream(folder / (std::string(id) + ".html"))
          << metaweave::bench::replace_all(text.str(), site.sample, id);
      ids[s].push_back(id);
    }
  }
  std::string file = "IDs\n";
  for (int i = 0; i < count; ++i)
    for (const auto& site_ids : ids) file += site_ids[static_cast<std::size_t>(i)] + "\n";
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 6;
  const double rate = argc > 2 ? std::atof(argv[2]) : 2;
  const int delay_ms = argc > 3 ? std::atoi(argv[3]) : 50;

  metaweave::testing::TempDir fixtures;
  const std::string ids = write_pages(fixtures.path(), count);
  // One host a site, as the real sites are.
  std::vector<std::unique_ptr<metaweave::sample_sites::Server>> hosts;
  metaweave::Sites settings;
  for (int s = 0; s < 4; ++s) {
    hosts.push_back(std::make_unique<metaweave::sample_sites::Server>(
        metaweave::sample_sites::Server::Options{.fixtures = fixtures.path(), .keep_alive = true}));
    hosts.back()->delay_every_request(std::chrono::milliseconds(delay_ms));
  }
  settings = hosts[0]->sites();
  settings.lmdb = hosts[1]->sites().lmdb;
  settings.ymdb = hosts[2]->sites().ymdb;
  settings.t3db = hosts[3]->sites().t3db;
  settings.rates.hmdb = settings.rates.lmdb = settings.rates.ymdb = settings.rates.t3db = rate;

  const auto measure = [&](bool ahead) {
    metaweave::RunSettings run;
    run.sites = settings;
    run.fetch_ahead = ahead;
    const metaweave::ScopedRunSettings in_force(run);
    metaweave::testing::TempDir out;
    metaweave::bench::QuietHost host;
    host.folder = out.path().string();
    host.ids = fixtures.write("ids.csv", ids).string();
    for (auto& h : hosts) h->clear_requests();
    const auto start = std::chrono::steady_clock::now();
    const auto outcome = metaweave::SearchUsingID_all_database(host);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::size_t requests = 0, most = 0;
    for (auto& h : hosts) {
      requests += h->requests().size();
      most = std::max(most, h->requests().size());
    }
    std::cout << (ahead ? "side by side:      " : "one after another: ") << requests
              << " requests, " << seconds << " s wall"
              << (outcome == metaweave::RunOutcome::Done ? "" : " (FAILED)") << "\n";
    return std::make_pair(seconds, most);
  };
  std::cout << "All-databases lookup of " << count << " accessions on each of 4 sites, each on "
            << "its own port, " << rate << " requests/s and " << delay_ms << " ms per request\n";
  const auto [sequential, most] = measure(false);
  const auto [parallel, most_ahead] = measure(true);
  if (rate > 0) {
    const double floor = static_cast<double>(most_ahead) / rate;
    std::cout << "slowest host's requests / rate: " << floor << " s; side by side is "
              << parallel / floor << " times that, one after another " << sequential / floor
              << " times\n";
  }
  (void)most;
  return 0;
}
