// metaweave-cli smpdb, kegg and respect against the sample sites: each subcommand runs its run
// with the IDs file answering the chooser and the flags filling the dialog's fields.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/cli/cli_app.h"
#include "tests/cli/run_cli_capture.h"
#include "tests/support/sample_sites_test.h"
#include "tests/support/temp_dir.h"

namespace metaweave::cli {
namespace {

// Fixture with a temporary folder: each test writes its inputs there and sends --out to its "out"
// subfolder, while the base fixture supplies the sample sites and their request log as `sites`.
class PathwayAndRespectCommands : public testing::SampleSitesTest {
 protected:
  testing::TempDir dir;
  std::string out() const { return (dir / "out").string(); }
  // Lists the file names in the out folder, sorted so the comparison with a case's expected list
  // does not depend on directory order; the folder must exist, since directory_iterator throws
  // otherwise.
  std::vector<std::string> written() const {
    std::vector<std::string> names;
    for (const auto& f : std::filesystem::directory_iterator(dir / "out"))
      names.push_back(f.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(PathwayAndRespectCommands, EachSubcommandRunsItsRun) {
  // One column per database the subcommands read, so each case's first request shows which column
  // its run took: kegg lmdb asks for LMDB00001 from IDs_LMDB, and the respect runs ask for
  // PM013507 from IDs_respectDB.
  const std::string ids =
      dir.write("ids.csv",
                "IDs_HMDB,IDs_LMDB,IDs_T3DB,IDs_respectDB\nHMDB0000064,LMDB00001,T3D0001,"
                "PM013507\n")
          .string();
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> files;
    const char* first_request;
  };
  // Expected names are given in sorted order because written() sorts; smpdb with --images and
  // --members writes two SVG files next to both CSV files.
  const Case cases[] = {
      {{"smpdb", "--filter", "drug-action"},
       {"SMPDB_HMDB_pathway.csv"},
       "/smpdb/search?page=1&q=HMDB0000064&subject=Drug+Action"},
      {{"smpdb", "--images", "--members"},
       {"SMP0000004.svg", "SMP0000020.svg", "SMPDB_HMDB_metabolites.csv", "SMPDB_HMDB_pathway.csv"},
       "/smpdb/search?page=1&q=HMDB0000064"},
      {{"kegg", "lmdb"}, {"Kegg_pathway.csv"}, "/lmdb/metabolites/LMDB00001"},
      {{"kegg", "t3db"}, {"Kegg_pathway.csv"}, "/t3db/toxins/T3D0001"},
      {{"kegg", "respect"},
       {"Kegg_pathway.csv"},
       "/respect/menta.cgi/respect/datail/datail?accession=PM013507"},
      {{"respect", "records"},
       {"AccData_ids.csv"},
       "/respect/menta.cgi/respect/datail/datail?accession=PM013507"},
      {{"respect", "peaks", "--dpi", "30"},
       {"PM013507.png"},
       "/respect/menta.cgi/respect/datail/datail?accession=PM013507"},
  };
  // Each case is copied so the trailing flags can be appended without touching the const table.
  for (Case c : cases) {
    // Emptying the out folder and the request log before each case keeps one case's files and
    // requests from passing the next case's checks.
    std::filesystem::remove_all(dir / "out");
    sites.clear_requests();
    c.args.insert(c.args.end(), {"--ids", ids, "--out", out()});
    auto r = run(c.args);
    EXPECT_EQ(r.code, kDone) << c.args[0] << " " << r.err;
    EXPECT_EQ(written(), c.files) << c.args[0];
    // ASSERT ends the test before front() could be called on an empty request list.
    ASSERT_FALSE(sites.requests().empty());
    EXPECT_EQ(sites.requests().front(), c.first_request);
  }
}

TEST_F(PathwayAndRespectCommands, TheKeywordSearchSendsItsFieldsTrimmed) {
  // The name is padded with spaces; the check below shows it is sent trimmed, with the other form
  // fields sent empty.
  auto r = run({"respect", "keyword", "--name", " naringenin ", "--out", out()});
  EXPECT_EQ(r.code, kDone) << r.err;
  ASSERT_FALSE(sites.requests().empty());
  EXPECT_NE(sites.requests().front().find("name=naringenin&formula=&exactmass=&tolerance="),
            std::string::npos)
      << sites.requests().front();
  EXPECT_EQ(written(), std::vector<std::string>{"Keyword.csv"});
  // No match: the site's sentence on the terminal, a file without rows.
  r = run({"respect", "keyword", "--name", "quinic acid", "--out", out()});
  EXPECT_EQ(r.code, kDone) << r.err;
  // The site's message may be printed on either stream, so both are searched.
  EXPECT_NE((r.out + r.err).find("Your search did not match any documents in ReSpect database"),
            std::string::npos)
      << r.out << r.err;
  EXPECT_EQ(testing::read_text(dir / "out" / "Keyword.csv"), "\n");
}

}  // namespace
}  // namespace metaweave::cli
