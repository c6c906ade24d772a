// Page reading over real loopback HTTP against the sample sites.
#include <gtest/gtest.h>

#include "clients/core/error.h"
#include "clients/core/html_tables.h"
#include "clients/core/http.h"
#include "sample_sites/sample_sites.h"
#include "tests/support/sample_sites_test.h"
#include "tests/support/temp_dir.h"

namespace metaweave {
namespace {

using sample_sites::Failure;
using sample_sites::Server;

class PageReading : public testing::SampleSitesTest {
 protected:
  std::string url(const std::string& path) { return sites.base() + path; }
};

TEST_F(PageReading, ReadsEveryTableOfAnEntryPage) {
  // One GET yields every table of the entry page. requests() holding a single path shows that no
  // redirect or retry was needed. The header getters show that the client sent its own user agent
  // and an Accept-Encoding that includes gzip.
  auto tables = read_page_tables(url("/hmdb/metabolites/HMDB0000122"));
  ASSERT_EQ(tables.size(), 8u);
  EXPECT_EQ(tables[1].columns, (std::vector<ColumnName>{"Value", "Source"}));
  EXPECT_EQ(tables[6].column_count(), 8u);
  EXPECT_EQ(sites.requests(), (std::vector<std::string>{"/hmdb/metabolites/HMDB0000122"}));
  EXPECT_EQ(sites.last_user_agent(), "Metaweave/1.0.0");
  EXPECT_NE(sites.last_accept_encoding().find("gzip"), std::string::npos);
}

// Turns the FetchError thrown by read_page_tables into a value, so tests can check its cause,
// status, message and tries. If nothing is thrown, it records a non-fatal failure and returns a
// NoTable error for u, so the caller's checks still run.
FetchError fetch_failure(const std::string& u) {
  try {
    read_page_tables(u);
  } catch (const FetchError& e) {
    return e;
  }
  ADD_FAILURE() << "no failure for " << u;
  return FetchError(FetchError::Cause::NoTable, u, {});
}

TEST_F(PageReading, FailuresCarryTheirCause) {
  // An unknown entry answers 404, which shows through http_status(). An existing page with no
  // table gives NoTable rather than an HTTP cause.
  EXPECT_EQ(fetch_failure(url("/hmdb/metabolites/HMDB9999999")).http_status(), 404);
  EXPECT_EQ(fetch_failure(url("/hmdb/metabolites/HMDB0000008")).cause(),
            FetchError::Cause::NoTable);

  // sites.fail makes the server answer this path with 503. The error's cause is HttpStatus, and
  // its message names the status number.
  sites.fail("/hmdb/metabolites/HMDB0000122", Failure{.status = 503});
  auto e = fetch_failure(url("/hmdb/metabolites/HMDB0000122"));
  EXPECT_EQ(e.cause(), FetchError::Cause::HttpStatus);
  EXPECT_NE(std::string(e.what()).find("503"), std::string::npos);

  // A reset connection and a body cut short both come out as Connection rather than HttpStatus.
  for (auto f : {Failure{.reset = true}, Failure{.truncate = true}}) {
    sites.fail("/hmdb/metabolites/HMDB0000064", f);
    EXPECT_EQ(fetch_failure(url("/hmdb/metabolites/HMDB0000064")).cause(),
              FetchError::Cause::Connection);
  }
}

TEST_F(PageReading, ARefusedConnectionFails) {
  // A server is started only to learn a port number and then destroyed at the end of the block, so
  // no server of this test listens on that port when the request is made.
  int port;
  {
    sample_sites::Server gone;
    port = gone.port();
  }
  EXPECT_THROW(read_page_tables("http://127.0.0.1:" + std::to_string(port) + "/x"), FetchError);
}

TEST_F(PageReading, RedirectsAreFollowed) {
  // The short id HMDB00122 is redirected to the full one. requests() listing both paths shows that
  // the client made a second request to the redirect target and read its tables.
  auto tables = read_page_tables(url("/hmdb/metabolites/HMDB00122"));
  EXPECT_EQ(tables.size(), 8u);
  EXPECT_EQ(sites.requests(), (std::vector<std::string>{"/hmdb/metabolites/HMDB00122",
                                                        "/hmdb/metabolites/HMDB0000122"}));
}

TEST_F(PageReading, AStalledRequestFailsAfterTheStallTimeout) {
  // The settings are saved and restored at the end, so later tests run with the earlier values.
  // max_tries of 1 keeps a single attempt, so one stall decides the outcome.
  const HttpSettings saved = http_settings();
  set_http_settings({.connect_timeout = std::chrono::seconds(5),
                     .stall_timeout = std::chrono::seconds(1),
                     .max_tries = 1});
  // The 4 s delay is longer than the 1 s stall timeout, so the request gives up before the page
  // arrives and reports Connection.
  sites.fail("/hmdb/metabolites/HMDB0000122", Failure{.delay = std::chrono::seconds(4)});
  // Without the stall time-out the page would arrive, whole, after the delay.
  EXPECT_EQ(fetch_failure(url("/hmdb/metabolites/HMDB0000122")).cause(),
            FetchError::Cause::Connection);
  set_http_settings(saved);
}

TEST_F(PageReading, CertificatesThatCannotBeReadSayWhatToInstall) {
  // As on a bare system without the package ca-certificates. The sample sites speak plain
  // HTTP, but an https address reaches them far enough for the certificates to be needed.
  const HttpSettings saved = http_settings();
  HttpSettings missing = saved;
  missing.ca_file = "/nonexistent/ca-certificates.crt";
  set_http_settings(missing);
  // substr(4) drops "http" from the base and keeps "://host:port", so the same loopback server is
  // reached under an https address.
  const std::string https = "https" + sites.base().substr(4) + "/hmdb/metabolites/HMDB0000122";
  const FetchError e = fetch_failure(https);
  // Restored as soon as the error is held, before any check runs.
  set_http_settings(saved);
  EXPECT_EQ(e.cause(), FetchError::Cause::Connection);
  const std::string said = e.what();
  EXPECT_NE(said.find("/nonexistent/ca-certificates.crt"), std::string::npos) << said;
  EXPECT_NE(said.find("install the package ca-certificates"), std::string::npos) << said;
  // Not a passing trouble: asked once.
  EXPECT_EQ(e.tries(), 1) << said;
}

TEST_F(PageReading, PageTextIsTheSourceAsSent) {
  // fetch_page_text returns the raw source: the entity &gt; stays undecoded and the markup stays
  // in place, unlike the cell text of parsed tables.
  std::string text = fetch_page_text(url("/hmdb/metabolites/HMDB0000122"));
  EXPECT_NE(text.find("<th>HMDB ID</th>"), std::string::npos);
  EXPECT_NE(text.find("&gt;18 years old"), std::string::npos);
}

// Neither page names its charset in a meta element: the answer's Content-Type gives it
// (utf-8 for the first, iso-8859-1 for the second).
TEST_F(PageReading, TextIsReadInTheCharsetOfTheAnswer) {
  const std::string degrees = "\xC2\xB0";  // "°" in UTF-8
  // In the first row, the invalid byte comes out as the fixed sequence checked below, rather than
  // being dropped or passed through raw.
  auto utf8 = read_page_tables(url("/hmdb/properties_utf8"));
  ASSERT_EQ(utf8.size(), 1u);
  ASSERT_EQ(utf8[0].row_count(), 3u);
  EXPECT_EQ(cell_text(utf8[0].rows[0][1]), "white \xEF\xBF\xBD powder");  // a stray byte
  EXPECT_EQ(cell_text(utf8[0].rows[1][1]), "146 " + degrees + "C");
  EXPECT_EQ(cell_text(utf8[0].rows[2][1]),
            "+52.7" + degrees + " (c\xC2\xA0=\xC2\xA0" + "10, H\xE2\x82\x82O)");

  // The latin1 page is converted to UTF-8, so its degree sign compares equal to the same UTF-8
  // constant used for the utf8 page.
  auto latin1 = read_page_tables(url("/hmdb/properties.latin1"));
  ASSERT_EQ(latin1.size(), 1u);
  EXPECT_EQ(latin1[0].columns, (std::vector<ColumnName>{"Property", "Value"}));
  EXPECT_EQ(cell_text(latin1[0].rows[0][1]), "146 " + degrees + "C");
  EXPECT_EQ(cell_text(latin1[0].rows[1][1]), "1200 mg/mL at 30 " + degrees + "C (\xC2\xB1 5 %)");
}

TEST_F(PageReading, DownloadWritesTheBodyWholeAndLeavesNothingOnFailure) {
  testing::TempDir dir;
  // Comparing with fetch_page_text checks that the downloaded file holds the body byte for byte.
  http_download(url("/hmdb/metabolites/HMDB0000064"), dir / "page.html");
  EXPECT_EQ(testing::read_text(dir / "page.html"),
            fetch_page_text(url("/hmdb/metabolites/HMDB0000064")));

  // A truncated body makes http_download throw. The directory then still has exactly one entry,
  // the earlier page.html that holds "Creatine", so the failed download neither replaced it nor
  // left a temporary file.
  sites.fail("/hmdb/metabolites/HMDB0000122", Failure{.truncate = true});
  EXPECT_THROW(http_download(url("/hmdb/metabolites/HMDB0000122"), dir / "page.html"), FetchError);
  // The earlier file stays as it was, and no temporary file is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  EXPECT_NE(testing::read_text(dir / "page.html").find("Creatine"), std::string::npos);
}

}  // namespace
}  // namespace metaweave
