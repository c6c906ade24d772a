// metaweave-cli search and mass against the sample sites: the flags fill the dialogs' fields.
#include <gtest/gtest.h>

#include "app/cli/cli_app.h"
#include "tests/cli/run_cli_capture.h"
#include "tests/support/sample_sites_test.h"
#include "tests/support/temp_dir.h"

namespace metaweave::cli {
namespace {

// Fixture with a temporary folder whose "out" subfolder receives each run's file; the sample sites
// and their request log come from the base fixture.
class SearchCommands : public testing::SampleSitesTest {
 protected:
  testing::TempDir dir;
  std::string out() const { return (dir / "out").string(); }
};

TEST_F(SearchCommands, EachSubcommandRunsItsSearch) {
  struct Case {
    std::vector<std::string> args;
    const char* file;
    const char* request;
  };
  // Each case pairs flags with the file its run writes and the first URL it requests: " glucose ",
  // " 170" and "190 " show inputs are trimmed, 170 is sent as 170.0, and t3db's spaces are encoded
  // as plus signs.
  const Case cases[] = {
      {{"search", "hmdb", "--query", "glucose"},
       "Search.csv",
       "/hmdb/unearth/q?utf8=%E2%9C%93&query=glucose&searcher=metabolites"},
      {{"search", "hmdb", "--query", "glucose", "--searcher", "diseases"},
       "Search.csv",
       "/hmdb/unearth/q?utf8=%E2%9C%93&query=glucose&searcher=diseases"},
      {{"search", "t3db", "--query", "glucose AND phosphate"},
       "txtsearch.csv",
       "/t3db/unearth/q?utf8=%E2%9C%93&query=glucose+AND+phosphate&searcher=compounds&page=1"},
      {{"search", "all", "--query", " glucose "},
       "txtsearch_Metaweave.csv",
       "/hmdb/unearth/q?utf8=%E2%9C%93&query=glucose&searcher=metabolites"},
      {{"mass", "hmdb", "--from", " 170", "--to", "190 ", "--type", "monoisotopic", "--status",
        "detected"},
       "ChemQuery.csv",
       "/hmdb/structures/search/metabolites/mass?utf8=%E2%9C%93&query_from=170.0&query_to=190.0&"
       "search_type=monoisotopic&commit=Search&filters[status][detected]=1&page=1"},
      {{"mass", "ymdb", "--from", "100", "--to", "200", "--type", "monoisotopic"},
       "ChemQuery.csv",
       "/ymdb/structures/search/compounds/mass?utf8=%E2%9C%93&query_from=100.0&query_to=200.0&"
       "search_type=monoisotopic&commit=Search&page=1"},
  };
  // Cases are copied so --out can be appended; the log is cleared per case so front() is this
  // run's own first request.
  for (Case c : cases) {
    sites.clear_requests();
    c.args.insert(c.args.end(), {"--out", out()});
    auto r = run(c.args);
    EXPECT_EQ(r.code, kDone) << r.err;
    // Only the file's existence is checked here, not its rows.
    EXPECT_TRUE(std::filesystem::exists(dir / "out" / c.file)) << c.file;
    ASSERT_FALSE(sites.requests().empty());
    EXPECT_EQ(sites.requests().front(), c.request);
  }
}

TEST_F(SearchCommands, InputsThatCannotServeAreRefused) {
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* said;
  };
  // Each refusal is a usage error whose message must hold the given text: a diseases searcher off
  // hmdb, a blank query, an unknown searcher, a status filter off hmdb and lmdb, a start of "inf",
  // and a start above the end.
  const Case cases[] = {
      {{"search", "lmdb", "--query", "x", "--searcher", "diseases"}, kUsage, "hmdb only"},
      {{"search", "all", "--query", "  "}, kUsage, "Please insert a search query"},
      {{"search", "hmdb", "--query", "x", "--searcher", "genes"}, kUsage, "genes"},
      {{"mass", "t3db", "--from", "1", "--to", "2", "--status", "detected"},
       kUsage,
       "hmdb and lmdb"},
      {{"mass", "hmdb", "--from", "inf", "--to", "200"},
       kUsage,
       "Start from is not a number: \"inf\""},
      {{"mass", "hmdb", "--from", "200", "--to", "100"}, kUsage, "start and end arguments"},
  };
  for (Case c : cases) {
    c.args.insert(c.args.end(), {"--out", out()});
    auto r = run(c.args);
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  }
  // The log is never cleared in this test, so an empty log proves that none of the six refused
  // inputs reached a site.
  EXPECT_TRUE(sites.requests().empty());
}

}  // namespace
}  // namespace metaweave::cli
