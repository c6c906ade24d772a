// A run fetches each distinct page once and reads it again from its own store: the files are
// byte for byte those of a run that asks the site for every read. A store kept across runs
// lets a second run ask for nothing.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/runs/run_settings.h"
#include "app/runs/run_table.h"
#include "tests/support/recording_host.h"
#include "tests/support/sample_sites_test.h"
#include "tests/support/temp_dir.h"

namespace metaweave {
namespace {

using testing::read_text;
using testing::RecordingHost;
using testing::TempDir;

class PageReuse : public testing::SampleSitesTest {
 protected:
  void SetUp() override {
    SampleSitesTest::SetUp();
    saved_ = run_settings();
    ids = input.write("ids.csv",
                      "IDs,IDs_HMDB,IDs_LMDB,IDs_YMDB,IDs_T3DB\n"
                      "HMDB0000122,HMDB0000122,LMDB00001,YMDB00001,T3D0001\n"
                      "T3D0002,HMDB0000064,LMDB00005,YMDB99999,T3D0002\n"
                      "YMDB00002,HMDB0000008,,YMDB00002,\n");
  }
  void TearDown() override {
    set_run_settings(saved_);
    SampleSitesTest::TearDown();
  }

  // Runs `entry` into a fresh folder; the files it wrote, by name.
  std::map<std::string, std::string> run(const RunEntry& entry, const RunSettings& settings) {
    set_run_settings(settings);
    TempDir out;
    RecordingHost host(out.path().string());
    host.answer_files({ids.string()});
    EXPECT_EQ(entry.run(host), RunOutcome::Done);
    std::map<std::string, std::string> files;
    for (const auto& file : std::filesystem::directory_iterator(out.path()))
      files[file.path().filename().string()] = read_text(file.path());
    return files;
  }

  TempDir input;
  std::filesystem::path ids;
  RunSettings saved_;
};

TEST_F(PageReuse, EveryLookupWritesTheSameFilesFromOneRequestPerPage) {
  for (const RunEntry& entry : run_table()) {
    if (entry.command.front() != "lookup") continue;
    SCOPED_TRACE(entry.name);
    RunSettings every_read;
    every_read.reuse_pages = false;
    sites.clear_requests();
    const auto asked_every_time = run(entry, every_read);
    const auto requests_every_time = sites.requests();

    sites.clear_requests();
    const auto reused = run(entry, RunSettings{});
    const auto requests = sites.requests();

    EXPECT_EQ(reused, asked_every_time);
    const std::set<std::string> distinct(requests_every_time.begin(), requests_every_time.end());
    EXPECT_EQ(requests.size(), distinct.size());
    EXPECT_EQ(std::set<std::string>(requests.begin(), requests.end()), distinct);
    EXPECT_LE(requests.size(), requests_every_time.size());
  }
}

TEST_F(PageReuse, ASecondRunWithTheKeptPagesAsksForNothing) {
  TempDir kept;
  RunSettings settings;
  settings.store_folder = kept.path();
  const RunEntry& lookup = *run_for_command({"lookup", "hmdb"});
  const auto first = run(lookup, settings);
  EXPECT_FALSE(sites.requests().empty());
  sites.clear_requests();
  const auto second = run(lookup, settings);
  // Every page of the list was kept, the maintenance page without tables included.
  EXPECT_TRUE(sites.requests().empty());
  EXPECT_EQ(second, first);

  // Past their age, kept pages are asked for again.
  settings.max_age = std::chrono::seconds(0);
  sites.clear_requests();
  EXPECT_EQ(run(lookup, settings), first);
  EXPECT_FALSE(sites.requests().empty());
}

}  // namespace
}  // namespace metaweave
