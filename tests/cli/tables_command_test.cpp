// metaweave-cli tables against the sample sites.
#include <gtest/gtest.h>

#include "app/cli/cli_app.h"
#include "tests/cli/run_cli_capture.h"
#include "tests/support/sample_sites_test.h"
#include "tests/support/temp_dir.h"

namespace metaweave::cli {
namespace {

// Fixture with only the sample sites; tables takes a page URL built from sites.base().
class TablesCommand : public testing::SampleSitesTest {};

TEST_F(TablesCommand, WritesTheFirstTableToStandardOutput) {
  // Without --out the first table goes to standard output; its header row opens with an empty cell
  // over the index column, and each row starts with its index, as in "4,HMDB ID,HMDB0000122".
  auto r = run({"tables", sites.base() + "/hmdb/metabolites/HMDB0000122"});
  EXPECT_EQ(r.code, kDone) << r.err;
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')), ",Record Information,Record Information");
  EXPECT_NE(r.out.find("\n4,HMDB ID,HMDB0000122\n"), std::string::npos);
}

TEST_F(TablesCommand, WritesEveryTableIntoTheFolder) {
  testing::TempDir dir;
  // With --out every table is written as table_N.csv, numbered from 1; this sample page has eight,
  // so table_9.csv must not exist.
  auto r = run({"tables", sites.base() + "/hmdb/metabolites/HMDB0000122", "--out",
                (dir / "tables").string()});
  ASSERT_EQ(r.code, kDone) << r.err;
  for (int i = 1; i <= 8; ++i)
    EXPECT_TRUE(std::filesystem::exists(dir / ("tables/table_" + std::to_string(i) + ".csv")));
  EXPECT_FALSE(std::filesystem::exists(dir / "tables/table_9.csv"));
  // The first 28 characters of table_2.csv: its header row, then the start of row 0.
  EXPECT_EQ(testing::read_text(dir / "tables/table_2.csv").substr(0, 28),
            ",Value,Source\n0,Dextrose,ChE");
}

TEST_F(TablesCommand, TablesOfAnEarlierLongerPageAreRemoved) {
  testing::TempDir dir;
  const std::string out = (dir / "tables").string();
  ASSERT_EQ(run({"tables", sites.base() + "/hmdb/metabolites/HMDB0000122", "--out", out}).code,
            kDone);
  // Files made by hand: one whose name has no number and one whose number has a leading zero.
  dir.write("tables/table_notes.csv", "mine");
  dir.write("tables/table_010.csv", "mine too");
  // The td_header page has a single table, so table_2.csv to table_8.csv from the first run must
  // go, while table_1.csv is written anew.
  auto r = run({"tables", sites.base() + "/hmdb/td_header", "--out", out});
  ASSERT_EQ(r.code, kDone) << r.err;
  EXPECT_TRUE(std::filesystem::exists(dir / "tables/table_1.csv"));
  for (int i = 2; i <= 8; ++i)
    EXPECT_FALSE(std::filesystem::exists(dir / ("tables/table_" + std::to_string(i) + ".csv")));
  // Each removed file is named on the error output.
  EXPECT_NE(r.err.find("table_8.csv, a table of an earlier page"), std::string::npos) << r.err;
  // Only names of our pattern go.
  EXPECT_TRUE(std::filesystem::exists(dir / "tables/table_notes.csv"));
  EXPECT_TRUE(std::filesystem::exists(dir / "tables/table_010.csv"));
}

// The page's first table starts with a row of td cells: a header only with the flag.
TEST_F(TablesCommand, FirstRowHeaderTakesTheFirstRowWhateverItsCells) {
  struct Case {
    bool flag;
    const char* csv;
  };
  // Without the flag the header is the column numbers 0, 1, 2 and the row of td cells becomes data
  // row 0; with it that row becomes the header and the data rows are indexed from 0.
  const Case cases[] = {
      {false,
       ",0,1,2\n"
       "0,Biospecimen,Status,Value\n"
       "1,Blood,Detected and Quantified,5000.0 uM\n"
       "2,Urine,Detected and Quantified,42.5 umol/mmol creatinine\n"},
      {true,
       ",Biospecimen,Status,Value\n"
       "0,Blood,Detected and Quantified,5000.0 uM\n"
       "1,Urine,Detected and Quantified,42.5 umol/mmol creatinine\n"},
  };
  for (const auto& c : cases) {
    auto r = c.flag ? run({"tables", sites.base() + "/hmdb/td_header", "--first-row-header"})
                    : run({"tables", sites.base() + "/hmdb/td_header"});
    ASSERT_EQ(r.code, kDone) << r.err;
    EXPECT_EQ(r.out, c.csv) << "--first-row-header: " << c.flag;
  }
}

TEST_F(TablesCommand, ExitCodesTellFailuresFromUsageErrors) {
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* err_contains;
  };
  // kFailed for a page that has no table or answers 404, kUsage for a missing url, no subcommand
  // or an unknown one, and kDone for --version and --help; an empty expected text matches any
  // error output, so those cases check only the code.
  const Case cases[] = {
      {{"tables", sites.base() + "/hmdb/metabolites/HMDB0000008"}, kFailed, "no table"},
      {{"tables", sites.base() + "/hmdb/metabolites/HMDB9999999"}, kFailed, "404"},
      {{"tables"}, kUsage, "url"},
      {{}, kUsage, "subcommand"},
      {{"frobnicate"}, kUsage, ""},
      {{"--version"}, kDone, ""},
      {{"--help"}, kDone, ""},
  };
  for (const auto& c : cases) {
    auto r = run(c.args);
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_NE(r.err.find(c.err_contains), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace metaweave::cli
