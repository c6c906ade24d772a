// Long runs as a lab lives them: sites read side by side, pages kept across runs so that a run
// stopped part-way and started again asks only for the rest, runs read offline from the kept
// pages alone, progress that moves between the run's own values, and pages laid out otherwise
// told apart from pages that could not be read.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/runs/lookup_runs.h"
#include "app/runs/run_notices.h"
#include "app/runs/run_record.h"
#include "app/runs/run_settings.h"
#include "app/runs/run_table.h"
#include "clients/core/page_store.h"
#include "clients/core/sites.h"
#include "tests/support/run_tests.h"

namespace metaweave {
namespace {

using namespace run_tests;

class LongRuns : public testing::SampleSitesTest {
 protected:
  void SetUp() override { SampleSitesTest::SetUp(); }

  // Runs `run` on `ids_text` into a fresh folder with `settings`; the files it wrote.
  Files run(RunOutcome (*run)(RunHost&), const std::string& ids_text, const RunSettings& settings,
            RecordingHost* given = nullptr, RunOutcome expected = RunOutcome::Done) {
    RunSettings at_these_sites = settings;
    at_these_sites.sites = current_sites();
    use_settings(at_these_sites);
    TempDir out;
    RecordingHost own(out.path().string());
    RecordingHost& host = given ? *given : own;
    if (given) given->set_folder(out.path().string());
    host.set_settings(in_scope());  // a host made before takes these settings too
    host.answer_files({input.write("ids.csv", ids_text).string()});
    EXPECT_EQ(run(host), expected);
    return files_in(out.path());
  }

  RunSettings kept_in(const TempDir& store) const {
    RunSettings settings;
    settings.store_folder = store.path();
    return settings;
  }

  TempDir input;
};

const std::string kHmdbIds =
    "IDs_HMDB\nHMDB0000122\nHMDB0000064\nHMDB0000001\nHMDB0000005\nHMDB0000008\n";

TEST_F(LongRuns, TheFourSitesAreReadSideBySideAndTheFileIsTheOneReadOneAfterAnother) {
  // Each site on a host of its own, each answering slowly.
  sample_sites::Server lmdb_host, t3db_host;
  Sites split = sites.sites();
  split.lmdb = lmdb_host.sites().lmdb;
  split.t3db = t3db_host.sites().t3db;
  use_sites(split);
  for (auto* host : {&sites, &lmdb_host, &t3db_host})
    host->delay_every_request(std::chrono::milliseconds(60));
  const std::string ids =
      "IDs\nHMDB0000122\nLMDB00001\nT3D0001\nHMDB0000064\nLMDB00005\nT3D0002\nHMDB0000001\n";

  RunSettings one_after_another;
  one_after_another.reuse_pages = false;  // nothing fetched ahead
  const Files expected = run(SearchUsingID_all_database, ids, one_after_another);

  for (auto* host : {&sites, &lmdb_host, &t3db_host}) host->clear_requests();
  const Files side_by_side = run(SearchUsingID_all_database, ids, RunSettings{});
  EXPECT_EQ(side_by_side, expected);

  // The run reads HMDB's records first; LMDB and T3DB were asked meanwhile, not after.
  const auto hmdb_times = sites.request_times();
  ASSERT_EQ(hmdb_times.size(), 3u);
  for (auto* other : {&lmdb_host, &t3db_host}) {
    ASSERT_EQ(other->requests().size(), 2u);
    EXPECT_LT(other->request_times().front(), hmdb_times.back());
  }
}

// A host whose window goes away once `after` pages of the list are in.
class StoppedHost : public RecordingHost {
 public:
  using RecordingHost::RecordingHost;
  std::size_t after = 2;
  void reading(const PagesProgress& progress) override {
    RecordingHost::reading(progress);
    if (progress.done >= after) throw RunAborted();
  }
};

TEST_F(LongRuns, ARunStoppedPartWayAsksAgainOnlyForWhatTheStoreDoesNotHold) {
  const std::vector<std::string> ids{"HMDB0000122", "HMDB0000064", "HMDB0000001", "HMDB0000005",
                                     "HMDB0000008"};
  TempDir store;
  StoppedHost stopped;
  run(SearchUsingID_HMDB, kHmdbIds, kept_in(store), &stopped, RunOutcome::Failed);
  // What the stopped run had when it stopped (a request cut short is not among them).
  std::set<std::string> kept;
  {
    PageStore pages(store.path());
    for (const std::string& id : ids)
      if (pages.find(sites.sites().hmdb + "/metabolites/" + id)) kept.insert(id);
  }
  ASSERT_GE(kept.size(), 2u);

  sites.clear_requests();
  const Files again = run(SearchUsingID_HMDB, kHmdbIds, kept_in(store));
  std::set<std::string> asked;
  for (const std::string& request : sites.requests()) {
    EXPECT_EQ(asked.count(request), 0u) << request;
    asked.insert(request);
  }
  for (const std::string& id : ids)
    EXPECT_EQ(asked.count("/hmdb/metabolites/" + id), kept.count(id) ? 0u : 1u) << id;

  RunSettings fresh;
  fresh.reuse_pages = false;
  EXPECT_EQ(again, run(SearchUsingID_HMDB, kHmdbIds, fresh));
}

TEST_F(LongRuns, OfflineARunReadsOnlyTheKeptPagesAndWritesTheSameFiles) {
  const std::string kReadable = "IDs_HMDB\nHMDB0000122\nHMDB0000064\nHMDB0000001\n";
  TempDir store;
  const Files online = run(SearchUsingID_HMDB, kReadable, kept_in(store));

  sites.clear_requests();
  RunSettings offline = kept_in(store);
  offline.offline = true;
  RecordingHost host;
  EXPECT_EQ(run(SearchUsingID_HMDB, kReadable, offline, &host), online);
  EXPECT_TRUE(sites.requests().empty());
  EXPECT_TRUE(host.gaps().empty());

  // A page the store lacks is a page that could not be read, named; still no request.
  RecordingHost lacking;
  run(SearchUsingID_HMDB, kReadable + "HMDB0000002\n", offline, &lacking);
  EXPECT_TRUE(sites.requests().empty());
  ASSERT_EQ(lacking.gaps().size(), 1u);
  EXPECT_EQ(lacking.gaps()[0].accession, "HMDB0000002");
  EXPECT_NE(lacking.gaps()[0].reason.find("offline"), std::string::npos);
}

TEST_F(LongRuns, TheRecordSaysWhenEachPageWasFetchedAndWhetherItCameFromTheStore) {
  TempDir store, records;
  RunSettings settings = kept_in(store);
  settings.record = true;
  settings.record_file = records / "first.json";
  run(SearchUsingID_HMDB, "IDs_HMDB\nHMDB0000122\n", settings);
  settings.record_file = records / "second.json";
  run(SearchUsingID_HMDB, "IDs_HMDB\nHMDB0000122\n", settings);

  const std::string first = read_text(records / "first.json");
  const std::string second = read_text(records / "second.json");
  EXPECT_NE(first.find("\"source\": \"network\", \"fetched\": \"20"), std::string::npos) << first;
  EXPECT_NE(first.find("\"pages\": {\"from_network\": 1,"), std::string::npos) << first;
  EXPECT_NE(second.find("\"pages\": {\"from_network\": 0,"), std::string::npos) << second;
  // The kept page's date is the date it was fetched in the first run.
  const auto date_of = [](const std::string& record) {
    const auto at = record.find("\"fetched\": \"");
    return at == std::string::npos ? std::string() : record.substr(at + 12, 20);
  };
  EXPECT_FALSE(date_of(first).empty());
  EXPECT_EQ(date_of(second), date_of(first));
}

// The pages are a lookup's network work, read once up front: they take the bar from 3 to 95,
// in step with them, and the sections' own values below it show nothing new.
TEST_F(LongRuns, TheBarMovesWithThePagesAcrossTheRunAndNeverBack) {
  sites.delay_every_request(std::chrono::milliseconds(20));
  RecordingHost host;
  run(SearchUsingID_HMDB, kHmdbIds, RunSettings{}, &host);
  const std::vector<PagesProgress> readings = host.readings();
  ASSERT_FALSE(readings.empty());
  EXPECT_EQ(readings.front().done, 0u);
  EXPECT_EQ(readings.back().done, 5u);
  int bar = 3;  // the lookup's value before its pages
  std::size_t done = 0;
  for (const PagesProgress& p : readings) {
    EXPECT_EQ(p.of, 5u);
    EXPECT_GE(p.done, done);
    EXPECT_GE(p.bar, bar);
    // In proportion to the pages in: 3 + 92 * done / 5.
    EXPECT_EQ(p.bar, 3 + static_cast<int>(92 * p.done / 5)) << p.done;
    done = p.done;
    bar = p.bar;
  }
  EXPECT_EQ(readings.back().bar, 95);
  // After the pages, only values past them: the last section's 95, then 100.
  std::vector<std::string> values;
  const auto events = host.events();
  for (const std::string& e : events)
    if (e.rfind("progress", 0) == 0) values.push_back(e);
  EXPECT_EQ(values, (std::vector<std::string>{"progress 3", "progress 95", "progress 100"}));
}

TEST_F(LongRuns, APageWithFewerTablesIsANoticeNamingTheFilesNotAGap) {
  RecordingHost host;
  host.set_run_title(run_title("SearchUsingID_HMDB"));  // as the front ends give it
  run(SearchUsingID_HMDB, "IDs_HMDB\nHMDB0000122\nHMDB0000002\n", RunSettings{}, &host);
  EXPECT_TRUE(host.gaps().empty());
  EXPECT_TRUE(host.unreadable().empty());  // nothing named as unread while the run goes
  EXPECT_EQ(host.notices(), std::vector<std::string>{"HMDB0000002: 4 tables, not 8: its rows in "
                                                     "AConcsData_ids.csv, NConcsData_ids.csv and "
                                                     "Pathways_ids.csv may be misplaced"});
  // Read, though laid out otherwise: named as a notice, not listed to run again.
  EXPECT_EQ(host.summary(), "Search using IDs (HMDB): done, 7 files in " +
                                host.output_folder().value_or("") +
                                "; 2 accessions: 1 read, 1 laid out otherwise; 1 page laid out "
                                "unlike the site's usual page");
}

TEST(PagesProgressText, SaysHowManyAndHowLongAtThePace) {
  using std::chrono::seconds;
  const struct {
    PagesProgress progress;
    const char* text;
  } cases[] = {
      {{123, 2000, seconds(470)}, "Loading: 123 of 2,000 pages, about 8 min left"},
      {{0, 1, seconds(0)}, "Loading: 0 of 1 page, about 1 s left"},
      {{5, 10, seconds(30)}, "Loading: 5 of 10 pages, about 30 s left"},
      {{5, 10, std::nullopt}, "Loading: 5 of 10 pages"},
      {{10, 10, seconds(0)}, "Loading: 10 of 10 pages"},
      {{1, 20000, seconds(9999)}, "Loading: 1 of 20,000 pages, about 2 h 47 min left"},
  };
  for (const auto& c : cases) EXPECT_EQ(describe(c.progress), c.text);
}

TEST(LayoutNotices, OneLinePerAccessionWithTheFilesInTheOrderMet) {
  const auto page = [](const char* accession, std::size_t found, std::size_t wanted,
                       const char* file, PageTrouble trouble = PageTrouble::Layout) {
    UnreadablePage p{accession, std::string("http://x/") + accession,
                     "reason of " + std::string(file)};
    p.trouble = trouble;
    p.tables_found = found;
    p.tables_wanted = wanted;
    p.file = file;
    return p;
  };
  const struct {
    std::vector<UnreadablePage> pages;
    std::vector<std::string> lines;
  } cases[] = {
      {{page("A1", 4, 6, "P.csv"), page("A1", 4, 8, "C.csv"), page("A1", 4, 8, "C.csv")},
       {"A1: 4 tables, not 8: its rows in P.csv and C.csv may be misplaced"}},
      {{page("A1", 0, 0, "G.csv"), page("B2", 2, 3, "E.csv")},
       {"A1: reason of G.csv: its rows in G.csv may be misplaced",
        "B2: 2 tables, not 3: its rows in E.csv may be misplaced"}},
      {{page("A1", 0, 0, "")}, {"A1: reason of "}},
      {{page("A1", 0, 0, "G.csv", PageTrouble::Unreadable)}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(layout_notices(c.pages), c.lines);
}

}  // namespace
}  // namespace metaweave
