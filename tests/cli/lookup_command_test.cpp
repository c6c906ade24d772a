// metaweave-cli lookup against the sample sites.
#include <gtest/gtest.h>

#include "app/cli/cli_app.h"
#include "tests/cli/run_cli_capture.h"
#include "tests/support/sample_sites_test.h"
#include "tests/support/temp_dir.h"

namespace metaweave::cli {
namespace {

class LookupCommand : public testing::SampleSitesTest {
 protected:
  void SetUp() override {
    SampleSitesTest::SetUp();
    ids = dir.write("ids.csv", "IDs_HMDB,IDs_T3DB\nHMDB0000122,T3D0001\nHMDB0000064,\n").string();
  }

  testing::TempDir dir;
  std::string ids;
};

TEST_F(LookupCommand, WritesTheFilesOfTheWindowsLookup) {
  auto r = run({"lookup", "hmdb", "--ids", ids, "--out", (dir / "out").string()});
  ASSERT_EQ(r.code, kDone) << r.err;
  for (const char* prefix : {"Geninfo_", "SynonymsData_", "ExpProp_", "PredProp_", "AConcsData_",
                             "NConcsData_", "Pathways_"})
    EXPECT_TRUE(std::filesystem::exists(dir / "out" / (std::string(prefix) + "ids.csv"))) << prefix;
  EXPECT_EQ(r.out,
            "Note: This process will take time depending on the data size and the internet "
            "connection speed\nResult: All result have been saved\n");
  // Not a terminal: one plain line per change, the last one "Done".
  EXPECT_EQ(r.err.substr(0, 12), "[  0%] Loadi");
  EXPECT_NE(r.err.find("[ 45%] Loading.\n"), std::string::npos);
  EXPECT_EQ(r.err.substr(r.err.size() - 12), "[100%] Done\n");
}

TEST_F(LookupCommand, FailuresAndRefusalsExitWithOne) {
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* err_contains;
  };
  const Case cases[] = {
      // Every subcommand that writes files needs its folder.
      {{"lookup", "hmdb", "--ids", ids}, kUsage, "--out is required"},
      {{"lookup", "lmdb", "--ids", ids, "--out", (dir / "o").string()},
       kFailed,
       "has no column \"IDs_LMDB\""},
      {{"lookup", "t3db", "--ids", (dir / "absent.csv").string(), "--out", (dir / "o").string()},
       kFailed,
       "cannot read the IDs file"},
      {{"lookup", "chebi", "--ids", ids}, kUsage, "chebi"},
      {{"lookup", "hmdb"}, kUsage, "--ids"},
  };
  for (const auto& c : cases) {
    auto r = run(c.args);
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_NE(r.err.find(c.err_contains), std::string::npos) << r.err;
  }
}

TEST_F(LookupCommand, EachPageThatCouldNotBeReadIsNamedOnTheErrorOutput) {
  sites.fail("/t3db/toxins/T3D0001", {.status = 503});
  auto r = run({"lookup", "t3db", "--ids", ids, "--out", (dir / "out").string()});
  ASSERT_EQ(r.code, kDone) << r.err;
  const std::string line = "metaweave-cli: cannot read T3D0001: HTTP status 503 for " +
                           sites.base() + "/t3db/toxins/T3D0001 (after 4 tries)\n";
  // One line for each of the three sections that read the page.
  std::size_t lines = 0;
  for (auto at = r.err.find(line); at != std::string::npos; at = r.err.find(line, at + 1)) ++lines;
  EXPECT_EQ(lines, 3u) << r.err;
}

TEST_F(LookupCommand, DemoIsTakenBeforeOrAfterTheSubcommand) {
  for (auto args : {std::vector<std::string>{"--demo", "lookup", "ymdb"},
                    std::vector<std::string>{"lookup", "ymdb", "--demo"}}) {
    args.insert(args.end(), {"--ids", dir.write("y.csv", "IDs_YMDB\nYMDB00001\n").string(), "--out",
                             (dir / "demo").string()});
    auto r = run(args);
    EXPECT_EQ(r.code, kDone) << r.err;
    EXPECT_NE(r.err.find("Demo mode: sample sites at http://127.0.0.1:"), std::string::npos);
  }
}

}  // namespace
}  // namespace metaweave::cli
