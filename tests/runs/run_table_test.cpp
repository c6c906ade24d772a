// The run table against the runs it names: every row refuses without a folder, through its run
// and through its companion; every lookup writes exactly the files its row lists.
#include "app/runs/run_table.h"
#include "app/runs/task_frame.h"

#include <gtest/gtest.h>

#include <set>

#include "app/runs/runs_under_way.h"
#include "tests/support/run_tests.h"

namespace metaweave {
namespace {

using namespace run_tests;

class RunTable : public testing::SampleSitesTest {};

TEST_F(RunTable, EveryRunRefusesWithoutAnOutputFolder) {
  const Events only_the_box = {std::string("error box Error: ") + kNoFolderText};
  for (const RunEntry& entry : run_table()) {
    SCOPED_TRACE(entry.name);
    RecordingHost host;
    EXPECT_EQ(entry.run(host), RunOutcome::Refused);
    EXPECT_EQ(host.events(), only_the_box);

    auto shared = std::make_shared<RecordingHost>();
    entry.companion(shared);
    ASSERT_TRUE(wait_until_no_runs(std::chrono::seconds(30)));
    EXPECT_EQ(shared->events(), only_the_box);
  }
  EXPECT_TRUE(sites.requests().empty());
}

TEST_F(RunTable, NamesCommandsAndButtonsAreEachTakenOnce) {
  std::set<std::string> names, commands, buttons;
  for (const RunEntry& entry : run_table()) {
    EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
    std::string command;
    for (const auto& word : entry.command) command += word + " ";
    EXPECT_TRUE(commands.insert(command).second) << command;
    EXPECT_TRUE(buttons.insert(std::string(entry.started_from) + "/" + entry.button).second)
        << entry.name;
    EXPECT_EQ(run_for_command(entry.command), &entry);
    EXPECT_EQ(run_started_by(entry.started_from, entry.button), &entry);
  }
}

TEST_F(RunTable, EveryLookupWritesTheFilesItsRowNames) {
  TempDir input;
  const auto ids = input.write("my ids.csv",
                               "IDs,IDs_HMDB,IDs_LMDB,IDs_YMDB,IDs_T3DB\n"
                               "HMDB0000122,HMDB0000122,LMDB00001,YMDB00001,T3D0001\n");
  for (const RunEntry& entry : run_table()) {
    if (entry.command.front() != "lookup") continue;
    SCOPED_TRACE(entry.name);
    TempDir out;
    RecordingHost host(out.path().string());
    host.answer_files({ids.string()});
    ASSERT_EQ(entry.run(host), RunOutcome::Done);
    Events written, listed;
    for (const auto& event : host.events())
      if (event.rfind("file ", 0) == 0) written.push_back(event.substr(5));
    for (const auto& file : entry.files) listed.push_back(file_written(file, "my ids.csv"));
    EXPECT_EQ(written, listed);
  }
}

TEST_F(RunTable, ACompanionsRunIsUnderWayUntilItsThreadEnds) {
  TempDir out;
  auto host = std::make_shared<RecordingHost>(out.path().string());
  host->hold_chooser();
  run_for_command({"lookup", "hmdb"})->companion(host);
  // Registered before the companion returned.
  EXPECT_EQ(runs_under_way(), std::vector<std::string>{"SearchUsingID_HMDB"});
  ASSERT_TRUE(host->wait_for_event("chooser"));
  EXPECT_FALSE(wait_until_no_runs(std::chrono::milliseconds(50)));
  host->release_chooser();  // answered with a cancel
  ASSERT_TRUE(wait_until_no_runs(std::chrono::seconds(30)));
  EXPECT_TRUE(runs_under_way().empty());
}

// The companions' threads are owned: the program's end joins them, once their runs have ended,
// and never while one is under way.
TEST_F(RunTable, TheRunThreadsAreJoinedOnceTheirRunsHaveEnded) {
  TempDir out;
  auto held = std::make_shared<RecordingHost>(out.path().string());
  held->hold_chooser();
  auto quick = std::make_shared<RecordingHost>(out.path().string());
  run_for_command({"lookup", "hmdb"})->companion(held);
  run_for_command({"lookup", "t3db"})->companion(quick);  // its chooser is cancelled at once
  ASSERT_TRUE(held->wait_for_event("chooser"));
  EXPECT_FALSE(join_run_threads(std::chrono::milliseconds(100)));  // one is under way
  held->release_chooser();
  EXPECT_TRUE(join_run_threads(std::chrono::seconds(30)));
  EXPECT_TRUE(runs_under_way().empty());
  EXPECT_TRUE(join_run_threads(std::chrono::milliseconds(0)));  // nothing left to join
}

}  // namespace
}  // namespace metaweave
