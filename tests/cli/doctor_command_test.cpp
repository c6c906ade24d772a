// metaweave-cli doctor against the sample sites, and against pages that drifted from the
// layout the program reads.
#include <gtest/gtest.h>

#include "app/cli/cli_app.h"
#include "tests/cli/run_cli_capture.h"
#include "tests/support/sample_sites_test.h"
#include "tests/support/temp_dir.h"

namespace metaweave::cli {
namespace {

// The fixture serves the sample sites and provides run and sites; the tests add nothing to it.
class Doctor : public testing::SampleSitesTest {};

TEST_F(Doctor, EverySiteOfTheSampleSitesIsAsTheProgramReadsIt) {
  // With no site named, doctor checks every site; each is expected on its own line as its name
  // followed by a space.
  auto r = run({"doctor"});
  EXPECT_EQ(r.code, kDone) << r.out << r.err;
  for (const char* site : {"hmdb", "lmdb", "ymdb", "t3db", "smpdb", "kegg", "respect"})
    EXPECT_NE(r.out.find(std::string(site) + " "), std::string::npos) << site;
  EXPECT_EQ(r.out.find("drifted"), std::string::npos) << r.out;
  for (const char* page : {"hmdb mass listing: ok", "hmdb MS search: ok", "hmdb MS/MS search: ok",
                           "hmdb disease browser: ok", "t3db text search: ok"})
    EXPECT_NE(r.out.find(page), std::string::npos) << page;
  // A handful of requests: a few a site.
  EXPECT_LE(sites.requests().size(), 20u);
}

// Offline means no request: the checks read the kept pages, and a page not kept is unread.
TEST_F(Doctor, OfflineItSendsNoRequestAndChecksTheKeptPages) {
  testing::TempDir dir;
  const std::string kept = (dir / "kept").string();
  const std::string ids = dir.write("ids.csv", "IDs_HMDB\nHMDB0000122\n").string();
  // The online run with --cache keeps HMDB0000122's entry page, and that is all the offline check
  // below can read.
  ASSERT_EQ(
      run({"--cache", kept, "lookup", "hmdb", "--ids", ids, "--out", (dir / "out").string()}).code,
      kDone);
  // Cleared so that any request counted from here on is one the offline run sent.
  sites.clear_requests();
  auto r = run({"--offline", "--cache", kept, "doctor", "hmdb", "lmdb"});
  // gtest streams the message only when the check fails, so front() is called only when the list
  // is not empty.
  EXPECT_TRUE(sites.requests().empty()) << sites.requests().front();
  // The run fails because the lmdb entry page LMDB00001 was never kept: the IDs file above had no
  // LMDB column.
  EXPECT_EQ(r.code, kFailed);
  EXPECT_NE(r.err.find("offline: checking the pages kept from earlier runs"), std::string::npos)
      << r.err;
  EXPECT_NE(r.out.find("hmdb entry page HMDB0000122: ok\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("lmdb entry page LMDB00001: unread: "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("not among the kept pages"), std::string::npos) << r.out;
}

TEST_F(Doctor, ADriftedPageIsNamedAndFailsTheCheck) {
  // site is what doctor is asked to check, path is the page served wrongly, body is what is served
  // in its place, and said is the line doctor must print.
  struct Case {
    const char* site;
    const char* path;
    const char* body;
    const char* said;
  };
  const Case cases[] = {
      {"hmdb", "/hmdb/metabolites/HMDB0000122",
       "<table><tr><th>Accession</th><td>HMDB0000122</td></tr></table>",
       "hmdb entry page HMDB0000122: drifted: the first table has no row \"HMDB ID\""},
      {"ymdb", "/ymdb/compounds/YMDB00001", "<p>We are moving to a new address.</p>",
       "ymdb entry page YMDB00001: drifted:"},
      {"lmdb", "/lmdb/unearth/q", "<div class=\"hits\">Glucose (see LMDB 1)</div>",
       "lmdb text search: drifted: the results page for \"glucose\" names no accession"},
      {"hmdb", "/hmdb/structures/search/metabolites/mass", "<p>Down for maintenance.</p>",
       "hmdb mass listing: drifted: the mass listing of 169.085 to 169.0852 Da names no "
       "accession"},
      {"hmdb", "/hmdb/spectra/ms/search",
       "<table><tr><th>Compound</th><th>Name</th></tr><tr><td>HMDB0000122</td><td>D-Glucose"
       "</td></tr></table>",
       "hmdb MS search: drifted:"},
      {"hmdb", "/hmdb/spectra/ms_ms/search",
       "<table><tr><th>Structure</th><th>Name</th></tr><tr><td>-</td><td>L-Glutamine</td></tr>"
       "</table>",
       "hmdb MS/MS search: drifted:"},
      {"hmdb", "/hmdb/diseases",
       "<table><tr><th>Metabolite</th></tr><tr><td>D-Glucose</td></tr></table>",
       "hmdb disease browser: drifted: the page at"},
      {"t3db", "/t3db/unearth/q", "<p>Nothing here.</p>",
       "t3db text search: drifted: the results page for \"glucose\" names no accession"},
      {"kegg", "/kegg/get/cpd:C00031", "ENTRY       C00031\nNAME        D-Glucose\n///\n",
       "kegg compound entry C00031: drifted: the entry of C00031 lists no pathway"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.site);
    // Cleared on each pass so that only this case's path answers wrongly.
    sites.clear_failures();
    // The page answers with the case's body in place of the sample page, which the doctor should
    // report as drifted.
    sites.fail(c.path, {.body = std::make_shared<const std::string>(c.body)});
    auto r = run({"doctor", c.site});
    EXPECT_EQ(r.code, kFailed) << r.out;
    EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
  }
  // A site that cannot be reached is said to be unread, not drifted.
  sites.clear_failures();
  // A 503 on the export is a failure to read, so the line says unread and not drifted.
  sites.fail("/smpdb/view/SMP0000055/download", {.status = 503});
  auto r = run({"doctor", "smpdb"});
  EXPECT_EQ(r.code, kFailed);
  EXPECT_NE(r.out.find("smpdb pathway export SMP0000055: unread:"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace metaweave::cli
