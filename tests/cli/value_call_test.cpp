// A command asked for by value and run on a thread of its own, as the Python module and the R
// package run it: its settings from the caller's values over the environment, its reports as
// they come, its stop, and its outcome as values.
#include "app/cli/value_call.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "app/runs/task_frame.h"
#include "sample_sites/sample_sites.h"
#include "tests/support/temp_dir.h"

namespace metaweave::cli {
namespace {

using namespace std::chrono_literals;

std::vector<std::pair<std::string, CommandInput>> lookup_inputs(const std::string& out) {
  return {{"database", std::string("hmdb")}, {"out", out}};
}

// HMDB0000001, HMDB0000002, …: the first are the demo's sample pages, the rest not held.
std::vector<std::string> accessions(int count) {
  std::vector<std::string> ids;
  for (int n = 1; n <= count; ++n) {
    const std::string number = std::to_string(n);
    ids.push_back("HMDB" + std::string(7 - number.size(), '0') + number);
  }
  return ids;
}

// Waits for the end, keeping every report.
std::vector<CallProgress> wait_for_end(ValueCall& call) {
  std::vector<CallProgress> heard;
  for (bool ended = false; !ended;)
    for (CallProgress& report : call.wait(100ms, ended)) heard.push_back(std::move(report));
  call.join();
  return heard;
}

TEST(ValueCallSettings, TheCallersValuesStandOverTheEnvironmentsAndThoseThatDoNotReadAreRefused) {
  GivenSettings given;
  given.sites = {{"hmdb", "http://mirror.example/hmdb"}};
  given.store = std::string("/tmp/pages-here");
  given.max_age = "12h";
  given.rates = {{"hmdb", 2.0}};
  given.record = "run.json";
  const CommandCall call =
      command_call({"lookup"}, {}, std::vector<std::string>{"HMDB0000122"}, "mine.csv", given);
  EXPECT_EQ(call.settings.sites.hmdb, "http://mirror.example/hmdb");
  EXPECT_EQ(call.settings.store_folder, std::filesystem::path("/tmp/pages-here"));
  EXPECT_EQ(call.settings.max_age, 12h);
  EXPECT_TRUE(call.settings.record);
  ASSERT_TRUE(call.accessions);
  EXPECT_EQ(call.accessions->name, "mine.csv");
  ASSERT_EQ(call.rates.size(), 1u);
  EXPECT_EQ(call.rates[0], (std::pair<std::string, double>("hmdb", 2.0)));

  // The demo's sites answer on a new port each time: none of their pages is kept, unless a
  // store is named.
  GivenSettings demo;
  demo.demo = true;
  EXPECT_FALSE(command_call({"lookup"}, {}, std::nullopt, "ids.csv", demo).settings.store_folder);

  struct Refused {
    const char* what;
    GivenSettings given;
    const char* says;
  };
  GivenSettings soon, offline_without_store;
  soon.max_age = "soon";
  offline_without_store.offline = true;
  offline_without_store.store = false;
  for (const Refused& c : {Refused{"a duration that does not read", soon, "\"soon\""},
                           Refused{"offline with no store", offline_without_store, "offline"}}) {
    try {
      command_call({"lookup"}, {}, std::nullopt, "ids.csv", c.given);
      ADD_FAILURE() << c.what << ": not refused";
    } catch (const InputRejected& refused) {
      EXPECT_NE(std::string(refused.what()).find(c.says), std::string::npos) << refused.what();
    }
  }
}

TEST(ValueCall, ARunGivesItsReportsAsTheyComeAndItsTablesAndFatesAsValues) {
  testing::TempDir dir;
  GivenSettings given;
  given.demo = true;
  given.tidy = true;
  ValueCall call(command_call({"lookup"}, lookup_inputs((dir.path() / "out").string()),
                              std::vector<std::string>{"HMDB0000122", "HMDB9999999"}, "ids.csv",
                              given));
  const std::vector<CallProgress> heard = wait_for_end(call);
  const CallOutcome outcome = call.take_outcome();
  EXPECT_EQ(outcome.code, kDone) << outcome.err;
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.front().stage, "Loading");
  for (std::size_t i = 1; i < heard.size(); ++i)
    EXPECT_GE(heard[i].percent, heard[i - 1].percent) << "the bar went back";
  EXPECT_EQ(heard.back().percent, 100);

  ASSERT_TRUE(outcome.end && outcome.end->fates);
  EXPECT_EQ(outcome.end->fates->read, 1u);
  EXPECT_EQ(outcome.end->fates->not_found, 1u);
  ASSERT_FALSE(outcome.tables.empty());
  EXPECT_EQ(outcome.tables.front().first, "Geninfo_ids.csv");
  ASSERT_FALSE(outcome.tidy.empty());
  EXPECT_EQ(outcome.tidy.front().name, "accessions");
  EXPECT_EQ(outcome.tidy.front().rows.size(), 2u);
  EXPECT_FALSE(outcome.stopped);
}

// A lookup of `count` accessions on a site that answers each request after 300 ms.
class SlowSiteCall : public ::testing::Test {
 protected:
  void SetUp() override { slow.delay_every_request(300ms); }
  std::unique_ptr<ValueCall> start(int count, std::variant<bool, std::string> store) {
    GivenSettings given;
    given.sites = {{"hmdb", slow.sites().hmdb}};
    given.store = std::move(store);
    return std::make_unique<ValueCall>(command_call({"lookup"},
                                                    lookup_inputs((dir.path() / "out").string()),
                                                    accessions(count), "ids.csv", given));
  }
  sample_sites::Server slow;
  testing::TempDir dir;
};

TEST_F(SlowSiteCall, AStoppedRunEndsSoonSayingHowFarItCameAndWritesNoFile) {
  const auto call = start(40, (dir.path() / "pages").string());
  // Stopped once the first pages are in.
  for (bool ended = false; !ended;) {
    bool in = false;
    for (const CallProgress& report : call->wait(100ms, ended))
      in = in || (report.total == 40 && report.done > 0);
    if (in) break;
  }
  call->stop();
  wait_for_end(*call);
  const CallOutcome outcome = call->take_outcome();
  EXPECT_EQ(outcome.code, kFailed);
  ASSERT_TRUE(outcome.stopped);
  EXPECT_NE(outcome.stopped->find("of 40 pages read and kept"), std::string::npos)
      << *outcome.stopped;
  EXPECT_LT(slow.requests().size(), 40u);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out" / "Geninfo_ids.csv"));
}

TEST_F(SlowSiteCall, ACallLeftRunningIsStoppedAndWaitedForAsItGoes) {
  {
    const auto call = start(30, false);
    bool ended = false;
    call->wait(200ms, ended);
  }  // its destructor stops it and waits: nothing runs on after it
  const std::size_t asked = slow.requests().size();
  std::this_thread::sleep_for(400ms);
  EXPECT_EQ(slow.requests().size(), asked);
}

}  // namespace
}  // namespace metaweave::cli
