// The accession lookups against the sample sites: the whole timeline of each run, and the
// files it leaves.
#include <gtest/gtest.h>

#include "app/runs/lookup_runs.h"
#include "tests/support/run_tests.h"

namespace metaweave {
namespace {

using namespace run_tests;

constexpr const char* kIds =
    "IDs,IDs_HMDB,IDs_LMDB,IDs_YMDB,IDs_T3DB\n"
    "HMDB0000122,HMDB0000122,LMDB00001,YMDB00001,T3D0001\n"
    "T3D0001,HMDB0000064,LMDB00005,YMDB99999,T3D0002\n"
    "LMDB00001,,,,\n";

class LookupRuns : public testing::SampleSitesTest {
 protected:
  void SetUp() override {
    SampleSitesTest::SetUp();
    ids_file = input.write("ids.csv", kIds);
  }

  TempDir input, out;
  std::filesystem::path ids_file;
};

// The timeline from the chooser on: the frame's opening is the same for every lookup.
Events opening() {
  return {kNote, "status Loading", "chooser"};
}
Events join(Events a, const Events& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Every section reads the same entry pages, read once, up front: they move the bar from 3
// towards 95, and the stages' own values below it show nothing new. The files and the status
// texts come in the order of the sections.
TEST_F(LookupRuns, EachLookupFollowsItsStagesExactly) {
  // YMDB and T3DB read the same three sections.
  const Events kThreeSections = {"progress 3",      "file Geninfo_ids.csv",  "file ExpProp_ids.csv",
                                 "status Loading.", "file PredProp_ids.csv", "progress 100",
                                 "status Done"};
  struct Case {
    RunOutcome (*run)(RunHost&);
    Events after_chooser;
  };
  // HMDB and LMDB begin with the same four sections.
  const Events kFourSections = {
      "progress 3",           "file Geninfo_ids.csv", "file SynonymsData_ids.csv",
      "file ExpProp_ids.csv", "status Loading.",      "file PredProp_ids.csv"};
  // YMDB99999 is no entry of its site: the list of those not read names it.
  const Case cases[] = {
      {SearchUsingID_HMDB,
       join(kFourSections, {"file AConcsData_ids.csv", "status Loading..",
                            "file NConcsData_ids.csv", "status Loading...", "progress 95",
                            "file Pathways_ids.csv", "progress 100", "status Done", kResult})},
      {SearchUsingID_LMDB,
       join(kFourSections, {"file ConcsData_ids.csv", "progress 100", "status Done", kResult})},
      {SearchUsingID_YMDB, join(kThreeSections, {"file Unread_ids.csv", kResult})},
      {SearchUsingID_T3DB, join(kThreeSections, {kResult})},
  };
  for (const auto& c : cases) {
    TempDir folder;
    RecordingHost host(folder.path().string());
    host.answer_files({ids_file.string()});
    EXPECT_EQ(c.run(host), RunOutcome::Done);
    EXPECT_EQ(host.events(), join(opening(), c.after_chooser));
  }
}

TEST_F(LookupRuns, TheHmdbLookupReadsEachEntryPageOnceForAllItsSections) {
  RecordingHost host(out.path().string());
  host.answer_files({ids_file.string()});
  SearchUsingID_HMDB(host);
  auto requests = sites.requests();
  EXPECT_EQ(requests.size(), 2u);  // two accessions, seven sections
  EXPECT_EQ(std::count(requests.begin(), requests.end(), "/hmdb/metabolites/HMDB0000122"), 1);
}

TEST_F(LookupRuns, FilesHoldEverySectionOfEveryAccession) {
  RecordingHost host(out.path().string());
  host.answer_files({ids_file.string()});
  ASSERT_EQ(SearchUsingID_HMDB(host), RunOutcome::Done);
  std::string geninfo = read_text(out / "Geninfo_ids.csv");
  EXPECT_EQ(geninfo.substr(0, 38), ",Version,Status,Creation Date,Update D");
  EXPECT_NE(geninfo.find("\nHMDB0000122,5.0,Detected and Quantified,"), std::string::npos);
  EXPECT_NE(geninfo.find("\nHMDB0000064,5.0,"), std::string::npos);
  std::string pathways = read_text(out / "Pathways_ids.csv");
  EXPECT_EQ(pathways.substr(0, pathways.find('\n')), ",HMDB0000122,HMDB0000064");
  EXPECT_NE(pathways.find("\n0,,Arginine and Proline Metabolism\n"), std::string::npos);
  std::string concentrations = read_text(out / "NConcsData_ids.csv");
  EXPECT_EQ(concentrations.substr(0, concentrations.find('\n')),
            ",Biospecimen,Status,Value,Age,Sex,Condition");
  EXPECT_NE(concentrations.find("\nHMDB0000122,Urine,Detected and Quantified,6.93 g/L,"),
            std::string::npos);
}

TEST_F(LookupRuns, AnAccessionTheSiteDoesNotHoldGivesNotFoundAndPlaceholderRows) {
  RecordingHost host(out.path().string());
  host.answer_files({ids_file.string()});
  ASSERT_EQ(SearchUsingID_YMDB(host), RunOutcome::Done);
  std::string geninfo = read_text(out / "Geninfo_ids.csv");
  EXPECT_NE(geninfo.find("\nYMDB00001,"), std::string::npos);
  EXPECT_NE(geninfo.find("\nYMDB99999,NaN,NaN,NaN,"), std::string::npos);
  EXPECT_NE(read_text(out / "ExpProp_ids.csv").find("\nYMDB99999,NA,NA,NA\n"), std::string::npos);
  EXPECT_NE(read_text(out / "PredProp_ids.csv").find("\nYMDB99999,NA,NA,NA\n"), std::string::npos);
}

TEST_F(LookupRuns, WithoutAFolderOnlyTheErrorBoxIsShown) {
  RecordingHost host;
  EXPECT_EQ(SearchUsingID_HMDB(host), RunOutcome::Refused);
  EXPECT_EQ(SearchUsingID_all_database(host), RunOutcome::Refused);
  const std::string box = std::string("error box Error: ") + kNoFolderText;
  EXPECT_EQ(host.events(), (Events{box, box}));
  EXPECT_TRUE(sites.requests().empty());
}

TEST_F(LookupRuns, ACancelledChooserLeavesLoadingAndWritesNothing) {
  RecordingHost host(out.path().string());
  host.answer_files({std::nullopt});
  EXPECT_EQ(SearchUsingID_LMDB(host), RunOutcome::Cancelled);
  EXPECT_EQ(host.events(), opening());
  EXPECT_TRUE(std::filesystem::is_empty(out.path()));
}

TEST_F(LookupRuns, AnIdsFileWithoutTheColumnFailsAfterLoading) {
  RecordingHost host(out.path().string());
  host.answer_files({input.write("hmdb only.csv", "IDs_HMDB\nHMDB0000122\n").string()});
  // Input refused before any request: the box says why.
  EXPECT_EQ(SearchUsingID_LMDB(host), RunOutcome::Rejected);
  auto events = host.events();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(Events(events.begin(), events.begin() + 3), opening());
  EXPECT_EQ(events[3].rfind("error box Error: ", 0), 0u) << events[3];
  EXPECT_NE(events[3].find("IDs_LMDB"), std::string::npos);
  EXPECT_NE(events[3].find("hmdb only.csv"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_empty(out.path()));
}

TEST_F(LookupRuns, ALaterSectionThatFailsLeavesTheEarlierFiles) {
  // A folder in the way of the third file makes its writing fail.
  std::filesystem::create_directory(out / "ExpProp_ids.csv");
  RecordingHost host(out.path().string());
  host.answer_files({ids_file.string()});
  EXPECT_EQ(SearchUsingID_HMDB(host), RunOutcome::Failed);
  auto events = host.events();
  EXPECT_EQ(events[events.size() - 2], "file SynonymsData_ids.csv");
  EXPECT_NE(events.back().find("ExpProp_ids.csv"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(out / "Geninfo_ids.csv"));
  EXPECT_TRUE(std::filesystem::exists(out / "SynonymsData_ids.csv"));
  EXPECT_FALSE(std::filesystem::exists(out / "PredProp_ids.csv"));
  // Nothing half-written is left beside them.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.path()), {}), 3);
}

TEST_F(LookupRuns, TheAllDatabasesLookupWritesOneFileGroupedByDatabase) {
  RecordingHost host(out.path().string());
  host.answer_files({input.write("my ids.csv", kIds).string()});
  ASSERT_EQ(SearchUsingID_all_database(host), RunOutcome::Done);
  EXPECT_EQ(host.events(), join(opening(), {"progress 10", "file Meta_weave_my ids.csv",
                                            "progress 100", "status Done", kResult}));
  std::string text = read_text(out / "Meta_weave_my ids.csv");
  auto hmdb = text.find("\nHMDB0000122,"), lmdb = text.find("\nLMDB00001,"),
       t3db = text.find("\nT3D0001,");
  ASSERT_NE(hmdb, std::string::npos);
  ASSERT_NE(lmdb, std::string::npos);
  ASSERT_NE(t3db, std::string::npos);
  EXPECT_LT(hmdb, lmdb);
  EXPECT_LT(lmdb, t3db);
}

TEST_F(LookupRuns, CompanionsReturnAtOnceAndTheRunGoesOnInItsThread) {
  auto host = std::make_shared<RecordingHost>(out.path().string());
  host->answer_files({ids_file.string()});
  host->hold_chooser();
  SearchUsingID_T3DB_thread(host);  // returns while the run waits at its chooser
  ASSERT_TRUE(host->wait_for_event("chooser"));
  host->release_chooser();
  ASSERT_TRUE(host->wait_for_end());
  EXPECT_EQ(host->events().back(), kResult);
}

}  // namespace
}  // namespace metaweave
