// The text searches of the four sites, read from the sample sites over loopback HTTP.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "clients/All_in_DB.h"
#include "clients/HMDB.h"
#include "clients/LMDB.h"
#include "clients/T3DP.h"
#include "clients/YMDB.h"
#include "clients/core/error.h"
#include "tests/support/sample_sites_test.h"
#include "tests/support/temp_dir.h"

namespace metaweave {
namespace {

using List = std::vector<std::string>;

constexpr const char* kSearcherMessage =
    " searcher argument should be a string from "
    "[\"metabolites\",\"diseases\",\"pathways\",\"proteins\",\"reactions\"] ";

class TextSearch : public testing::SampleSitesTest {
 protected:
  // The sites asked, in order ("hmdb", "lmdb", …), one entry per request.
  List sites_asked() const {
    List out;
    for (const std::string& r : sites.requests()) out.push_back(r.substr(1, r.find('/', 1) - 1));
    return out;
  }
};

TEST_F(TextSearch, EachSiteSendsItsRequestByteForByte) {
  struct Case {
    const char* name;
    std::function<List()> search;
    List requests;
  };
  const Case cases[] = {
      {"HMDB metabolites",
       [] { return HMDB::Search("glucose", "metabolites"); },
       {"/hmdb/unearth/q?utf8=%E2%9C%93&query=glucose&searcher=metabolites"}},
      {"HMDB diseases",
       [] { return HMDB::Search("glucose", "diseases"); },
       {"/hmdb/unearth/q?utf8=%E2%9C%93&query=glucose&searcher=diseases"}},
      // The query goes as it was given, blanks and all.
      {"LMDB",
       [] { return LMDB::txtsearch(" D-glucose & more "); },
       {"/lmdb/unearth/q?utf8=%E2%9C%93&query=+D-glucose+%26+more+&searcher=metabolites"}},
      {"YMDB",
       [] { return YMDB::txtsearch("glucose"); },
       {"/ymdb/unearth/q?utf8=%E2%9C%93&query=glucose&searcher=compounds"}},
      // No results: the first page is the only one.
      {"T3DB",
       [] { return T3DP::txtsearch("glucose AND phosphate"); },
       {"/t3db/unearth/q?utf8=%E2%9C%93&query=glucose+AND+phosphate&searcher=compounds&page=1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sites.clear_requests();
    c.search();
    EXPECT_EQ(sites.requests(), c.requests);
  }
}

TEST_F(TextSearch, APageGivesItsAccessionsOnceAndTheT3dbSearchReadsEveryPage) {
  struct Case {
    const char* name;
    std::function<List()> search;
    List found;
    std::size_t requests;
  };
  const Case cases[] = {
      // Each hit is linked and named again in its text.
      {"HMDB metabolites",
       [] { return HMDB::Search("glucose", "metabolites"); },
       {"HMDB0000122", "HMDB0000064", "HMDB0000001"},
       1},
      {"HMDB diseases",
       [] { return HMDB::Search("glucose", "diseases"); },
       {"HMDB0000122", "HMDB0000002"},
       1},
      // Beside the hit, its accession with an eighth digit and in the old five-digit form.
      {"HMDB decoys", [] { return HMDB::Search("sugar", "metabolites"); }, {"HMDB0000122"}, 1},
      {"HMDB without hits", [] { return HMDB::Search("nothing", "pathways"); }, {}, 1},
      {"LMDB", [] { return LMDB::txtsearch("glucose"); }, {"LMDB00001", "LMDB00005"}, 1},
      {"YMDB", [] { return YMDB::txtsearch("glucose"); }, {"YMDB00001"}, 1},
      // Three pages, the second repeating an accession of the first, then the page without
      // results.
      {"T3DB",
       [] { return T3DP::txtsearch("glucose"); },
       {"T3D0001", "T3D0002", "T3D0003", "T3D0001", "T3D0004"},
       4},
      // The pages that report no results show an accession beside the notice.
      {"LMDB without results", [] { return LMDB::txtsearch("nothing"); }, {}, 1},
      {"YMDB without results", [] { return YMDB::txtsearch("nothing"); }, {}, 1},
      {"T3DB without results", [] { return T3DP::txtsearch("nothing"); }, {}, 1},
      // A site that answers every page past the end with its last page: two pages of results,
      // and the third asked is the second again.
      {"T3DB clamped pager",
       [] { return T3DP::txtsearch("arsenic"); },
       {"T3D0001", "T3D0002", "T3D0003"},
       3},
      // A site whose footer and inline script name a toxin on every page, the pages past the
      // end included: two pages of results, and the third holds the frame only.
      {"T3DB accessions in the frame",
       [] { return T3DP::txtsearch("mercury"); },
       {"T3D0003", "T3D0004", "T3D0001", "T3D0002", "T3D0005", "T3D0001", "T3D0002"},
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sites.clear_requests();
    EXPECT_EQ(c.search(), c.found);
    EXPECT_EQ(sites.requests().size(), c.requests);
  }
}

TEST_F(TextSearch, T3dbPagesAreAskedInTurnEachWithOnePagePair) {
  T3DP::txtsearch("glucose");
  const std::string base = "/t3db/unearth/q?utf8=%E2%9C%93&query=glucose&searcher=compounds";
  EXPECT_EQ(sites.requests(),
            (List{base + "&page=1", base + "&page=2", base + "&page=3", base + "&page=4"}));
}

TEST_F(TextSearch, AnUnknownSearcherFailsBeforeAnyRequest) {
  for (const char* searcher : {"compounds", "", "Metabolites", "metabolites ", "all"}) {
    try {
      HMDB::Search("glucose", searcher);
      ADD_FAILURE() << searcher;
    } catch (const ArgumentError& e) {
      EXPECT_STREQ(e.what(), kSearcherMessage);
    }
  }
  EXPECT_TRUE(sites.requests().empty());
}

TEST_F(TextSearch, APageThatCannotBeFetchedFailsTheSearch) {
  struct Case {
    const char* path;
    std::function<List()> search;
  };
  const Case cases[] = {
      {"/hmdb/unearth/q", [] { return HMDB::Search("glucose", "metabolites"); }},
      {"/lmdb/unearth/q", [] { return LMDB::txtsearch("glucose"); }},
      {"/ymdb/unearth/q", [] { return YMDB::txtsearch("glucose"); }},
      {"/t3db/unearth/q", [] { return T3DP::txtsearch("glucose"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    sites.clear_failures();
    sites.fail(c.path, {.status = 404});
    try {
      c.search();
      ADD_FAILURE() << "no failure";
    } catch (const FetchError& e) {
      EXPECT_EQ(e.http_status(), 404);
    }
  }
}

TEST_F(TextSearch, GetIdAllTrimsTheTextAndJoinsTheSitesInOrder) {
  EXPECT_EQ(All_in_DB::get_id_all(" \t glucose \n"),
            (List{"HMDB0000122", "HMDB0000064", "HMDB0000001", "LMDB00001", "LMDB00005",
                  "YMDB00001", "T3D0001", "T3D0002", "T3D0003", "T3D0001", "T3D0004"}));
  const List requests = sites.requests();
  ASSERT_EQ(requests.size(), 7u);
  EXPECT_EQ(requests[0], "/hmdb/unearth/q?utf8=%E2%9C%93&query=glucose&searcher=metabolites");
  EXPECT_EQ(requests[1], "/lmdb/unearth/q?utf8=%E2%9C%93&query=glucose&searcher=metabolites");
  EXPECT_EQ(requests[2], "/ymdb/unearth/q?utf8=%E2%9C%93&query=glucose&searcher=compounds");
  EXPECT_EQ(requests[3], "/t3db/unearth/q?utf8=%E2%9C%93&query=glucose&searcher=compounds&page=1");

  sites.clear_requests();
  EXPECT_TRUE(All_in_DB::get_id_all("nothing at all").empty());
  EXPECT_EQ(sites_asked(), (List{"hmdb", "lmdb", "ymdb", "t3db"}));
}

TEST_F(TextSearch, GetIdAllStopsAtTheFirstSiteThatFails) {
  struct Case {
    const char* path;
    int status;
    List asked;  // the sites asked, once each (a 500 is tried again)
  };
  const Case cases[] = {
      {"/hmdb/unearth/q", 404, {"hmdb"}},
      {"/ymdb/unearth/q", 500, {"hmdb", "lmdb", "ymdb"}},
      {"/t3db/unearth/q", 404, {"hmdb", "lmdb", "ymdb", "t3db"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    sites.clear_failures();
    sites.clear_requests();
    sites.fail(c.path, {.status = c.status});
    EXPECT_THROW(All_in_DB::get_id_all("glucose"), FetchError);
    List asked = sites_asked();
    asked.erase(std::unique(asked.begin(), asked.end()), asked.end());
    EXPECT_EQ(asked, c.asked);
  }
}

// A site whose search never ends: every page brings a new toxin.
TEST_F(TextSearch, ASearchOfMoreThanAThousandPagesFailsAndSaysWhere) {
  testing::TempDir folder;
  std::filesystem::create_directories(folder / "t3db/endless");
  folder.write("t3db/routes.txt", "page /unearth/q endless/{page}.html paged=page\n");
  for (int page = 1; page <= 1001; ++page) {
    char accession[16];
    std::snprintf(accession, sizeof accession, "T3D%04d", page);
    folder.write("t3db/endless/" + std::to_string(page) + ".html",
                 std::string("<a href=\"/toxins/") + accession + "\">" + accession + "</a>");
  }
  sample_sites::Server endless(sample_sites::Server::Options{folder.path()});
  const ScopedSites at_endless(endless.sites());
  try {
    T3DP::txtsearch("glucose");
    FAIL() << "no failure";
  } catch (const FetchError& e) {
    FAIL() << e.what();
  } catch (const Error& e) {
    const std::string message = e.what();
    EXPECT_NE(
        message.find(endless.base() +
                     "/t3db/unearth/q?utf8=%E2%9C%93&query=glucose&searcher=compounds&page=1"),
        std::string::npos)
        << message;
    EXPECT_NE(message.find("1000 pages"), std::string::npos) << message;
  }
  EXPECT_EQ(endless.requests().size(), 1000u);
}

}  // namespace
}  // namespace metaweave
