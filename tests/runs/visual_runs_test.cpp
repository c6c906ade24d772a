// The visualization runs against the sample sites: each run's timeline, the charts it draws
// (read from the figures, not only the files), its settings and its refusals.
#include "app/runs/visual_runs.h"

#include <gtest/gtest.h>

#include <map>

#include "charts/figure/fonts.h"
#include "tests/support/run_tests.h"

namespace metaweave {
namespace {

using namespace run_tests;

// Every visualization form has the ids list and three text settings, with the transparent box
// unticked; tests override dpi, style or colour to reach a case.
Form settings(std::vector<std::string> ids, const char* dpi = "20", const char* style = "pastel",
              const char* color = "blue") {
  return Form()
      .list(kIdsListField, std::move(ids))
      .text(kStyleField, style)
      .text(kDpiField, dpi)
      .text(kColorField, color)
      .checked(kTransparentField, false);
}

// The three booleans tick the HMDB sections in the order Disposition, Biological Properties,
// Predicted Properties.
Form hmdb_form(std::vector<std::string> ids, bool disposition, bool biological, bool predicted) {
  return settings(std::move(ids))
      .checked(kDispositionField, disposition)
      .checked(kBiologicalField, biological)
      .checked(kPredictedPropertiesField, predicted);
}

// Charts are checked through the Figure each run hands to the watcher, paired with its file name,
// so titles, sizes and bar lengths are read directly.
class VisualRuns : public testing::SampleSitesTest {
 protected:
  void SetUp() override {
    SampleSitesTest::SetUp();
    // The chart facility is prepared before any run draws.
    charts::prepare_chart_facility();
    watch_drawn_charts([this](const std::string& file, const charts::Figure& figure) {
      drawn.emplace_back(file, figure);
    });
  }
  void TearDown() override {
    // Clearing the watcher keeps the lambda, which captures this fixture, from being called after
    // the fixture is gone.
    watch_drawn_charts({});
    SampleSitesTest::TearDown();
  }

  // Emptying the output folder first makes the host's "file NAME" events and any is_empty check
  // see only this run's files. drawn is cleared too, so figure() finds this run's chart even when
  // an earlier run drew the same name.
  Events run(RunOutcome (*run)(RunHost&), Form form, RunOutcome expected = RunOutcome::Done) {
    for (const auto& file : std::filesystem::directory_iterator(out.path()))
      std::filesystem::remove_all(file.path());
    drawn.clear();
    RecordingHost host(out.path().string());
    host.answer_form(std::move(form));
    EXPECT_EQ(run(host), expected);
    return host.events();
  }
  // Returns the first figure drawn under that name and throws when none was drawn, so a missing
  // chart fails the test instead of reading garbage.
  const charts::Figure& figure(const std::string& file) const {
    for (const auto& [name, f] : drawn)
      if (name == file) return f;
    throw std::runtime_error("no chart " + file);
  }
  // Names come in the order the charts were drawn.
  Texts files_drawn() const {
    Texts names;
    for (const auto& [name, f] : drawn) names.push_back(name);
    return names;
  }
  // The bar lengths of a chart, in category order.
  static std::vector<double> bars(const charts::Figure& f) {
    // Only the first axes is read.
    std::vector<double> out;
    for (const charts::Bar& b : f.axes.at(0).bars) out.push_back(b.length);
    return out;
  }

  TempDir out;
  std::vector<std::pair<std::string, charts::Figure>> drawn;
};

TEST_F(VisualRuns, TheSingleSiteRunsFollowTheirStages) {
  // middle is the part of the timeline that differs between runs; the shared opening and ending
  // are added around it in the loop.
  struct Case {
    RunOutcome (*run)(RunHost&);
    Texts ids;
    Events middle;  // between the settings and the end
  };
  const Case cases[] = {
      {LMDB_plots,
       {"LMDB00001", "LMDB00005"},
       {"progress 30", "progress 30", "progress 40", "file BioTissloc.png"}},
      {YMDB_plots, {"YMDB00001"}, {"progress 30", "progress 40", "file Cellloc.png"}},
      // The second field's values from 30 again are behind the bar, which never goes back.
      {T3DB_plots,
       {"T3D0120", "T3D0001"},
       {"progress 30", "progress 30", "progress 40", "file Cellloc.png", "progress 70",
        "file Tissloc.png"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ids.front());
    // Every single-site run opens with these four events and ends with "progress 100", "status
    // Done" and the Result box.
    Events expected{"status Loading", "form", "progress 10", "status Loading"};
    expected.insert(expected.end(), c.middle.begin(), c.middle.end());
    for (const std::string& e : {std::string("progress 100"), std::string("status Done"), kResult})
      expected.push_back(e);
    EXPECT_EQ(run(c.run, settings(c.ids)), expected);
  }
}

TEST_F(VisualRuns, CountingChartsCarryTheirCountsTitlesAndSizes) {
  // Style and colour carry blanks on both sides to show they are trimmed before use.
  run(LMDB_plots, settings({"LMDB00001", "LMDB00005"}, "20", " whitegrid ", " red "));
  const charts::Figure& f = figure("BioTissloc.png");
  EXPECT_EQ(f.axes[0].title, "Biological Properties");
  EXPECT_EQ(f.axes[0].x.title, "Biofluid Locations and Tissue Locations");
  EXPECT_EQ(f.axes[0].y.title, "Count");
  // Both the width and the height are 13 inches here, and the dpi follows the form's "20".
  EXPECT_EQ(std::make_pair(f.width_in, f.height_in), std::make_pair(13.0, 13.0));
  EXPECT_EQ(f.dpi, 20);
  // Blanks around the colour and the style are dropped.
  EXPECT_EQ(f.axes[0].bars.at(0).color, QColor("red"));
  // LMDB00005 lacks the field: its record counts for nothing, and it is no gap.
  double total = 0;
  for (double b : bars(f)) total += b;
  EXPECT_GT(total, 0);

  // A T3DB list read twice counts the accession twice; the lists lie sideways.
  run(T3DB_plots, settings({"T3D0120"}));
  // The same accession listed twice must give exactly double every bar, and the same number of
  // bars.
  const std::vector<double> once = bars(figure("Cellloc.png"));
  run(T3DB_plots, settings({"T3D0120", "T3D0120"}));
  const std::vector<double> twice = bars(figure("Cellloc.png"));
  ASSERT_EQ(once.size(), twice.size());
  for (std::size_t i = 0; i < once.size(); ++i) EXPECT_EQ(twice[i], 2 * once[i]);
  EXPECT_TRUE(figure("Cellloc.png").axes[0].bars_horizontal);
  // With horizontal bars the counts lie along the x axis, so it carries the "Count" title.
  EXPECT_EQ(figure("Cellloc.png").axes[0].x.title, "Count");
}

TEST_F(VisualRuns, EachHmdbSectionStartsAgainAndEndsWithItsOwnBox) {
  // Biological Properties and Predicted Properties are ticked, Disposition is not.
  const Events events =
      run(HMDB_plots, hmdb_form({"HMDB0000122", "HMDB0000064"}, false, true, true));
  // Unlike the single-site runs, the run opens at "progress 0". Each section records its own
  // "status Loading", starts progress again from 0, and ends with "status Done", "progress 100"
  // and its own Result box.
  const Events expected{"status Loading", "form", "progress 0", "status Loading",
                        // Biological Properties
                        "status Loading", "progress 0", "progress 10", "progress 20", "progress 30",
                        "progress 30", "progress 40", "file BioSloc.png", "progress 50",
                        "progress 60", "progress 60", "progress 70", "file Cellloc.png",
                        "progress 80", "progress 90", "progress 90", "progress 95",
                        "file Tissloc.png", "status Done", "progress 100", kResult,
                        // Predicted Properties
                        "status Loading", "progress 0", "progress 10", "progress 20", "progress 30",
                        "file Predicted_Propertie(Water_Solubility1).png", "progress 50",
                        "progress 70", "file pKa.png", "file pKa_StrongestAcidic.png",
                        "file pKa_StrongestBasic.png", "status Done", "progress 100", kResult};
  EXPECT_EQ(events, expected);
  // The same Cellloc.png name is 17 inches wide here, against the 13 of the counting charts.
  EXPECT_EQ(figure("Cellloc.png").width_in, 17);
  EXPECT_EQ(figure("pKa.png").axes[0].title, "Predicted Propertie");
  EXPECT_EQ(figure("pKa.png").axes[0].violins.size(), 2u);

  // No section ticked: an "Error" box asks for one; nothing is read.
  sites.clear_requests();
  // The refusal is an error box and the outcome is Rejected; there is no Result box.
  EXPECT_EQ(run(HMDB_plots, hmdb_form({"HMDB0000122"}, false, false, false), RunOutcome::Rejected),
            (Events{"status Loading", "form", "progress 0", "status Loading",
                    "error box Error: Please choose at least one section: Disposition, "
                    "Biological Properties or Predicted Properties"}));
  EXPECT_TRUE(sites.requests().empty());
}

TEST_F(VisualRuns, TheDispositionSectionDrawsSixChartsFromOneReadingOfEachPage) {
  const Events events =
      run(HMDB_plots, hmdb_form({"HMDB0000122", "HMDB0000064"}, true, false, false));
  // Six charts from two accessions with only two requests: each page is fetched once and shared by
  // all six charts.
  EXPECT_EQ(files_drawn(),
            (Texts{"Route.png", "Source.png", "organC.png", "subC.png", "Cell.png", "BioF.png"}));
  EXPECT_EQ(sites.requests().size(), 2u);
  Events progress;
  // rfind with position 0 is a prefix test, and substr(9) drops "progress " (eight letters and a
  // space).
  for (const std::string& e : events)
    if (e.rfind("progress", 0) == 0) progress.push_back(e.substr(9));
  EXPECT_EQ(progress,
            (Events{"0", "0", "10", "30", "30", "40", "50", "60", "70", "80", "90", "100"}));
  EXPECT_EQ(figure("subC.png").axes[0].x.tick_label_rotation, 45);
  EXPECT_EQ(figure("subC.png").width_in, 13);
  EXPECT_EQ(figure("organC.png").axes[0].title, "Disposition (Biological location)");
}

TEST_F(VisualRuns, PkaBarsRunFromTheHighestAndTheAllDatabasesRunReadsEachSite) {
  // HMDB0000001 has a solubility and one pKa: in the solubility chart only.
  run(plot_metaweave1,
      settings({"HMDB0000122", "LMDB00001", "T3D0120", "HMDB0000064", "HMDB0000001"}));
  // The sites are read side by side: the order across them is not fixed, the count is.
  std::map<std::string, int> asked_of_site;
  // The first six characters of a request path, for example "/hmdb/", name the site.
  for (const std::string& r : sites.requests()) ++asked_of_site[r.substr(0, 6)];
  EXPECT_EQ(asked_of_site,
            (std::map<std::string, int>{{"/hmdb/", 3}, {"/lmdb/", 1}, {"/t3db/", 1}}));
  const charts::Figure& acidic = figure("pKa_StrongestAcidic.png");
  std::vector<double> heights = bars(acidic);
  // Ascending from the back means the heights never rise from front to back.
  EXPECT_TRUE(std::is_sorted(heights.rbegin(), heights.rend())) << heights.size();
  EXPECT_EQ(heights.front(), 11.3);  // HMDB0000122's
  EXPECT_EQ(acidic.height_in, 13);   // bibarplot's size
  EXPECT_EQ(figure("pKa.png").axes[0].title, "Predicted Propertie(pKa)");
  const auto& solubility = figure("Predicted_Propertie(Water_Solubility1).png");
  bool names_hmdb1 = false;
  for (const auto& axes : solubility.axes)
    for (const charts::Tick& t : axes.y.ticks) names_hmdb1 |= t.label == "HMDB0000001";
  EXPECT_TRUE(names_hmdb1);
}

TEST_F(VisualRuns, RefusalsComeBeforeAnyPageIsRead) {
  struct Case {
    RunOutcome (*run)(RunHost&);
    Form form;
    RunOutcome outcome;
    const char* said;
  };
  // Both LMDB cases share this text: a form with no ids list, and one with an empty list.
  const char* lmdb_missing =
      "Please insert the CSV file that contains your IDs with column name (IDs_LMDB)";
  // The dpi ceiling depends on the run and the charts it draws: 1428 for YMDB and T3DB, 1154 for
  // HMDB predicted properties, 1240 for the all-databases run. Values of 0 and below, text with
  // letters, and decimals are refused outright.
  const Case cases[] = {
      {LMDB_plots, Form().text(kStyleField, "").text(kDpiField, "").text(kColorField, ""),
       RunOutcome::Rejected, lmdb_missing},
      {LMDB_plots, settings({}), RunOutcome::Rejected, lmdb_missing},
      {HMDB_plots, hmdb_form({}, true, false, false), RunOutcome::Rejected, "(IDs_HMDB)"},
      {YMDB_plots, settings({"YMDB00001"}, "0"), RunOutcome::Rejected,
       "The dpi must be a whole number from 1 to 1428 for these charts"},
      {T3DB_plots, settings({"T3D0001"}, "-3"), RunOutcome::Rejected, "from 1 to 1428"},
      {HMDB_plots, hmdb_form({"HMDB0000122"}, false, false, true).text(kDpiField, "1200"),
       RunOutcome::Rejected, "from 1 to 1154"},
      {plot_metaweave1, settings({"HMDB0000122"}, "1300"), RunOutcome::Rejected, "from 1 to 1240"},
      // Refused before any request, as every input is: exit 2 on the command line.
      {YMDB_plots, settings({"YMDB00001"}, "6OO"), RunOutcome::Rejected,
       "dpi is not a whole number: \"6OO\""},
      {YMDB_plots, settings({"YMDB00001"}, "600.0"), RunOutcome::Rejected,
       "dpi is not a whole number: \"600.0\""},
      {YMDB_plots, settings({"YMDB00001"}, "20", "sepia"), RunOutcome::Rejected,
       "unknown chart style 'sepia': the styles are pastel, classic"},
      {YMDB_plots, settings({"YMDB00001"}, "20", "pastel", "bleu"), RunOutcome::Rejected, "bleu"},
  };
  // run() empties the output folder before each case, so the folder check after the loop sees only
  // the last case. The sites' request list is not cleared here, so its emptiness covers every
  // case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    const Events events = run(c.run, c.form, c.outcome);
    EXPECT_NE(events.back().find(c.said), std::string::npos) << events.back();
  }
  EXPECT_TRUE(sites.requests().empty());
  EXPECT_TRUE(std::filesystem::is_empty(out.path()));

  // The all-databases run takes an empty list; with nothing to draw its charts fail.
  run(plot_metaweave1, settings({}), RunOutcome::Failed);
}

TEST_F(VisualRuns, EachChartSaysHowManyAccessionsHadItsData) {
  RecordingHost host(out.path().string());
  host.answer_form(settings({"T3D0120", "T3D0002", "T3D0001"}));
  ASSERT_EQ(T3DB_plots(host), RunOutcome::Done);
  // Each note counts only the accessions whose data reached that chart. Here two of the three did;
  // T3D0002 counts for neither chart.
  EXPECT_EQ(host.notes(),
            (Texts{"Cellloc.png: 2 of 3 accessions", "Tissloc.png: 2 of 3 accessions"}));
  // T3D0002 lists no location: it is no page that could not be read.
  EXPECT_TRUE(host.gaps().empty());
}

TEST_F(VisualRuns, OnePkaPairGivesViolinsOfNoSpread) {
  RecordingHost host(out.path().string());
  // drawn is cleared by hand because this test calls the run directly instead of through run().
  drawn.clear();
  host.answer_form(hmdb_form({"HMDB0000122"}, false, false, true));
  ASSERT_EQ(HMDB_plots(host), RunOutcome::Done);
  // With one accession every violin collapses: both quartiles are equal, and so are both whiskers.
  for (const charts::Violin& v : figure("pKa.png").axes[0].violins) {
    EXPECT_EQ(v.q1, v.q3);
    EXPECT_EQ(v.whisker_lo, v.whisker_hi);
  }
  EXPECT_EQ(figure("pKa.png").axes[0].violins[0].median, 11.3);
  // With a count of one the note says "accession", without an s.
  EXPECT_EQ(host.notes(), (Texts{"Predicted_Propertie(Water_Solubility1).png: 1 of 1 accession",
                                 "pKa.png: 1 of 1 accession"}));
}

TEST_F(VisualRuns, EmptySettingsGiveTheDefaults) {
  // A blank dpi and empty style and colour fall back to 600 dpi and blue.
  run(YMDB_plots, settings({"YMDB00001"}, " ", "", ""));
  const charts::Figure& f = figure("Cellloc.png");
  EXPECT_EQ(f.dpi, 600);
  EXPECT_EQ(f.axes[0].bars.at(0).color, QColor("blue"));
}

TEST_F(VisualRuns, OneHmdbPageWithoutItsFieldOrUnreadCostsOnlyItsOwnAccession) {
  struct Case {
    const char* accession;
    bool disposition, biological;  // the sections asked for
    // A gap is a page that could not be read. A notice is for a page that was read but lacks the
    // field the chosen section needs.
    bool gap;                      // the page is a gap (else a notice: read, lacking the field)
  };
  const Case cases[] = {
      {"HMDB0000064", false, true, true},   // answered 503, every try
      {"HMDB0000005", true, false, false},  // read whole: no "Disposition" row
  };
  // The 503 route is set once before the loop, so it applies to both cases; only the first asks
  // for that accession.
  sites.fail("/hmdb/metabolites/HMDB0000064", {.status = 503});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.accession);
    drawn.clear();
    RecordingHost host(out.path().string());
    host.answer_form(hmdb_form({"HMDB0000122", c.accession}, c.disposition, c.biological, false));
    EXPECT_EQ(HMDB_plots(host), RunOutcome::Done);
    // The run still ends Done and draws from HMDB0000122, so one bad accession costs only itself.
    EXPECT_FALSE(drawn.empty());  // the charts of the other accession
    std::vector<std::string> named;
    for (const UnreadablePage& page : host.gaps()) named.push_back(page.accession);
    EXPECT_EQ(named, c.gap ? Texts{c.accession} : Texts{});
    if (!c.gap) {
      ASSERT_FALSE(host.notices().empty());
      EXPECT_NE(host.notices()[0].find(c.accession), std::string::npos) << host.notices()[0];
    }
  }
}

TEST(GatherPredicted, ReadsTheFirstRowOfEachPropertyAndTheLastTableOfEachAccession) {
  // Builds a table with Property, Value and Source columns, one row per pair, each row keyed by
  // the accession.
  const auto table = [](const std::string& accession,
                        std::vector<std::pair<std::string, std::string>> rows) {
    ResultTable t;
    t.columns = {std::string("Property"), std::string("Value"), std::string("Source")};
    for (const auto& [property, value] : rows)
      t.add_row(accession, {property, value, std::string("ALOGPS")});
    return t;
  };
  // A appears in the first and third tables. Its entry keeps its first place but takes its values
  // only from the last table: solubility 7e-3 from "7e-3 g/L", basic pKa 8. There is no acidic pKa
  // because that table lists none, and the 4.2 from the earlier table is not carried over.
  const std::vector<PredictedValues> got = gather_predicted({
      table("A", {{"Water Solubility", "0.5 g/L"},
                  {"Water Solubility", "9 g/L"},
                  {"pKa (Strongest Acidic)", "4.2"}}),
      table("B", {{"Water Solubility", "NA"},
                  {"pKa (Strongest Acidic)", "1.5 (est)"},
                  {"pKa (Strongest Basic)", " -2 "}}),
      table("A", {{"Water Solubility", "7e-3 g/L"}, {"pKa (Strongest Basic)", "8"}}),
  });
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].accession, "A");  // its first place, its later values
  EXPECT_EQ(got[0].solubility, 7e-3);
  EXPECT_EQ(got[0].acidic_pka, std::nullopt);
  EXPECT_EQ(got[0].basic_pka, 8);
  // For B, "NA" and "1.5 (est)" give no value, while " -2 " is read as -2 once its blanks are
  // dropped.
  EXPECT_EQ(got[1].solubility, std::nullopt);
  EXPECT_EQ(got[1].acidic_pka, std::nullopt);
  EXPECT_EQ(got[1].basic_pka, -2);
}

TEST(GatherPredicted, AValueBeyondAnyDoubleIsNoValue) {
  ResultTable t;
  t.columns = {std::string("Property"), std::string("Value"), std::string("Source")};
  // Each value overflows a double: 1e999 for solubility and -1e999 for both pKa rows.
  for (const char* property :
       {"Water Solubility", "pKa (Strongest Acidic)", "pKa (Strongest Basic)"})
    t.add_row(std::string("C"),
              {std::string(property), std::string(property[0] == 'W' ? "1e999 g/L" : "-1e999"),
               std::string("ALOGPS")});
  const std::vector<PredictedValues> got = gather_predicted({t});
  ASSERT_EQ(got.size(), 1u);
  // No dot at infinity, no bar of infinite height: the accession has none of the three.
  EXPECT_EQ(got[0].solubility, std::nullopt);
  EXPECT_EQ(got[0].acidic_pka, std::nullopt);
  EXPECT_EQ(got[0].basic_pka, std::nullopt);
}

}  // namespace
}  // namespace metaweave
