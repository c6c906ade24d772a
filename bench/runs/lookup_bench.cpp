// The HMDB accession lookup of N accessions against the sample sites, each request answered
// after a fixed delay (a distant server): how many requests it makes and how long it takes.
//
//   build/bench/runs/lookup_bench [accessions=100] [delay_ms=20]

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/runs/lookup_runs.h"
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

  // One entry page per accession, each naming its own accession.
  metaweave::testing::TempDir fixtures, out;
  std::ifstream in(METAWEAVE_SAMPLE_PAGE, std::ios::binary);
  std::stringstream page;
  page << in.rdbuf();
  std::filesystem::create_directories(fixtures / "hmdb/metabolites");
  std::string ids = "IDs_HMDB\n";
  for (int i = 0; i < count; ++i) {
    char id[16];
    std::snprintf(id, sizeof id, "HMDB%07d", 1000 + i);
    std::ofstream(fixtures / ("hmdb/metabolites/" + std::string(id) + ".html"))
        << replace_all(page.str(), "HMDB0000122", id);
    ids += std::string(id) + "\n";
  }

  metaweave::sample_sites::Server sites({.fixtures = fixtures.path(), .keep_alive = true});
  sites.point_settings_here();
  sites.delay_every_request(std::chrono::milliseconds(delay_ms));

  QuietHost host;
  host.folder = out.path().string();
  host.ids = fixtures.write("ids.csv", ids).string();
  const auto start = std::chrono::steady_clock::now();
  const auto outcome = metaweave::SearchUsingID_HMDB(host);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::cout << "HMDB lookup of " << count << " accessions, " << delay_ms
            << " ms per request: " << sites.requests().size() << " requests, " << seconds
            << " s wall" << (outcome == metaweave::RunOutcome::Done ? "" : " (FAILED)") << "\n";
  return outcome == metaweave::RunOutcome::Done ? 0 : 1;
}
