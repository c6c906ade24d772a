// Eight runs under way at once, as eight windows start them: each through its companion on a
// thread of its own, with its own host and output folder, against the same sample sites. Each
// must go exactly as it goes alone and write the same files, byte for byte. Built with
// ThreadSanitizer, this is the test of what the runs share: the site and HTTP settings, the
// pacing of each host, the page sources, the run registry and the chart facility.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/runs/lookup_runs.h"
#include "app/runs/runs_under_way.h"
#include "app/runs/visual_runs.h"
#include "charts/figure/fonts.h"
#include "tests/support/run_tests.h"

namespace metaweave {
namespace {

using namespace run_tests;

// The pages a run could not read, as "accession url: reason".
Texts unreadable(const RecordingHost& host) {
  Texts pages;
  for (const UnreadablePage& page : host.unreadable())
    pages.push_back(page.accession + " " + page.url + ": " + page.reason);
  return pages;
}

constexpr const char* kIds =
    "IDs,IDs_HMDB,IDs_LMDB,IDs_YMDB,IDs_T3DB\n"
    "HMDB0000122,HMDB0000122,LMDB00001,YMDB00001,T3D0001\n"
    "T3D0001,HMDB0000064,LMDB00005,YMDB99999,T3D0002\n"
    "LMDB00001,,,,\n";

Form chart_form(std::vector<std::string> ids) {
  return Form()
      .list(kIdsListField, std::move(ids))
      .text(kStyleField, "pastel")
      .text(kDpiField, "20")
      .text(kColorField, "blue")
      .checked(kTransparentField, false)
      .checked(kDispositionField, true)
      .checked(kBiologicalField, true)
      .checked(kPredictedPropertiesField, true);
}

struct Launch {
  const char* name;
  RunOutcome (*run)(RunHost&);
  void (*companion)(std::shared_ptr<RunHost>);
  bool reads_ids_file;  // else its form holds the accessions
  std::vector<std::string> ids = {};
};

const Launch kLaunches[] = {
    {"SearchUsingID_HMDB", SearchUsingID_HMDB, SearchUsingID_HMDB_thread, true},
    {"SearchUsingID_LMDB", SearchUsingID_LMDB, SearchUsingID_LMDB_thread, true},
    {"SearchUsingID_T3DB", SearchUsingID_T3DB, SearchUsingID_T3DB_thread, true},
    {"SearchUsingID_all_database", SearchUsingID_all_database, SearchUsingID_all_database_thread,
     true},
    {"HMDB_plots", HMDB_plots, HMDB_plots_thread, false, {"HMDB0000122", "HMDB0000064"}},
    {"LMDB_plots", LMDB_plots, LMDB_plots_thread, false, {"LMDB00001", "LMDB00005"}},
    {"T3DB_plots", T3DB_plots, T3DB_plots_thread, false, {"T3D0120", "T3D0001"}},
    {"plot_metaweave1",
     plot_metaweave1,
     plot_metaweave1_thread,
     false,
     {"HMDB0000122", "LMDB00001", "T3D0120", "HMDB0000001"}},
};

class ConcurrentRuns : public testing::SampleSitesTest {
 protected:
  void SetUp() override {
    SampleSitesTest::SetUp();
    // On the main thread, as the programs do before any run starts.
    charts::prepare_chart_facility();
    ids_file = input.write("ids.csv", kIds);
  }

  std::shared_ptr<RecordingHost> host_for(const Launch& launch, const TempDir& folder) const {
    auto host = std::make_shared<RecordingHost>(folder.path().string());
    if (launch.reads_ids_file)
      host->answer_files({ids_file.string()});
    else
      host->answer_form(chart_form(launch.ids));
    return host;
  }

  TempDir input;
  std::filesystem::path ids_file;
};

TEST_F(ConcurrentRuns, EightRunsAtOnceEachGoAsTheyGoAlone) {
  constexpr std::size_t kRuns = std::size(kLaunches);
  std::vector<Texts> alone_events, alone_unreadable;
  std::vector<Files> alone_files;
  for (const Launch& launch : kLaunches) {
    TempDir folder;
    auto host = host_for(launch, folder);
    EXPECT_EQ(launch.run(*host), RunOutcome::Done) << launch.name;
    alone_events.push_back(host->events());
    alone_unreadable.push_back(unreadable(*host));
    alone_files.push_back(files_in(folder.path()));
    ASSERT_FALSE(alone_files.back().empty()) << launch.name;
  }

  std::vector<std::unique_ptr<TempDir>> folders;
  std::vector<std::shared_ptr<RecordingHost>> hosts;
  for (const Launch& launch : kLaunches) {
    folders.push_back(std::make_unique<TempDir>());
    hosts.push_back(host_for(launch, *folders.back()));
  }
  for (std::size_t i = 0; i < kRuns; ++i) kLaunches[i].companion(hosts[i]);
  ASSERT_TRUE(wait_until_no_runs(std::chrono::minutes(5)));

  for (std::size_t i = 0; i < kRuns; ++i) {
    SCOPED_TRACE(kLaunches[i].name);
    EXPECT_EQ(hosts[i]->events(), alone_events[i]);
    EXPECT_EQ(files_in(folders[i]->path()), alone_files[i]);
    EXPECT_EQ(unreadable(*hosts[i]), alone_unreadable[i]);
  }
}

}  // namespace
}  // namespace metaweave
