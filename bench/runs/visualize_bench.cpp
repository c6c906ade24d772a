// The HMDB visualization run with its three sections ticked, over N accessions of the sample
// sites: how many requests it makes, how long it fetches, and how long each chart takes to draw
// and save.
//
//   build/bench/runs/visualize_bench [accessions=40] [dpi=600] [page]
//
// page: the entry page every accession gets (default: the sample glucose page, which holds
// every field the charts read; ../shared/bench/entry_page_1mb.html for a real page's size).

#include <chrono>
#include <iostream>
#include <vector>

#include "app/runs/visual_runs.h"
#include "bench/runs/bench_support.h"
#include "charts/figure/fonts.h"
#include "sample_sites/sample_sites.h"
#include "tests/support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

// Marks when the last page of each fetch arrived.
struct TimingHost : metaweave::bench::QuietHost {
  Clock::time_point last_page{};
  void reading(const metaweave::PagesProgress&) override { last_page = Clock::now(); }
  void note(std::string) override {}
};

double seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 40;
  const std::string dpi = argc > 2 ? argv[2] : "600";
  const std::string page_file = argc > 3 ? argv[3] : METAWEAVE_SAMPLE_PAGE;
  metaweave::charts::prepare_chart_facility();

  metaweave::testing::TempDir fixtures, out;
  std::vector<std::string> ids;
  {
    const std::string listed =
        metaweave::bench::write_entry_pages(fixtures.path(), page_file, count);
    for (std::size_t at = listed.find('\n') + 1; at < listed.size(); at = listed.find('\n', at) + 1)
      ids.push_back(listed.substr(at, listed.find('\n', at) - at));
  }
  metaweave::sample_sites::Server sites({.fixtures = fixtures.path(), .keep_alive = true});
  const metaweave::ScopedSites in_force(sites.sites());

  TimingHost host;
  host.folder = out.path().string();
  host.answers.list(metaweave::kIdsListField, ids)
      .text(metaweave::kStyleField, "pastel")
      .text(metaweave::kDpiField, dpi)
      .text(metaweave::kColorField, "blue")
      .checked(metaweave::kTransparentField, false)
      .checked(metaweave::kDispositionField, true)
      .checked(metaweave::kBiologicalField, true)
      .checked(metaweave::kPredictedPropertiesField, true);

  // A chart's time runs from the page or chart before it to its file being written.
  struct Drawn {
    std::string file;
    double seconds;
  };
  std::vector<Drawn> charts;
  Clock::time_point mark = Clock::now();
  double fetching = 0;
  metaweave::watch_drawn_charts([&](const std::string& file, const metaweave::charts::Figure&) {
    const auto now = Clock::now();
    if (host.last_page > mark) {
      fetching += seconds(host.last_page - mark);
      mark = host.last_page;
    }
    charts.push_back({file, seconds(now - mark)});
    mark = now;
  });
  const auto start = Clock::now();
  mark = start;
  const auto outcome = metaweave::HMDB_plots(host);
  const double total = seconds(Clock::now() - start);

  double drawing = 0;
  for (const Drawn& c : charts) drawing += c.seconds;
  std::cout << "HMDB visualization of " << count << " accessions, three sections, " << dpi
            << " dpi: " << sites.requests().size() << " requests, " << total << " s wall ("
            << fetching << " s fetching, " << drawing << " s drawing and saving)"
            << (outcome == metaweave::RunOutcome::Done ? "" : " (FAILED)") << "\n";
  for (const Drawn& c : charts) std::cout << "  " << c.file << ": " << c.seconds << " s\n";
  return outcome == metaweave::RunOutcome::Done ? 0 : 1;
}
