// Files written whole: two writers of one name leave one whole file, and the temporary files a
// killed run left behind are cleared by the next run into that folder, only those.
#include "clients/core/atomic_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <thread>

#include "clients/core/csv.h"
#include "tests/support/temp_dir.h"

namespace metaweave {
namespace {

using testing::read_text;
using testing::TempDir;

ResultTable table_of(const std::string& text, int rows) {
  ResultTable table;
  table.columns = {std::string("value")};
  for (int r = 0; r < rows; ++r) table.add_row(static_cast<long long>(r), {text});
  return table;
}

TEST(AtomicFile, TwoWritersOfOneNameLeaveOneWholeFile) {
  TempDir dir;
  const ResultTable a = table_of("from the first run", 20000);
  const ResultTable b = table_of("from the second run, longer", 20000);
  for (int round = 0; round < 5; ++round) {
    std::thread first([&] { write_csv(a, dir / "Search.csv"); });
    std::thread second([&] { write_csv(b, dir / "Search.csv"); });
    first.join();
    second.join();
    const std::string text = read_text(dir / "Search.csv");
    EXPECT_TRUE(text == csv_text(a) || text == csv_text(b)) << text.size();
  }
  // Nothing but the file is left.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// A process id that no process has.
pid_t dead_pid() {
  for (pid_t pid = 4194000; pid > 100000; --pid)
    if (::kill(pid, 0) != 0 && errno == ESRCH) return pid;
  return 0;
}

TEST(AtomicFile, StalePartialFilesOfDeadWritersAreRemovedOnlyThose) {
  TempDir dir;
  const pid_t dead = dead_pid();
  ASSERT_NE(dead, 0);
  const std::string dead_name = ".Geninfo_ids.csv.metaweave-partial-" + std::to_string(dead);
  const std::string ours =
      ".Geninfo_ids.csv.metaweave-partial-" + std::to_string(::getpid()) + "-a1b2c3";
  for (const std::string& name :
       {dead_name + "-a1b2c3", ours, std::string(".Geninfo_ids.csv"), std::string(".notes.txt"),
        dead_name + "-short", std::string("Geninfo_ids.csv")})
    dir.write(name, "x");
  const auto later = std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5);
  // Files newer than the run are left: they may be another run's, started just before.
  EXPECT_EQ(remove_stale_partial_files(dir.path(), later - std::chrono::hours(1)), 0);
  EXPECT_EQ(remove_stale_partial_files(dir.path(), later), 1);
  EXPECT_FALSE(std::filesystem::exists(dir / (dead_name + "-a1b2c3")));
  for (const std::string& kept : {ours, std::string(".Geninfo_ids.csv"), std::string(".notes.txt"),
                                  dead_name + "-short", std::string("Geninfo_ids.csv")})
    EXPECT_TRUE(std::filesystem::exists(dir / kept)) << kept;
}

TEST(AtomicFile, TheTemporaryFileSaysWhoseItIs) {
  TempDir dir;
  AtomicFile file(dir / "Search.csv");
  std::string name;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    name = entry.path().filename().string();
  EXPECT_EQ(name.rfind(".Search.csv.metaweave-partial-" + std::to_string(::getpid()) + "-", 0), 0u)
      << name;
}

}  // namespace
}  // namespace metaweave
