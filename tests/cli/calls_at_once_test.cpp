// Commands run in one process from several threads (the Python module's runs): those with the
// same program-wide flags share them, and an observer hears a run and can stop it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <thread>

#include "app/cli/cli_app.h"
#include "app/cli/run_observer.h"
#include "tests/support/temp_dir.h"

namespace metaweave::cli {
namespace {

using testing::files_in;

// Each test gets its own temporary folder and a two-row IDs file with HMDB and LMDB columns, which
// every run below reads.
class CallsAtOnce : public ::testing::Test {
 protected:
  // Builds the command line as --demo, then the given command, then --ids and an --out folder
  // named by out under the test's folder, and returns the exit code; the observer, if any, is
  // handed to run_cli as it is.
  int run_into(const std::string& out, std::vector<std::string> command,
               RunObserver* observer = nullptr) {
    // Putting --demo first gives every run the same program-wide flags, the case in which the runs
    // share them.
    std::vector<std::string> args = {"--demo"};
    args.insert(args.end(), command.begin(), command.end());
    args.insert(args.end(), {"--ids", ids.string(), "--out", (dir / out).string()});
    // Each call has its own two streams, so two threads never write to one stream; what they hold
    // is discarded.
    std::ostringstream printed, said;
    return run_cli(args, printed, said, observer);
  }

  testing::TempDir dir;
  // dir is declared before ids, so it is constructed first and this initializer can write into it.
  const std::filesystem::path ids =
      dir.write("ids.csv", "IDs_HMDB,IDs_LMDB\nHMDB0000122,LMDB00001\nHMDB0000064,LMDB00005\n");
};

TEST_F(CallsAtOnce, CommandsWithTheSameFlagsOverlapAndEachWritesWhatItWritesAlone) {
  ASSERT_EQ(run_into("hmdb-alone", {"lookup", "hmdb"}), kDone);
  ASSERT_EQ(run_into("kegg-alone", {"kegg", "lmdb"}), kDone);
  int codes[2] = {-1, -1};
  // The two threads read the same IDs file but write to different folders; the "-alone" folders
  // made one at a time above are what each must match file for file.
  std::thread hmdb([&] { codes[0] = run_into("hmdb", {"lookup", "hmdb"}); });
  std::thread kegg([&] { codes[1] = run_into("kegg", {"kegg", "lmdb"}); });
  hmdb.join();
  kegg.join();
  EXPECT_EQ(codes[0], kDone);
  EXPECT_EQ(codes[1], kDone);
  EXPECT_EQ(files_in(dir / "hmdb"), files_in(dir / "hmdb-alone"));
  EXPECT_EQ(files_in(dir / "kegg"), files_in(dir / "kegg-alone"));
}

// Stops the run at the first page that comes in.
class StopAtFirstPage : public RunObserver {
 public:
  void status(const std::string& text) override { statuses.push_back(text); }
  // Raises the stop flag it inherits once at least one page is done; the test expects this to end
  // the run as failed, with a reason that mentions "stopped".
  void reading(const PagesProgress& pages) override {
    if (pages.done > 0) stop = true;
  }
  void failed(const std::string& description) override { failure = description; }
  std::vector<std::string> statuses;
  std::string failure;
};

TEST_F(CallsAtOnce, AnObserverHearsTheRunAndItsStopEndsItWithoutItsFiles) {
  StopAtFirstPage observer;
  EXPECT_EQ(run_into("stopped", {"lookup", "hmdb"}, &observer), kFailed);
  EXPECT_EQ(observer.statuses.front(), "Loading");
  EXPECT_NE(observer.failure.find("stopped"), std::string::npos) << observer.failure;
  // A run that is stopped leaves its output folder without files.
  EXPECT_TRUE(files_in(dir / "stopped").empty());
}

}  // namespace
}  // namespace metaweave::cli
