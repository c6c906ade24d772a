// The HMDB accession lookup of N accessions against the sample sites, each request answered
// after a fixed delay (a distant server): how many requests it makes and how long it takes.
//
//   build/bench/runs/lookup_bench [accessions=100] [delay_ms=20] [rate=0] [page] [store]
//
// rate: requests a second to the site (0: no limit). page: the entry page every accession gets
// (default: the sample glucose page; ../shared/bench/entry_page_1mb.html for the real size).
// store: a folder of pages kept across runs (run it twice: the second asks for nothing).
//   /usr/bin/time -v build/bench/runs/lookup_bench 2000 0 0 ../shared/bench/entry_page_1mb.html

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "app/runs/lookup_runs.h"
#include "app/runs/run_settings.h"
#include "sample_sites/sample_sites.h"
#include "tests/support/temp_dir.h"

namespace {

// Prints nothing; answers the chooser with the IDs file.
struct QuietHost : metaweave::RunHost {
  std::string folder, ids;
  void status(std::string) override {}
  void progress(int) override {}
  void message(metaweave::Box, std::string, std::string) override {}
  std::optional<std::string> choose_file() override { return ids; }
  std::optional<std::string> output_folder() override { return folder; }
  void failed(std::string description) override { std::cerr << description << "\n"; }
  metaweave::Form form() override { return {}; }
  void note(std::string text) override { std::cerr << text << "\n"; }
  void reading(std::size_t, std::size_t) override {}
  void gaps(const std::vector<metaweave::UnreadablePage>& pages) override {
    std::cerr << pages.size() << " pages could not be read\n";
  }
  void page_unreadable(const metaweave::UnreadablePage& page) override {
    std::cerr << metaweave::describe(page) << "\n";
  }
};

std::string replace_all(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 100;
  const int delay_ms = argc > 2 ? std::atoi(argv[2]) : 20;
  const double rate = argc > 3 ? std::atof(argv[3]) : 0;
  const std::string page_file =
      argc > 4 && std::string(argv[4]) != "-" ? argv[4] : METAWEAVE_SAMPLE_PAGE;
  const std::string store = argc > 5 ? argv[5] : "";

  // One entry page per accession, each naming its own accession.
  metaweave::testing::TempDir fixtures, out;
  std::ifstream in(page_file, std::ios::binary);
  std::stringstream page;
  page << in.rdbuf();
  // The accession the page is about: the one it names most often.
  std::map<std::string, int> named;
  const std::string text = page.str();
  for (std::size_t at = text.find("HMDB"); at != std::string::npos; at = text.find("HMDB", at + 1))
    if (at + 11 <= text.size() &&
        std::all_of(text.begin() + at + 4, text.begin() + at + 11, ::isdigit))
      ++named[text.substr(at, 11)];
  std::string own = "HMDB0000122";
  for (const auto& [id, count] : named)
    if (count > named[own]) own = id;
  std::filesystem::create_directories(fixtures / "hmdb/metabolites");
  std::string ids = "IDs_HMDB\n";
  for (int i = 0; i < count; ++i) {
    char id[16];
    std::snprintf(id, sizeof id, "HMDB%07d", 1000 + i);
    std::ofstream(fixtures / ("hmdb/metabolites/" + std::string(id) + ".html"))
        << replace_all(text, own, id);
    ids += std::string(id) + "\n";
  }

  // Kept pages are found by their URL: with a store, the sites answer at the same address each
  // time.
  metaweave::sample_sites::Server sites(
      {.fixtures = fixtures.path(), .keep_alive = true, .port = store.empty() ? 0 : 18763});
  metaweave::Sites settings = sites.sites();
  settings.rates.hmdb = rate;
  metaweave::set_sites(settings);
  sites.delay_every_request(std::chrono::milliseconds(delay_ms));
  metaweave::RunSettings run;
  if (!store.empty()) run.store_folder = store;
  metaweave::set_run_settings(run);

  QuietHost host;
  host.folder = out.path().string();
  host.ids = fixtures.write("ids.csv", ids).string();
  const auto start = std::chrono::steady_clock::now();
  const auto outcome = metaweave::SearchUsingID_HMDB(host);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::cout << "HMDB lookup of " << count << " accessions, " << delay_ms << " ms per request"
            << (rate > 0 ? ", " + std::to_string(rate) + " requests/s" : std::string())
            << (store.empty() ? "" : ", pages kept in " + store) << ": " << sites.requests().size()
            << " requests, " << seconds << " s wall"
            << (outcome == metaweave::RunOutcome::Done ? "" : " (FAILED)") << "\n";
  return outcome == metaweave::RunOutcome::Done ? 0 : 1;
}
