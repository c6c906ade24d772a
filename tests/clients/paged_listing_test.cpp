// Paged listings read from a sample site over loopback HTTP, page by page until one brings
// nothing new.
#include "clients/core/paged_listing.h"

#include <gtest/gtest.h>

#include "clients/core/accession_scan.h"
#include "clients/core/error.h"
#include "tests/support/sample_sites_test.h"
#include "tests/support/temp_dir.h"

namespace metaweave {
namespace {

using List = std::vector<std::string>;

// A site of listings, one folder of pages a listing, whose pages hold the text that each case
// gives them.
class PagedListing : public testing::SampleSitesTest {
 protected:
  void SetUp() override {
    SampleSitesTest::SetUp();
    std::filesystem::create_directories(folder_.path() / "ymdb");
    folder_.write("ymdb/routes.txt",
                  // A listing that ends with an empty page, one whose pager repeats its last
                  // page, and one that has no page past its last (a 404).
                  "page /list/* {1}/{page}.html paged=page empty=empty.html\n"
                  "page /clamped/* {1}/{page}.html paged=page after-last=last\n"
                  "page /strict/* {1}/{page}.html paged=page\n");
    folder_.write("ymdb/empty.html", "<p>Nothing on this page.</p>");
  }

  // Writes the pages of `listing`, then starts the site.
  void pages(const std::string& listing, const List& texts) {
    std::filesystem::create_directories(folder_.path() / "ymdb" / listing);
    for (std::size_t n = 0; n < texts.size(); ++n)
      folder_.write("ymdb/" + listing + "/" + std::to_string(n + 1) + ".html",
                    "<html><body>" + texts[n] + "</body></html>");
  }

  void start() {
    site_ = std::make_unique<sample_sites::Server>(sample_sites::Server::Options{folder_.path()});
    use_sites(site_->sites());
  }

  std::function<std::string(int)> address(const std::string& kind, const std::string& listing) {
    return [this, kind, listing](int page) {
      return site_->base() + "/ymdb/" + kind + "/" + listing + "?page=" + std::to_string(page);
    };
  }

  static List scan(const std::string& text) { return scan_accessions(text, kYmdbAccession); }

  // The page numbers asked, in order.
  List asked() const {
    List out;
    for (const std::string& r : site_->requests()) out.push_back(r.substr(r.find("page=") + 5));
    return out;
  }

  testing::TempDir folder_;
  std::unique_ptr<sample_sites::Server> site_;
};

TEST_F(PagedListing, StopsAtThePageThatBringsNoNewAccession) {
  struct Case {
    const char* name;
    const char* kind;
    List pages;
    List found;
    List asked;
  };
  const Case cases[] = {
      {"three pages then an empty one",
       "list",
       {"YMDB00001 YMDB00002", "YMDB00003", "YMDB00004"},
       {"YMDB00001", "YMDB00002", "YMDB00003", "YMDB00004"},
       {"1", "2", "3", "4"}},
      {"an empty first page", "list", {}, {}, {"1"}},
      // A page that brings a new accession is added whole, repeats included.
      {"a repeat beside a new one",
       "list",
       {"YMDB00001 YMDB00002", "YMDB00002 YMDB00003"},
       {"YMDB00001", "YMDB00002", "YMDB00002", "YMDB00003"},
       {"1", "2", "3"}},
      // A page of repeats only ends the listing, whatever comes after it.
      {"a page of repeats",
       "list",
       {"YMDB00001 YMDB00002", "YMDB00002", "YMDB00003"},
       {"YMDB00001", "YMDB00002"},
       {"1", "2"}},
      {"a pager that repeats its last page",
       "clamped",
       {"YMDB00001", "YMDB00002"},
       {"YMDB00001", "YMDB00002"},
       {"1", "2", "3"}},
      // The frame shows one accession on every page, the pages past the last one included.
      {"an accession in the frame",
       "clamped",
       {"YMDB00001 <footer>YMDB00009</footer>", "YMDB00002 <footer>YMDB00009</footer>",
        "<footer>YMDB00009</footer>"},
       {"YMDB00001", "YMDB00009", "YMDB00002", "YMDB00009"},
       {"1", "2", "3"}},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    pages("case" + std::to_string(i), cases[i].pages);
  start();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    site_->clear_requests();
    EXPECT_EQ(paged_accessions(address(c.kind, "case" + std::to_string(i)), scan), c.found);
    EXPECT_EQ(asked(), c.asked);
  }
}

TEST_F(PagedListing, APageThatCannotBeFetchedFailsTheWholeListing) {
  pages("two", {"YMDB00001", "YMDB00002"});
  start();
  try {
    paged_accessions(address("strict", "two"), scan);
    FAIL() << "no failure";
  } catch (const FetchError& e) {
    EXPECT_EQ(e.http_status(), 404);
    EXPECT_EQ(e.url(), address("strict", "two")(3));
  }
  EXPECT_EQ(asked(), (List{"1", "2", "3"}));
}

TEST_F(PagedListing, AListingLongerThanTheCapFailsAndNamesItsFirstPage) {
  pages("endless", {"YMDB00001", "YMDB00002", "YMDB00003", "YMDB00004", "YMDB00005"});
  pages("within", {"YMDB00001", "YMDB00002", "YMDB00003", "YMDB00004"});
  start();
  // Four pages and the empty one past them fit a cap of five.
  EXPECT_EQ(paged_accessions(address("list", "within"), scan, 5).size(), 4u);
  site_->clear_requests();
  try {
    paged_accessions(address("clamped", "endless"), scan, 5);
    FAIL() << "no failure";
  } catch (const FetchError&) {
    FAIL() << "a fetch failure";
  } catch (const Error& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find(address("clamped", "endless")(1)), std::string::npos) << message;
    EXPECT_NE(message.find("5 pages"), std::string::npos) << message;
  }
  EXPECT_EQ(asked(), (List{"1", "2", "3", "4", "5"}));
}

}  // namespace
}  // namespace metaweave
