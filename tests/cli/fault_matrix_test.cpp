// Every run kind of the command line against every fault a site can answer with, on one of its
// requests: no crash, no hang, every accession in the files or named as unreadable, and the
// exit code that tells a whole result from one with gaps or a failed run.
#include <gtest/gtest.h>

#include "app/cli/cli_app.h"
#include "clients/core/http.h"
#include "tests/cli/run_cli_capture.h"
#include "tests/support/sample_sites_test.h"
#include "tests/support/temp_dir.h"

namespace metaweave::cli {
namespace {

using sample_sites::Failure;

struct Fault {
  const char* name;
  Failure failure;
  bool site_answer;  // the site's own word that it holds nothing (404, 410): not a gap
  bool body;         // a 200 answer, whatever it holds
};

std::vector<Fault> faults() {
  auto body = [](std::string text) { return std::make_shared<const std::string>(std::move(text)); };
  std::string huge = "<html><body>";
  while (huge.size() < (50u << 20)) huge += "<p>filler text without a table of any kind</p>\n";
  std::string binary(4096, '\0');
  for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 131 + 7);
  return {
      {"404", {.status = 404}, true, false},
      {"410", {.status = 410}, true, false},
      {"429 with Retry-After", {.status = 429, .retry_after = "0"}, false, false},
      {"500", {.status = 500}, false, false},
      {"503", {.status = 503}, false, false},
      {"reset", {.reset = true}, false, false},
      {"stall", {.delay = std::chrono::seconds(3)}, false, false},
      {"truncated body", {.truncate = true}, false, false},
      {"redirect loop", {.redirect_loop = true}, false, false},
      {"50 MB page", {.body = body(huge)}, false, true},
      {"invalid UTF-8",
       {.body = body("<table><tr><td>\xFF\xFE bad</td></tr></table>")},
       false,
       true},
      {"binary body", {.body = body(binary)}, false, true},
  };
}

class FaultMatrix : public testing::SampleSitesTest {
 protected:
  void SetUp() override {
    SampleSitesTest::SetUp();
    HttpSettings quick = http_settings();
    quick.stall_timeout = std::chrono::seconds(1);
    quick.max_tries = 2;
    set_http_settings(quick);
  }
  testing::TempDir dir;
};

TEST_F(FaultMatrix, ALookupAccountsForEveryAccession) {
  const std::string ids = dir.write("ids.csv", "IDs_HMDB\nHMDB0000122\nHMDB0000064\n").string();
  for (const Fault& fault : faults()) {
    SCOPED_TRACE(fault.name);
    sites.clear_failures();
    sites.fail("/hmdb/metabolites/HMDB0000064", fault.failure);
    const std::string out = (dir / "lookup").string();
    auto r = run({"lookup", "hmdb", "--ids", ids, "--out", out});
    const std::string geninfo = testing::read_text(dir / "lookup" / "Geninfo_ids.csv");
    EXPECT_NE(geninfo.find("\nHMDB0000122,5.0,"), std::string::npos);
    EXPECT_NE(geninfo.find("\nHMDB0000064,"), std::string::npos);
    if (fault.site_answer) {
      EXPECT_EQ(r.code, kDone) << r.err;
    } else {
      // Every other answer, a body of another layout included, is a gap the run names.
      EXPECT_EQ(r.code, kDoneWithGaps) << r.err;
      EXPECT_NE(r.err.find("the result lacks them:\n  HMDB0000064: "), std::string::npos) << r.err;
    }
  }
}

TEST_F(FaultMatrix, ASearchWhoseResultsCannotBeReadFailsWritingNothing) {
  for (const Fault& fault : faults()) {
    SCOPED_TRACE(fault.name);
    sites.clear_failures();
    sites.fail("/lmdb/unearth/q", fault.failure);
    std::filesystem::remove_all(dir / "search");
    auto r = run({"search", "lmdb", "--query", "glucose", "--out", (dir / "search").string()});
    if (fault.body) {
      // An answer is an answer: what it names is the result, an empty one here.
      EXPECT_EQ(r.code, kDone) << r.err;
      EXPECT_TRUE(std::filesystem::exists(dir / "search" / "txtsearch.csv"));
    } else {
      EXPECT_EQ(r.code, kFailed) << r.err;
      EXPECT_FALSE(std::filesystem::exists(dir / "search" / "txtsearch.csv"));
    }
  }
}

TEST_F(FaultMatrix, AMassListingWithAFaultyPageFailsWritingNothing) {
  for (const Fault& fault : faults()) {
    if (fault.body) continue;  // a listing page of another text lists nothing: no failure
    SCOPED_TRACE(fault.name);
    sites.clear_failures();
    sites.fail("/ymdb/structures/search/compounds/mass", fault.failure);
    std::filesystem::remove_all(dir / "mass");
    auto r =
        run({"mass", "ymdb", "--from", "100", "--to", "200", "--out", (dir / "mass").string()});
    EXPECT_EQ(r.code, kFailed) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "mass" / "ChemQuery.csv"));
  }
}

}  // namespace
}  // namespace metaweave::cli
