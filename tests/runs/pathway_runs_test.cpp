// The pathway runs against the sample sites: the SMPDB run's timeline, files and requests, and
// the KEGG runs' rows and failures.
#include "app/runs/pathway_runs.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/run_tests.h"

namespace metaweave {
namespace {

using namespace run_tests;

class PathwayRuns : public testing::SampleSitesTest {
 protected:
  Events run(RunOutcome (*run)(RunHost&), const std::string& ids, Form form = {},
             RunOutcome expected = RunOutcome::Done) {
    RecordingHost host(out.path().string());
    host.answer_files({dir.write("ids.csv", ids).string()});
    host.answer_form(std::move(form));
    EXPECT_EQ(run(host), expected);
    gaps = host.gaps();
    readings = host.readings();
    return host.events();
  }
  std::size_t requests_to(const std::string& prefix) const {
    std::size_t n = 0;
    for (const std::string& r : sites.requests()) n += r.rfind(prefix, 0) == 0;
    return n;
  }
  // The requests that start with `prefix`, in name order: pages fetched ahead, side by side,
  // reach the site in no order the run promises.
  Texts sorted_requests_to(const std::string& prefix) const {
    Texts found;
    for (const std::string& r : sites.requests())
      if (r.rfind(prefix, 0) == 0) found.push_back(r);
    std::sort(found.begin(), found.end());
    return found;
  }

  TempDir dir, out;
  std::vector<UnreadablePage> gaps;
  std::vector<PagesProgress> readings;
};

Form smpdb_form(std::optional<int> filter, bool images, bool members) {
  return Form()
      .choice(kSmpdbFilterField, filter)
      .checked(kSmpdbImageField, images)
      .checked(kSmpdbMembersField, members);
}

TEST_F(PathwayRuns, TheSmpdbRunWritesItsPairsImagesAndMembers) {
  const Events events = run(SMPDB_run_HMDB, "IDs_HMDB\nHMDB0000122\nHMDB0000064\nHMDB0000122\n",
                            smpdb_form(std::nullopt, true, true));
  const Events expected{kNote,
                        "status Loading",
                        "chooser",
                        "progress 10",
                        "form",
                        "progress 40",
                        "progress 60",
                        "progress 80",
                        "progress 90",
                        "file SMP0000055.svg",
                        "file SMP0000031.svg",
                        "file SMP0000057.svg",
                        "file SMP0000014.svg",
                        "file SMP0000058.svg",
                        "file SMP0000020.svg",
                        "file SMP0000004.svg",
                        "progress 100",
                        "file SMPDB_HMDB_metabolites.csv",
                        "file SMPDB_HMDB_pathway.csv",
                        "progress 100",
                        "status Done",
                        kResult};
  // The host names the files it finds after each event, in the order they were written: the
  // pathways' in the order the searches found them.
  EXPECT_EQ(events, expected);

  // The searches carry no subject; the repeated accession is searched once (its search has two
  // pages).
  EXPECT_EQ(sorted_requests_to("/smpdb/search"),
            (Texts{"/smpdb/search?page=1&q=HMDB0000064", "/smpdb/search?page=1&q=HMDB0000122",
                   "/smpdb/search?page=2&q=HMDB0000122"}));
  // Each distinct pathway: its name, its image and its BioPAX export once; each accession's
  // entry page once.
  EXPECT_EQ(requests_to("/smpdb/view/"), 7u * 3);
  EXPECT_EQ(requests_to("/hmdb/metabolites/"), 2u);

  const std::string pairs = read_text(out / "SMPDB_HMDB_pathway.csv");
  EXPECT_EQ(pairs.substr(0, pairs.find('\n')), ",HMDB id,Common Name,SMPDB id,Pathway");
  EXPECT_NE(pairs.find("\n1,HMDB0000122,D-Glucose,SMP0000031,Gluconeogenesis\n"), std::string::npos)
      << pairs;
  EXPECT_NE(pairs.find(",HMDB0000064,Creatine,SMP0000020,Arginine &amp; Proline Metabolism\n"),
            std::string::npos)
      << pairs;
  // Two pathways of one name give one column, holding the list of the one read last.
  const std::string members = read_text(out / "SMPDB_HMDB_metabolites.csv");
  const std::string header = members.substr(0, members.find('\n'));
  EXPECT_EQ(std::count(header.begin(), header.end(), ','), 6) << header;
  EXPECT_NE(header.find("Galactose Metabolism"), std::string::npos);
}

TEST_F(PathwayRuns, AnAccessionInItsOldFormIsPairedWithItsPageByPosition) {
  // The site answers HMDB00122 with HMDB0000122's page, whose record names HMDB0000122.
  run(SMPDB_run_HMDB, "IDs_HMDB\nHMDB00122\n", smpdb_form(std::nullopt, false, false));
  const std::string pairs = read_text(out / "SMPDB_HMDB_pathway.csv");
  EXPECT_NE(pairs.find("HMDB00122,D-Glucose,SMP0000055,"), std::string::npos) << pairs;
  EXPECT_NE(pairs.find("HMDB00122,D-Glucose,SMP0000031,"), std::string::npos) << pairs;
}

TEST_F(PathwayRuns, TheSmpdbSearchesAreCountedAsTheyComeInWhileTheBarMovesTowardsForty) {
  sites.delay_every_request(std::chrono::milliseconds(20));
  run(SMPDB_run_HMDB, "IDs_HMDB\nHMDB0000122\nHMDB0000064\nHMDB0000122\n",
      smpdb_form(std::nullopt, false, false));
  // First the two searches (the repeated accession is searched once), between the run's 10 and
  // 40; then the pages after them, from 40 towards 95, where the writing begins.
  std::vector<PagesProgress> searches;
  for (const PagesProgress& p : readings)
    if (p.of == 2) searches.push_back(p);
  ASSERT_FALSE(searches.empty());
  EXPECT_EQ(searches.front().done, 0u);
  EXPECT_EQ(searches.back().done, 2u);
  EXPECT_EQ(searches.back().bar, 40);
  for (const PagesProgress& p : searches) {
    EXPECT_GE(p.bar, 10);
    EXPECT_LE(p.bar, 40);
  }
  EXPECT_EQ(readings.back().bar, 95);
}

TEST_F(PathwayRuns, TheSmpdbRunWithoutBoxesWritesOnlyThePairsAndSendsItsFilter) {
  run(SMPDB_run_HMDB, "IDs_HMDB\nHMDB0000122\n", smpdb_form(5, false, false));
  EXPECT_EQ(sites.requests().front(), "/smpdb/search?page=1&q=HMDB0000122&subject=Drug+Action");
  EXPECT_EQ(names_in(out.path()), Texts{"SMPDB_HMDB_pathway.csv"});
}

TEST_F(PathwayRuns, AnSmpdbSearchAnsweredWithAnErrorFailsTheRunOnceAllAreDone) {
  sites.fail("/smpdb/search", {.status = 500});
  const Events events = run(SMPDB_run_HMDB, "IDs_HMDB\nHMDB0000122\nHMDB0000064\n",
                            smpdb_form(std::nullopt, false, false), RunOutcome::Failed);
  EXPECT_NE(events.back().find("SMPDB could not search for 2 accessions"), std::string::npos)
      << events.back();
  EXPECT_EQ(events[events.size() - 2], "progress 40");
  EXPECT_TRUE(std::filesystem::is_empty(out.path()));
}

TEST_F(PathwayRuns, KeggRunsListThePathwaysOfEachEntrysCompound) {
  const Events events = run(Kegg_pathways_LMDB, "IDs_LMDB\nLMDB00001\nLMDB00005\n");
  const Events expected{
      // The entry pages take the bar from 10 towards 80: the run's own 30 to 60 are behind it.
      kNote,          "status Loading",        "chooser", "progress 10", "status Loading",
      "progress 100", "file Kegg_pathway.csv", kResult,   "status Done"};
  EXPECT_EQ(events, expected);
  const std::string table = read_text(out / "Kegg_pathway.csv");
  EXPECT_EQ(table.substr(0, table.find('\n')), ",Pathway,KEGG Compound ID");
  EXPECT_NE(table.find("\nLMDB00001,"), std::string::npos) << table;
  EXPECT_EQ(table.find("LMDB00005"), std::string::npos);  // "Not Available": no lookup
  EXPECT_TRUE(gaps.empty());

  // No compound with a pathway: the header alone.
  run(Kegg_pathways_T3DB, "IDs_T3DB\nT3D0001\nT3D0002\n");
  EXPECT_EQ(read_text(out / "Kegg_pathway.csv"), ",Pathway,KEGG Compound ID\n");
}

TEST_F(PathwayRuns, KeggRunsCountTheirEntryPagesAndAskForEachOnce) {
  struct Case {
    RunOutcome (*run)(RunHost&);
    const char* ids;
    const char* entries;
  };
  for (const Case& c :
       {Case{Kegg_pathways_LMDB, "IDs_LMDB\nLMDB00001\nLMDB00005\n", "/lmdb/metabolites/"},
        Case{Kegg_pathways_T3DB, "IDs_T3DB\nT3D0001\nT3D0002\n", "/t3db/toxins/"}}) {
    SCOPED_TRACE(c.entries);
    sites.clear_requests();
    run(c.run, c.ids);
    ASSERT_FALSE(readings.empty());
    EXPECT_EQ(readings.front().of, 2u);
    EXPECT_EQ(readings.back().done, 2u);
    for (const PagesProgress& p : readings) {
      EXPECT_GE(p.bar, 10);
      EXPECT_LE(p.bar, 80);
    }
    EXPECT_EQ(requests_to(c.entries), 2u);
  }
}

TEST_F(PathwayRuns, AKeggThatCannotBeAskedIsNamedNotTakenForNoPathway) {
  sites.fail("/kegg/get/cpd:C01152", {.status = 503});
  run(Kegg_pathways_LMDB, "IDs_LMDB\nLMDB00001\n");
  ASSERT_EQ(gaps.size(), 1u);
  EXPECT_EQ(gaps[0].accession, "LMDB00001");
  EXPECT_EQ(gaps[0].http_status, 503);
  EXPECT_EQ(gaps[0].url, sites.sites().kegg_rest + "/get/cpd:C01152");  // the request made
  EXPECT_EQ(read_text(out / "Kegg_pathway.csv"), ",Pathway,KEGG Compound ID\n");
}

}  // namespace
}  // namespace metaweave
