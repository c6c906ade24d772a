// The ReSpect window's runs against the sample sites: timelines, files, and the accessions
// they could not read or draw.
#include "app/runs/respect_runs.h"
#include "app/runs/visual_runs.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/runs/run_table.h"
#include "charts/figure/fonts.h"
#include "tests/support/run_tests.h"

namespace metaweave {
namespace {

using namespace run_tests;

class RespectRuns : public testing::SampleSitesTest {
 protected:
  struct Outcome {
    Events events;
    Texts notes, gaps, notices, unwritten;
    std::string summary;
  };
  Outcome run(RunOutcome (*run)(RunHost&), const std::string& ids, Form form = {},
              const std::string& ids_name = "ids.csv") {
    RecordingHost host(out.path().string());
    // The title a front end gives from the run's row.
    for (const RunEntry& entry : run_table())
      if (entry.run == run) host.set_run_title(run_title(entry));
    if (!ids.empty()) host.answer_files({dir.write(ids_name, ids).string()});
    host.answer_form(std::move(form));
    EXPECT_EQ(run(host), RunOutcome::Done);
    Outcome o{host.events(), host.notes(), {}, host.notices(), host.unwritten(), host.summary()};
    for (const UnreadablePage& page : host.gaps()) o.gaps.push_back(page.accession);
    return o;
  }
  Texts written() const { return names_in(out.path()); }
  TempDir dir, out;
};

TEST_F(RespectRuns, RecordsOfAnIdsFileAreStackedAndTheUnreadableNamed) {
  const Outcome o = run(SearchUsingID_respectDB, "IDs_respectDB\nPM013507\nPR010005\nPS058407\n",
                        {}, "my ids.csv");
  // The records' pages take the bar from 10 towards 95; PR010005, not read, is listed.
  EXPECT_EQ(o.events,
            (Events{kNote, "status Loading", "chooser", "progress 10", "file AccData_my ids.csv",
                    "progress 100", "status Done", "file Unread_my ids.csv", kResult}));
  EXPECT_EQ(o.gaps, Texts{"PR010005"});
  const std::string table = read_text(out / "AccData_my ids.csv");
  for (const char* id : {"\nPM013507,", "\nPR010005,", "\nPS058407,"})
    EXPECT_NE(table.find(id), std::string::npos) << id;
}

TEST_F(RespectRuns, PeakChartsAreDrawnOnlyForReSpectAccessionsInsideTheFolder) {
  charts::prepare_chart_facility();
  const Outcome o = run(Draw_peak_respectDB,
                        "IDs_respectDB\nPM013507\n../PM013507\npm013507\nPR010001\nPS058407\n",
                        Form().text(kDpiField, "30"));
  EXPECT_EQ(written(), (Texts{"PM013507.png", "PS058407.png"}));
  EXPECT_FALSE(std::filesystem::exists(out.path().parent_path() / "PM013507.png"));
  ASSERT_EQ(o.notes.size(), 1u);
  EXPECT_NE(o.notes[0].find("2 accessions were not drawn"), std::string::npos) << o.notes[0];
  EXPECT_NE(o.notes[0].find("\"../PM013507\", \"pm013507\""), std::string::npos) << o.notes[0];
  // Its record was read and has no peak list: named beside the result, which lacks nothing.
  EXPECT_TRUE(o.gaps.empty());
  ASSERT_EQ(o.notices.size(), 1u);
  EXPECT_EQ(o.notices[0].rfind("PR010001: ", 0), 0u) << o.notices[0];
  EXPECT_EQ(o.events.back(), kResult);
}

TEST_F(RespectRuns, AKeywordSearchWithoutMatchSaysSoAndWritesAnEmptyFile) {
  out.write("Keyword.csv", "an earlier search\n");
  const Outcome none = run(Search_keyword_respectDB, "",
                           Form()
                               .text(kCompoundNameField, " quinic acid \n")
                               .text(kCompoundFormulaField, "")
                               .text(kCompoundExactMassField, "")
                               .text(kCompoundToleranceField, ""));
  EXPECT_EQ(none.events.back(),
            "box Information: Your search did not match any documents in ReSpect database");
  EXPECT_EQ(read_text(out / "Keyword.csv"), "\n");
  EXPECT_EQ(sites.requests().size(), 1u);  // no record asked for

  sites.clear_requests();
  const Outcome found = run(Search_keyword_respectDB, "",
                            Form()
                                .text(kCompoundNameField, "naringenin")
                                .text(kCompoundFormulaField, "")
                                .text(kCompoundExactMassField, "")
                                .text(kCompoundToleranceField, ""));
  EXPECT_EQ(found.events.back(), kResult);
  EXPECT_NE(read_text(out / "Keyword.csv").find("\nPM013507,"), std::string::npos);
}

TEST_F(RespectRuns, TheKeggRunLooksUpEveryCompoundARecordLinks) {
  const Outcome o = run(Kegg_pathway_resDB, "IDs_respectDB\nPM013507\nPS058407\nPT200001\n");
  EXPECT_EQ(o.events.back(), "status Done");
  EXPECT_EQ(o.events[o.events.size() - 2], kResult);
  const std::string table = read_text(out / "Kegg_pathway.csv");
  EXPECT_EQ(table.substr(0, table.find('\n')), ",Pathway,KEGG Compound ID");
  EXPECT_NE(table.find(",C00031\n"), std::string::npos) << table;  // one of PT200001's two
  EXPECT_EQ(table.find("PS058407"), std::string::npos);            // it links none
}

// Records whose peaks cannot be drawn: the chart is skipped and named beside the result; a value
// beyond any double no longer takes the program down; the record's other fields and links stand.
TEST_F(RespectRuns, UndrawablePeaksSkipTheChartAndKeepTheRecord) {
  charts::prepare_chart_facility();
  const struct {
    const char* accession;
    const char* named;  // in the notice
  } cases[] = {
      {"PR010006", "\"1e999\" (Relative intensity) is not a number"},
      {"PR010002", "ends in a group of 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.accession);
    const Outcome peaks =
        run(Draw_peak_respectDB, std::string("IDs_respectDB\nPM013507\n") + c.accession + "\n",
            Form().text(kDpiField, "20"));
    EXPECT_EQ(peaks.events.back(), kResult);
    EXPECT_TRUE(std::filesystem::exists(out / "PM013507.png"));
    EXPECT_FALSE(std::filesystem::exists(out / (std::string(c.accession) + ".png")));
    EXPECT_TRUE(peaks.gaps.empty());
    ASSERT_EQ(peaks.notices.size(), 1u);
    EXPECT_NE(peaks.notices[0].find(c.named), std::string::npos) << peaks.notices[0];
    // The chart asked for and not drawn is a gap of the result, named.
    const std::string png = std::string(c.accession) + ".png";
    EXPECT_EQ(peaks.unwritten, Texts{png});
    EXPECT_EQ(peaks.summary, "Draw peaks (ReSpect): 1 file not written, 1 file in " +
                                 out.path().string() + ": PM013507.png (not written: " + png +
                                 "); 2 accessions: 1 read, 1 laid out otherwise; 1 page laid "
                                 "out unlike the site's usual page");
  }
  // The record with the short last group keeps its fields, and its compound is looked up.
  const Outcome records = run(SearchUsingID_respectDB, "IDs_respectDB\nPR010002\n");
  EXPECT_TRUE(records.gaps.empty());
  EXPECT_NE(read_text(out / "AccData_ids.csv").find("\nPR010002,Luteolin"), std::string::npos)
      << read_text(out / "AccData_ids.csv");
  run(Kegg_pathway_resDB, "IDs_respectDB\nPR010002\n");
  EXPECT_EQ(sites.requests().back().rfind("/kegg/", 0), 0u) << sites.requests().back();
}

TEST_F(RespectRuns, DrawingPeaksFromASiteThatCannotBeReachedFailsWritingNothing) {
  charts::prepare_chart_facility();
  Sites unreachable = current_sites();
  unreachable.respect = "http://127.0.0.1:1/respect";  // nothing listens there
  use_sites(unreachable);
  RecordingHost host(out.path().string());
  host.set_run_title(run_title("Draw_peak_respectDB"));
  host.answer_files({dir.write("ids.csv", "IDs_respectDB\nPM013507\n").string()});
  host.answer_form(Form().text(kDpiField, "20"));
  EXPECT_EQ(Draw_peak_respectDB(host), RunOutcome::Failed);
  const auto events = host.events();
  EXPECT_EQ(events.back().rfind("failed Draw peaks (ReSpect) failed: no page could be read", 0), 0u)
      << events.back();
  EXPECT_TRUE(std::filesystem::is_empty(out.path()));
}

}  // namespace
}  // namespace metaweave
