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
  bool site_answer;     // the site's own word that it holds nothing (404, 410): not a gap
  bool body;            // a 200 answer, whatever it holds
  bool layout = false;  // a page with a table, laid out otherwise: read, with a notice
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
       true,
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
    } else if (fault.layout) {
      // Read, and laid out otherwise: the files hold what was read, and a notice says so.
      EXPECT_EQ(r.code, kDone) << r.err;
      EXPECT_NE(r.err.find("laid out unlike the site's usual page; the files hold what was read "
                           "from it:\n  HMDB0000064: "),
                std::string::npos)
          << r.err;
      EXPECT_EQ(run({"--strict", "lookup", "hmdb", "--ids", ids, "--out", out}).code,
                kDoneWithGaps);
    } else {
      // Every other answer, a body without a table included, is a gap the run names.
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

TEST_F(FaultMatrix, AnMsSearchWithAFaultyAnswerFailsWritingNothing) {
  for (const Fault& fault : faults()) {
    SCOPED_TRACE(fault.name);
    sites.clear_failures();
    sites.fail("/hmdb/spectra/ms/search", fault.failure);
    std::filesystem::remove_all(dir / "ms");
    auto r = run({"ms", "hmdb", "--masses", "181.0707", "--adducts", "M+H", "--mode", "positive",
                  "--tolerance", "0.05", "--unit", "Da", "--out", (dir / "ms").string()});
    // One answer that is not a results table spoils the sorted whole: no partial file.
    EXPECT_EQ(r.code, kFailed) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "ms" / "LCMS.csv"));
  }
}

// The runs that go on past a page they cannot read: the page is named, the result written.
TEST_F(FaultMatrix, ListRunsOfTheOtherKindsAccountForEveryAccession) {
  const std::string ids =
      dir.write("ids.csv",
                "IDs_T3DB,IDs_LMDB,IDs_respectDB\nT3D0120,LMDB00001,PM013507\nT3D0001,,\n")
          .string();
  struct Kind {
    const char* name;
    std::vector<std::string> args;
    const char* failing_path;
    const char* file;
    const char* named;  // the accession named as a gap
    bool every_page;    // the path serves every page of the site the run reads
  };
  const Kind kinds[] = {
      {"visualize",
       {"visualize", "t3db", "--dpi", "20"},
       "/t3db/toxins/T3D0001",
       "Cellloc.png",
       "T3D0001",
       false},
      {"kegg", {"kegg", "lmdb"}, "/kegg/get/cpd:C01152", "Kegg_pathway.csv", "LMDB00001", false},
      {"respect records",
       {"respect", "records"},
       "/respect/menta.cgi/respect/datail/datail",
       "AccData_ids.csv",
       "PM013507",
       true},
  };
  for (const Kind& kind : kinds) {
    for (const Fault& fault : faults()) {
      SCOPED_TRACE(std::string(kind.name) + ", " + fault.name);
      sites.clear_failures();
      sites.fail(kind.failing_path, fault.failure);
      std::filesystem::remove_all(dir / "out");
      std::vector<std::string> args = kind.args;
      args.insert(args.end(), {"--ids", ids, "--out", (dir / "out").string()});
      auto r = run(args);
      // A site that could not be reached for any page is no result at all.
      const bool unreachable = fault.failure.reset || fault.failure.truncate ||
                               fault.failure.redirect_loop || fault.failure.delay.count() > 0;
      if (kind.every_page && unreachable) {
        EXPECT_EQ(r.code, kFailed) << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "out" / kind.file));
        continue;
      }
      EXPECT_TRUE(std::filesystem::exists(dir / "out" / kind.file)) << r.err;
      // A ReSpect page with one table is the site's page for a record it does not hold.
      const bool one_table = std::string(fault.name) == "invalid UTF-8";
      if (fault.site_answer || (kind.every_page && one_table)) {
        EXPECT_EQ(r.code, kDone) << r.err;
      } else if (fault.layout && std::string(kind.name) != "kegg") {
        // (A KEGG answer holds flat-file entries, not tables: one without any is unread.)
        EXPECT_EQ(r.code, kDone) << r.err;
        EXPECT_NE(r.err.find(std::string("the files hold what was read from it:\n  ") + kind.named),
                  std::string::npos)
            << r.err;
      } else {
        EXPECT_EQ(r.code, kDoneWithGaps) << r.err;
        EXPECT_NE(r.err.find(std::string("the result lacks them:\n  ") + kind.named),
                  std::string::npos)
            << r.err;
      }
    }
  }
}

TEST_F(FaultMatrix, AnSmpdbSearchThatCannotBeReadFailsTheRunWritingNothing) {
  const std::string ids = dir.write("ids.csv", "IDs_HMDB\nHMDB0000064\n").string();
  for (const Fault& fault : faults()) {
    SCOPED_TRACE(fault.name);
    sites.clear_failures();
    sites.fail("/smpdb/search", fault.failure);
    std::filesystem::remove_all(dir / "smpdb");
    auto r = run({"smpdb", "--ids", ids, "--out", (dir / "smpdb").string()});
    if (fault.body) {
      // A page of another text lists no pathway: a result without rows.
      EXPECT_EQ(r.code, kDone) << r.err;
    } else {
      EXPECT_EQ(r.code, kFailed) << r.err;
      EXPECT_FALSE(std::filesystem::exists(dir / "smpdb" / "SMPDB_HMDB_pathway.csv"));
    }
  }
}

TEST_F(FaultMatrix, ABrowsePageThatCannotBeReadFailsWritingNothing) {
  for (const Fault& fault : faults()) {
    SCOPED_TRACE(fault.name);
    sites.clear_failures();
    sites.fail("/ymdb/compounds", fault.failure);
    std::filesystem::remove_all(dir / "browse");
    auto r = run({"browse", "BroComp", "--out", (dir / "browse").string()});
    // Not the compound browser's table, whatever the answer: no file of another page's rows.
    EXPECT_EQ(r.code, kFailed) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "browse" / "BroComp.csv"));
  }
}

}  // namespace
}  // namespace metaweave::cli
