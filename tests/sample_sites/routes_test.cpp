// The routes of the sample sites: which fixture answers which request.
#include "sample_sites/routes.h"

#include <gtest/gtest.h>

#include "sample_sites/sample_sites.h"
#include "tests/support/temp_dir.h"

namespace metaweave::sample_sites {
namespace {

using testing::TempDir;

TEST(SampleSiteRoutes, EachRequestFindsItsFixture) {
  TempDir site;
  for (const char* name : {"q_glucose_1.html", "q_glucose_2.html", "empty.html", "cat_1.html",
                           "cat_2.html", "entry_HMDB1.html", "clamped_lead_1.html"})
    site.write(name, name);
  const auto routes = parse_routes(
      "# the listing and the searches\n"
      "redirect /metabolites/OLD1 /metabolites/HMDB1\n"
      "page /metabolites/* entry_{1}.html\n"
      "page /unearth/q clamped_{query}_{page}.html paged=page after-last=last\n"
      "page /unearth/q q_{query}_{page}.html paged=page empty=empty.html\n"
      "page /browse cat_{page}.html paged=p after-last=last\n");
  struct Case {
    const char* path;
    Query query;
    const char* fixture;   // nullptr: no fixture
    const char* redirect;  // nullptr: no redirect
  };
  const Case cases[] = {
      {"/metabolites/OLD1", {}, nullptr, "/metabolites/HMDB1"},
      {"/metabolites/HMDB1", {}, "entry_HMDB1.html", nullptr},
      {"/unearth/q", {{"query", "glucose"}}, "q_glucose_1.html", nullptr},
      {"/unearth/q", {{"query", "glucose"}, {"page", "2"}}, "q_glucose_2.html", nullptr},
      // Past the last page, and a query without hits: the empty results page.
      {"/unearth/q", {{"query", "glucose"}, {"page", "3"}}, "empty.html", nullptr},
      {"/unearth/q", {{"query", "nothing"}}, "empty.html", nullptr},
      // A clamped pager answers every page past the last with the last.
      {"/browse", {{"p", "9"}}, "cat_2.html", nullptr},
      // A route without a fixture for the query leaves it to the next route of the path.
      {"/unearth/q", {{"query", "lead"}, {"page", "4"}}, "clamped_lead_1.html", nullptr},
      {"/unearth/q", {{"query", "glucose"}, {"page", "2"}}, "q_glucose_2.html", nullptr},
      {"/browse", {}, "cat_1.html", nullptr},
      // A hostile query stays one file name inside the site's folder.
      {"/unearth/q", {{"query", "../../etc/passwd"}}, "empty.html", nullptr},
  };
  for (const Case& c : cases) {
    auto answer = answer_route(routes, site.path(), c.path, c.query);
    SCOPED_TRACE(c.path);
    ASSERT_TRUE(answer.has_value());
    if (c.redirect) {
      EXPECT_EQ(answer->redirect.value_or(""), c.redirect);
    }
    if (c.fixture) {
      EXPECT_EQ(answer->fixture.value_or("").filename().string(), c.fixture);
    }
  }
  // No route takes another path, nor an entry page without its fixture.
  EXPECT_FALSE(answer_route(routes, site.path(), "/spectra", {}));
  EXPECT_FALSE(answer_route(routes, site.path(), "/metabolites/HMDB2", {}));
}

TEST(SampleSiteRoutes, ALineThatCannotBeReadIsNamed) {
  for (const char* text : {"fetch /a b.html\n", "page /a\n", "page /a b.html paged\n"}) {
    try {
      parse_routes(std::string("# comment\n") + text);
      ADD_FAILURE() << text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
    }
  }
}

TEST(SampleSiteRoutes, AJoinedRouteAnswersEveryEntryItHolds) {
  TempDir site;
  site.write("get_cpd_C1.txt", "one");
  site.write("get_cpd_C3.txt", "three");
  const auto routes = parse_routes("page /get/* get_{1}.txt join=+\n");
  const auto answer = answer_route(routes, site.path(), "/get/cpd:C3+cpd:C2+cpd:C1", {});
  ASSERT_TRUE(answer.has_value());
  // In the order asked, the entry without a fixture left out.
  ASSERT_EQ(answer->joined.size(), 2u);
  EXPECT_EQ(answer->joined[0].filename().string(), "get_cpd_C3.txt");
  EXPECT_EQ(answer->joined[1].filename().string(), "get_cpd_C1.txt");
  EXPECT_FALSE(answer_route(routes, site.path(), "/get/cpd:C2+cpd:C4", {}).has_value());
}

TEST(SampleSiteRoutes, SafeFilePieces) {
  EXPECT_EQ(safe_file_piece("D-Glucose 6.1"), "D-Glucose_6.1");
  EXPECT_EQ(safe_file_piece("../x"), "_._x");
  EXPECT_EQ(safe_file_piece(".hidden"), "_hidden");
}

}  // namespace
}  // namespace metaweave::sample_sites
