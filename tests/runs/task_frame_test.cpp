// The task frame's services to a run: its dialog's form, read once, and the run's own page
// source, which collects what its clients could not read.
#include "app/runs/task_frame.h"

#include <gtest/gtest.h>

#include "app/runs/lookup_runs.h"
#include "tests/support/run_tests.h"

namespace metaweave {
namespace {

using namespace run_tests;

// Each test's RecordingHost writes into out, a fresh temporary folder, and the base fixture
// supplies the sample sites as sites.
class TaskFrame : public testing::SampleSitesTest {
 protected:
  TempDir out;
};

// The body calls form() three times, yet the timeline holds a single "form" event, so the dialog
// is asked once and the later calls reuse that answer. "status Loading" is recorded before the
// body's own progress, and the run ends with the Result box.
TEST_F(TaskFrame, ARunReadsItsDialogOnceWhenItAsks) {
  RecordingHost host(out.path().string());
  host.answer_form(Form().text("query", " glucose\n").choice("kind", 2).checked("png", true));
  std::string query;
  std::optional<int> kind;
  const auto outcome = run_task(host, {"test_run"}, [&](TaskContext& task) {
    task.host.progress(10);
    query = task.form().text("query");
    kind = task.form().choice("kind");
    EXPECT_TRUE(task.form().checked("png"));
    task.host.status("Done");
  });
  EXPECT_EQ(outcome, RunOutcome::Done);
  EXPECT_EQ(query, " glucose\n");  // as typed: the run trims
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(host.events(),
            (std::vector<std::string>{"status Loading", "progress 10", "form", "status Done",
                                      std::string("box Result: ") + kResultText}));
}

// Both runs share one host, so events().back() is the last event of the latest run. Asking a text
// field as a choice and asking for a field the form lacks each fail the run, and the field's name
// appears in quotes.
TEST_F(TaskFrame, AFieldTheDialogDoesNotHoldFailsTheRunNamingIt) {
  RecordingHost host(out.path().string());
  host.answer_form(Form().text("start", "100"));
  EXPECT_EQ(run_task(host, {"test_run"}, [](TaskContext& task) { task.form().choice("start"); }),
            RunOutcome::Failed);
  EXPECT_NE(host.events().back().find("\"start\""), std::string::npos);
  EXPECT_EQ(run_task(host, {"test_run"}, [](TaskContext& task) { task.form().text("end"); }),
            RunOutcome::Failed);
  EXPECT_NE(host.events().back().find("no field \"end\""), std::string::npos);
}

TEST_F(TaskFrame, EveryPageTheClientsAbsorbIsToldToTheRunsHost) {
  TempDir input;
  RecordingHost host(out.path().string());
  // One header row and two accessions: YMDB00001 is made to answer 503 below, and YMDB99999 is
  // answered 404 by the site, yet the run still ends Done.
  host.answer_files({input.write("ids.csv", "IDs_YMDB\nYMDB00001\nYMDB99999\n").string()});
  sites.fail("/ymdb/compounds/YMDB00001", {.status = 503});
  ASSERT_EQ(SearchUsingID_YMDB(host), RunOutcome::Done);
  const auto pages = host.unreadable();
  // Two pages, each named once though three sections wanted it.
  ASSERT_EQ(pages.size(), 2u);
  // Pages come in the order of the input list, so the first is the 503 page.
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const bool first = i == 0;
    EXPECT_EQ(pages[i].accession, first ? "YMDB00001" : "YMDB99999");
    EXPECT_EQ(pages[i].http_status, first ? 503 : 404);
    EXPECT_EQ(pages[i].url,
              sites.base() + "/ymdb/compounds/" + (first ? "YMDB00001" : "YMDB99999"));
    EXPECT_NE(describe(pages[i]).find(pages[i].accession + ": HTTP status"), std::string::npos);
  }
  // The 503 is a gap in the result; the 404 is the site's answer.
  ASSERT_EQ(host.gaps().size(), 1u);
  EXPECT_EQ(host.gaps()[0].accession, "YMDB00001");
}

TEST_F(TaskFrame, ARunThatCanReachNoSiteFailsAndWritesNothing) {
  int port;
  {
    // The port is taken from a server that is destroyed at the end of this block, and only the
    // YMDB address is then pointed at it.
    sample_sites::Server gone;
    port = gone.port();
  }
  Sites unreachable = current_sites();
  unreachable.ymdb = "http://127.0.0.1:" + std::to_string(port) + "/ymdb";
  use_sites(unreachable);
  TempDir input;
  RecordingHost host(out.path().string());
  host.answer_files({input.write("ids.csv", "IDs_YMDB\nYMDB00001\nYMDB00002\n").string()});
  EXPECT_EQ(SearchUsingID_YMDB(host), RunOutcome::Failed);
  EXPECT_NE(host.events().back().find("no page could be read, the site could not be reached"),
            std::string::npos)
      << host.events().back();
  // A run that fails this way leaves the output folder without a single file.
  EXPECT_TRUE(std::filesystem::is_empty(out.path()));
}

// The output path names an existing file. The run fails with one event, its failure, before any
// status, and the sample sites record no request.
TEST_F(TaskFrame, AFolderTheRunCannotWriteIntoFailsItBeforeAnyRequest) {
  TempDir input;
  const auto not_a_folder = input.write("results", "a file, not a folder");
  RecordingHost host(not_a_folder.string());
  host.answer_files({input.write("ids.csv", "IDs_YMDB\nYMDB00001\n").string()});
  EXPECT_EQ(SearchUsingID_YMDB(host), RunOutcome::Failed);
  EXPECT_EQ(host.events().size(), 1u);
  EXPECT_NE(host.events().back().find("cannot create"), std::string::npos) << host.events().back();
  EXPECT_TRUE(sites.requests().empty());
}

}  // namespace
}  // namespace metaweave
