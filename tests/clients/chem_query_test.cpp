// The mass searches of the four sites, read from the sample sites over loopback HTTP.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "clients/HMDB.h"
#include "clients/LMDB.h"
#include "clients/T3DP.h"
#include "clients/YMDB.h"
#include "clients/core/error.h"
#include "tests/support/sample_sites_test.h"

namespace metaweave {
namespace {

using List = std::vector<std::string>;
using Records = Generator<ResultTable>;

// These messages are compared exactly with EXPECT_STREQ, trailing blank included.
constexpr const char* kRangeMessage =
    "start and end arguments must be integer, and also the start must be less than the end";
constexpr const char* kTypeMessage =
    "search_type argument must be either (molecular) for Molecular weight / Average mass, or "
    "(monoisotopic) for Monoisotopic mass";
// The same filter message is expected from both HMDB and LMDB.
constexpr const char* kFilterMessage =
    "filters should be a list from ( quantified, detected or/and expected ) ";

class ChemQuery : public testing::SampleSitesTest {
 protected:
  // Pulls every record and collects all of its row labels in order; each record's request is made
  // when it is pulled.
  static List labels(Records records) {
    List out;
    for (auto& record : records)
      for (const auto& label : record.row_labels) out.push_back(row_label_text(label));
    return out;
  }
};

// Each site's mass search sends exactly one request, for its empty page 1.
TEST_F(ChemQuery, EachSiteSendsItsRequestByteForByte) {
  // The query prefix shared by every site's mass search.
  const std::string query = "?utf8=%E2%9C%93&query_from=";
  struct Case {
    const char* name;
    std::function<Records()> search;
    std::string request;  // of page 1, which finds nothing
  };
  // Bounds are written with at least one decimal and never in exponent form: 100 becomes "100.0",
  // 1e-7 becomes "0.0000001", and -1 becomes "-1.0".
  const Case cases[] = {
      {"HMDB", [] { return HMDB::ChemQuery(100, 146.05); },
       "/hmdb/structures/search/metabolites/mass" + query +
           "100.0&query_to=146.05&search_type=molecular&commit=Search&page=1"},
      {"HMDB small numbers", [] { return HMDB::ChemQuery(1e-7, 0.1, "monoisotopic"); },
       "/hmdb/structures/search/metabolites/mass" + query +
           "0.0000001&query_to=0.1&search_type=monoisotopic&commit=Search&page=1"},
      // The filters in the caller's order, brackets as they are, before the page pair.
      {"HMDB filters",
       [] {
         // Each filter becomes filters[status][name]=1, with the brackets left unencoded.
         return HMDB::ChemQuery(1, 2, "molecular", {"quantified", "expected"});
       },
       "/hmdb/structures/search/metabolites/mass" + query +
           "1.0&query_to=2.0&search_type=molecular&commit=Search"
           "&filters[status][quantified]=1&filters[status][expected]=1&page=1"},
      {"LMDB filter", [] { return LMDB::ChemQuery(1, 2, "molecular", {"detected"}); },
       "/lmdb/structures/search/metabolites/mass" + query +
           "1.0&query_to=2.0&search_type=molecular&commit=Search&filters[status][detected]=1"
           "&page=1"},
      {"YMDB", [] { return YMDB::ChemQuery(1, 2.5); },
       "/ymdb/structures/search/compounds/mass" + query +
           "1.0&query_to=2.5&search_type=molecular&commit=Search&page=1"},
      {"T3DB", [] { return T3DP::ChemQuery(-1, 2, "monoisotopic"); },
       "/t3db/structures/search/small_molecules/mass" + query +
           "-1.0&query_to=2.0&search_type=monoisotopic&commit=Search&page=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sites.clear_requests();
    // Page 1 finds nothing, so no records come out.
    EXPECT_TRUE(labels(c.search()).empty());
    EXPECT_EQ(sites.requests(), List{c.request});
  }
}

// The call reads all four listing pages before it returns; each record's own page is fetched only
// when that record is pulled.
TEST_F(ChemQuery, EveryPageIsReadBeforeTheCallReturnsAndRecordsFollowThePageOrder) {
  // The call itself makes the page requests.
  Records records = HMDB::ChemQuery(50, 200);
  const std::string base =
      "/hmdb/structures/search/metabolites/mass?utf8=%E2%9C%93&query_from=50.0&query_to=200.0"
      "&search_type=molecular&commit=Search";
  EXPECT_EQ(sites.requests(),
            (List{base + "&page=1", base + "&page=2", base + "&page=3", base + "&page=4"}));
  // Records are fetched as they are taken; the third page repeats creatine from the first.
  auto first = records.next();
  // next gives an empty result once the records run out.
  ASSERT_TRUE(first);
  // Pulling the first record fetched its metabolite page.
  EXPECT_EQ(sites.requests().back(), "/hmdb/metabolites/HMDB0000002");
  // find_column gives an optional column index, dereferenced here.
  EXPECT_EQ(cell_text(first->rows[0][*first->find_column("Common Name")]), "1,3-Diaminopropane");
  List rest = labels(std::move(records));
  EXPECT_EQ(rest, (List{"HMDB0000064", "HMDB0000001", "HMDB0000122", "HMDB0000064",
                        "HMDB0000005"}));  // the last one's page cannot be read: not found
  // Four page requests plus six record requests, one for each label pulled, including the repeated
  // HMDB0000064 and the not-found HMDB0000005.
  EXPECT_EQ(sites.requests().size(), 4u + 6u);
}

TEST_F(ChemQuery, EachSitesListingEndsAfterTheFewestRequests) {
  struct Case {
    const char* name;
    std::function<Records()> search;
    List found;
    // The page requests are counted before any record is pulled.
    std::size_t page_requests;
  };
  // One empty page 1 means one request; a page with hits followed by an empty page means two; the
  // clamped and frame cases still stop after three.
  const Case cases[] = {
      {"HMDB monoisotopic",
       [] { return HMDB::ChemQuery(170, 190, "monoisotopic"); },
       {"HMDB0000122"},
       2},
      {"HMDB nothing in range", [] { return HMDB::ChemQuery(1, 2); }, {}, 1},
      {"LMDB", [] { return LMDB::ChemQuery(100, 200); }, {"LMDB00005", "LMDB00001"}, 2},
      {"YMDB", [] { return YMDB::ChemQuery(100, 200); }, {"YMDB00002", "YMDB00001"}, 2},
      {"T3DB two pages", [] { return T3DP::ChemQuery(50, 250); }, {"T3D0001", "T3D0002"}, 3},
      // Two pages, and every page past them answered with the second.
      {"HMDB clamped pager",
       [] { return HMDB::ChemQuery(60, 140); },
       {"HMDB0000002", "HMDB0000005", "HMDB0000064"},
       3},
      // Two pages whose footer and script name two metabolites on every page, the pages past
      // the end included.
      {"HMDB accessions in the frame",
       [] { return HMDB::ChemQuery(160, 190); },
       {"HMDB0000001", "HMDB0000064", "HMDB0000002", "HMDB0000122", "HMDB0000064", "HMDB0000002"},
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sites.clear_requests();
    // The page requests are made at the call itself.
    Records records = c.search();
    EXPECT_EQ(sites.requests().size(), c.page_requests);
    EXPECT_EQ(labels(std::move(records)), c.found);
  }
}

TEST_F(ChemQuery, ArgumentsAreCheckedInOrderBeforeAnyRequest) {
  // NaN and infinite bounds get the range message, so both bounds must be finite.
  const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    std::function<Records()> search;
    const char* message;
  };
  // The checks run in this order: range first, then search type, then filters; (2, 1, "average",
  // {"all"}) fails all three and reports the range.
  const Case cases[] = {
      {"start equal to end", [] { return HMDB::ChemQuery(100, 100); }, kRangeMessage},
      {"start above end", [] { return LMDB::ChemQuery(200, 100); }, kRangeMessage},
      {"start not a number", [=] { return YMDB::ChemQuery(nan, 100); }, kRangeMessage},
      {"end not a number", [=] { return T3DP::ChemQuery(100, nan); }, kRangeMessage},
      {"infinite end", [=] { return HMDB::ChemQuery(100, inf); }, kRangeMessage},
      {"infinite start", [=] { return HMDB::ChemQuery(-inf, 100); }, kRangeMessage},
      {"range before type", [] { return HMDB::ChemQuery(2, 1, "average", {"all"}); },
       kRangeMessage},
      {"another type", [] { return HMDB::ChemQuery(1, 2, "average"); }, kTypeMessage},
      {"type in capitals", [] { return T3DP::ChemQuery(1, 2, "Molecular"); }, kTypeMessage},
      {"type before filters", [] { return LMDB::ChemQuery(1, 2, "mass", {"all"}); }, kTypeMessage},
      {"another filter",
       [] {
         // One bad filter refuses the whole list.
         return HMDB::ChemQuery(1, 2, "molecular", {"detected", "all"});
       },
       kFilterMessage},
      {"LMDB filter", [] { return LMDB::ChemQuery(1, 2, "monoisotopic", {"Detected"}); },
       kFilterMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.search();
      ADD_FAILURE() << "no failure";
    } catch (const ArgumentError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  // No refused call reached any site.
  EXPECT_TRUE(sites.requests().empty());
}

TEST_F(ChemQuery, APageThatCannotBeFetchedFailsTheCallItself) {
  // Page 1 of the T3DB search answers 404.
  sites.fail("/t3db/structures/search/small_molecules/mass", {.status = 404});
  try {
    // The failure comes from the call itself, not from a later pull.
    T3DP::ChemQuery(50, 250);
    FAIL() << "no failure";
  } catch (const FetchError& e) {
    // The error keeps the HTTP status.
    EXPECT_EQ(e.http_status(), 404);
  }
  // The 404 on page 1 ends the search after a single request.
  EXPECT_EQ(sites.requests().size(), 1u);
}

}  // namespace
}  // namespace metaweave
