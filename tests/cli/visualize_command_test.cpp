// metaweave-cli visualize against the sample sites: the IDs file's column is the dialog's, the
// flags fill its settings, and the charts land in --out.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/cli/cli_app.h"
#include "tests/cli/run_cli_capture.h"
#include "tests/support/sample_sites_test.h"
#include "tests/support/temp_dir.h"

namespace metaweave::cli {
namespace {

// Fixture whose SetUp runs the base SetUp first, so the sample sites are up, then writes the IDs
// file every test reads.
class VisualizeCommand : public testing::SampleSitesTest {
 protected:
  void SetUp() override {
    SampleSitesTest::SetUp();
    // Columns IDs_HMDB, IDs_T3DB and IDs, with no IDs_YMDB, which the ymdb refusal below relies
    // on.
    ids = dir.write("ids.csv",
                    "IDs_HMDB,IDs_T3DB,IDs\nHMDB0000122,T3D0120,HMDB0000122\n"
                    "HMDB0000064,T3D0001,T3D0120\n")
              .string();
  }
  testing::TempDir dir;
  std::string ids;
  std::string out() const { return (dir / "out").string(); }
};

TEST_F(VisualizeCommand, EachDatabaseWritesItsCharts) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> files;
  };
  // hmdb with --biological writes BioSloc.png besides the cell and tissue charts, t3db writes only
  // those two, and " 20 " shows the dpi is trimmed.
  const Case cases[] = {
      {{"visualize", "hmdb", "--biological", "--dpi", "20"},
       {"BioSloc.png", "Cellloc.png", "Tissloc.png"}},
      {{"visualize", "t3db", "--dpi", " 20 ", "--style", "classic", "--transparent"},
       {"Cellloc.png", "Tissloc.png"}},
      {{"visualize", "all", "--dpi", "20", "--color", "green"},
       {"Predicted_Propertie(Water_Solubility1).png", "pKa.png", "pKa_StrongestAcidic.png",
        "pKa_StrongestBasic.png"}},
  };
  for (Case c : cases) {
    std::filesystem::remove_all(dir / "out");
    c.args.insert(c.args.end(), {"--ids", ids, "--out", out()});
    auto r = run(c.args);
    EXPECT_EQ(r.code, kDone) << r.err;
    std::vector<std::string> written;
    for (const auto& f : std::filesystem::directory_iterator(dir / "out"))
      written.push_back(f.path().filename().string());
    std::sort(written.begin(), written.end());
    // Both lists are sorted, so the expected names can be written in any order.
    std::sort(c.files.begin(), c.files.end());
    EXPECT_EQ(written, c.files) << c.args[1];
  }
}

TEST_F(VisualizeCommand, InputsThatCannotServeAreRefused) {
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* said;
  };
  // The dpi must be a whole number from 1 to 1428: 0 is out of range, while "x" and "600.0" both
  // fail the whole-number check; --disposition is for hmdb only, and ymdb fails for lack of an
  // IDs_YMDB column.
  const Case cases[] = {
      {{"visualize", "lmdb", "--disposition"}, kUsage, "for hmdb only"},
      {{"visualize", "ymdb"}, kUsage, "no column \"IDs_YMDB\""},
      {{"visualize", "t3db", "--dpi", "0"}, kUsage, "from 1 to 1428"},
      {{"visualize", "t3db", "--dpi", "x"}, kUsage, "dpi is not a whole number"},
      {{"visualize", "t3db", "--dpi", "600.0"}, kUsage, "dpi is not a whole number"},
  };
  for (Case c : cases) {
    c.args.insert(c.args.end(), {"--ids", ids, "--out", out()});
    auto r = run(c.args);
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  }
  // The log is never cleared in this test, so an empty log proves that none of the refused inputs
  // reached a site.
  EXPECT_TRUE(sites.requests().empty());
}

}  // namespace
}  // namespace metaweave::cli
