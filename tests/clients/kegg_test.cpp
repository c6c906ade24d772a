// The KEGG client: the flat-file reading on its own, and the lookups against the sample KEGG
// REST service over loopback HTTP.
#include <gtest/gtest.h>

#include <thread>

#include "clients/KEGG.h"
#include "clients/core/error.h"
#include "clients/kegg_flat_file.h"
#include "tests/support/sample_sites_test.h"

namespace metaweave {
namespace {

using List = std::vector<std::string>;

// pathway_cells gives one cell per PATHWAY line, first or continuation, with the field name and
// the map id cut out but every blank kept. pathway_map_ids gives the cut id of each cell; lines of
// other fields never count.
TEST(KeggFlatFile, OnlyThePathwayFieldGivesCells) {
  struct Case {
    const char* name;
    std::string entry;
    List cells;
    List map_ids;  // of each cell
  };
  // Worked through the first case: cutting "PATHWAY" and "map00010" from "PATHWAY     map00010
  // Glycolysis…" leaves the 5 blanks between them plus the 2 after, so the cell starts with 7
  // blanks. A continuation line keeps its 12 leading blanks plus 2, giving 14.
  const Case cases[] = {
      // The field name and the id go; the blanks around them stay.
      {"first and continuation lines",
       "ENTRY       C00031                      Compound\n"
       "PATHWAY     map00010  Glycolysis / Gluconeogenesis\n"
       "            map00052  Galactose metabolism\n"
       "ENZYME      1.1.1.118\n",
       {"       Glycolysis / Gluconeogenesis", "              Galactose metabolism"},
       {"map00010", "map00052"}},
      // "map" in a name, a comment or another field's continuation line is no pathway.
      {"map elsewhere",
       "NAME        Propionylformate (see map00640);\n"
       "            Roadmap compound\n"
       "COMMENT     drawn in the map of arginine\n"
       "            and proline metabolism (map00330)\n"
       "PATHWAY     map00640  Propanoate metabolism\n"
       "MODULE      M00001  Glycolysis, map-based\n"
       "REFERENCE   1\n"
       "  TITLE     A map of everything\n",
       {"       Propanoate metabolism"},
       {"map00640"}},
      {"no pathway field", "ENTRY       C06269    Compound\nCOMMENT     disease map\n", {}, {}},
      // A tab stays in its cell; a Windows line end goes.
      {"tab and CRLF",
       "PATHWAY     map00260  Glycine, serine and\tthreonine metabolism\r\n"
       "            map00640  Propanoate metabolism\r\n",
       {"       Glycine, serine and\tthreonine metabolism", "              Propanoate metabolism"},
       {"map00260", "map00640"}},
      // Every occurrence of the line's first id goes; a line left blank gives no cell; a
      // pathway line without "map" gives none.
      {"ids and blanks",
       "PATHWAY     map01100  Metabolic pathways (map01100 overview)\n"
       "            map00010\n"
       "            ko00010  Glycolysis\n"
       "            map  Unnumbered map\n",
       {"       Metabolic pathways ( overview)", "              Unnumbered "},
       {"map01100", "map"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KEGG::pathway_cells(c.entry), c.cells);
    EXPECT_EQ(KEGG::pathway_map_ids(c.entry), c.map_ids);
  }
}

// Entries end at "///" lines, a CRLF one included, and the closing line is dropped from the entry.
// A last entry without a closing line still counts.
TEST(KeggFlatFile, AnAnswerSplitsIntoEntriesAtTheirClosingLines) {
  const std::string answer =
      "ENTRY       C00031                      Compound\nNAME        D-Glucose\n///\n"
      "ENTRY       C00022                      Compound\n///\r\n"
      "ENTRY       C00300   Compound\n";
  const auto entries = KEGG::flat_file_entries(answer);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(KEGG::entry_id(entries[0]), "C00031");
  EXPECT_EQ(KEGG::entry_id(entries[1]), "C00022");
  EXPECT_EQ(KEGG::entry_id(entries[2]), "C00300");
  EXPECT_EQ(entries[0],
            "ENTRY       C00031                      Compound\nNAME        D-Glucose\n");
  // A closing line followed only by blank lines gives exactly one entry.
  EXPECT_TRUE(KEGG::flat_file_entries("///\n\n  \n").size() == 1u);
  // The id is read only from a line that begins with ENTRY; "ENTRY" later in a line gives an empty
  // id.
  EXPECT_EQ(KEGG::entry_id("NAME        ENTRY C00031\n"), "");
}

// Going by these cases, only an upper-case C followed by five digits passes: four or six digits,
// lower case, a "cpd:" prefix, blanks, other letters, joined ids and path text all fail. A
// rejected id is never put into a request.
TEST(KeggIds, OnlyCompoundIdsGoIntoARequest) {
  for (const char* id : {"C00031", "C99999"}) EXPECT_TRUE(KEGG::is_compound_id(id)) << id;
  for (const char* id : {"", "NaN", "C0003", "C000311", "c00031", "cpd:C00031", " C00031",
                         "C00031 ", "D00009", "C0003a", "C00031+cpd:C00022", "C00031/../x"})
    EXPECT_FALSE(KEGG::is_compound_id(id)) << id;
}

class Kegg : public testing::SampleSitesTest {
 protected:
  // The table get_pathway_kegg should return: a "Pathway" and a "KEGG Compound ID" column, and one
  // row per pathway cell, labelled db_id and repeating the compound id. An empty list gives both
  // columns and no rows.
  static ResultTable table(const std::string& compound, const std::string& db_id,
                           const List& pathways) {
    ResultTable t;
    t.columns = {std::string("Pathway"), std::string("KEGG Compound ID")};
    for (const std::string& p : pathways) t.add_row(db_id, {p, compound});
    return t;
  }
};

// A lookup sends a single GET to /kegg/get/cpd:<id>. C00031's five PATHWAY lines give five rows in
// entry order, padding kept.
TEST_F(Kegg, ALookupGivesOneRowPerPathwayLine) {
  const ResultTable glucose = KEGG::get_pathway_kegg("C00031", "LMDB00001");
  EXPECT_EQ(sites.requests(), List{"/kegg/get/cpd:C00031"});
  EXPECT_EQ(
      glucose,
      table("C00031", "LMDB00001",
            {"       Glycolysis / Gluconeogenesis", "              Galactose metabolism",
             "              Starch and sucrose metabolism", "              Metabolic pathways",
             "              Glucagon signaling pathway"}));
  // A comment that mentions a map beside the pathway lines; a name that holds one, and a tab.
  EXPECT_EQ(
      KEGG::get_pathway_kegg("C00300", "T3D0001"),
      table("C00300", "T3D0001",
            {"       Glycine, serine and threonine metabolism",
             "              Arginine and proline metabolism", "              Metabolic pathways"}));
  EXPECT_EQ(KEGG::get_pathway_kegg("C00109", "HMDB0000005"),
            table("C00109", "HMDB0000005",
                  {"       Glycine, serine and\tthreonine metabolism",
                   "              Propanoate metabolism"}));
}

// Finding no pathway is never an error. An entry without PATHWAY and a 404 both give the
// header-only table after one request; ids that fail is_compound_id give it with no request.
TEST_F(Kegg, NoPathwayIsATableWithoutRows) {
  const struct {
    const char* compound;
    std::size_t requests;
  } cases[] = {
      {"C06269", 1},  // an entry without a PATHWAY field, whose comment holds "map"
      {"C99999", 1},  // KEGG answers 404 with an empty body
      {"NaN", 0},     // a record without a compound id: nothing to ask
      {"", 0},       {"cpd:C00031", 0}, {"C00031+cpd:C00022", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.compound);
    // Cleared so that the count covers this case's lookup only.
    sites.clear_requests();
    EXPECT_EQ(KEGG::get_pathway_kegg(c.compound, "LMDB00005"), table(c.compound, "LMDB00005", {}));
    EXPECT_EQ(sites.requests().size(), c.requests);
  }
}

// Every non-404 error status tested, 4xx included, and a reset connection throw FetchError,
// carrying the cause and the HTTP status, which is 0 for a connection failure. Unlike the
// empty-bodied 404 above, none of them reads as "no pathway".
TEST_F(Kegg, ATransportFailureFailsTheLookupInsteadOfFindingNothing) {
  const struct {
    const char* name;
    sample_sites::Failure failure;
    FetchError::Cause cause;
    long status;
  } cases[] = {
      {"server error", {.status = 500}, FetchError::Cause::HttpStatus, 500},
      {"unavailable", {.status = 503}, FetchError::Cause::HttpStatus, 503},
      {"forbidden after a burst", {.status = 403}, FetchError::Cause::HttpStatus, 403},
      {"too many requests", {.status = 429}, FetchError::Cause::HttpStatus, 429},
      {"bad request", {.status = 400}, FetchError::Cause::HttpStatus, 400},
      {"connection reset", {.reset = true}, FetchError::Cause::Connection, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Failures from the earlier case are cleared, so only this case's injected failure applies.
    sites.clear_failures();
    sites.fail("/kegg/get/cpd:C00031", c.failure);
    try {
      KEGG::get_pathway_kegg("C00031", "LMDB00001");
      ADD_FAILURE() << "no failure";
    } catch (const FetchError& e) {
      EXPECT_EQ(e.cause(), c.cause);
      EXPECT_EQ(e.http_status(), c.status);
    }
  }
  // A success answer that holds no entry is no "none found" either.
  sites.clear_failures();
  sites.fail("/kegg/get/cpd:C00031",
             {.body = std::make_shared<const std::string>("<html>Service moved</html>")});
  EXPECT_THROW(KEGG::get_pathway_kegg("C00031", "LMDB00001"), FetchError);
}

TEST_F(Kegg, AGroupedLookupAsksTenToARequestAndGivesWhatSingleLookupsGive) {
  // Seven compounds KEGG holds, fifteen it does not, one twice, and two that are no ids.
  const List held = {"C00031", "C00022", "C00300", "C01152", "C06269", "C00109", "C12376"};
  // Each held compound is paired with DB ids "A0" to "A6" so that rows can be traced to their
  // input.
  std::vector<KEGG::Compound> compounds;
  for (std::size_t i = 0; i < held.size(); ++i)
    compounds.push_back({held[i], "A" + std::to_string(i)});
  // std::to_string(10000 + i) gives "10001" to "10015", and substr(1) drops the leading 1. With
  // "C9" in front, i = 1 gives C90001 and i = 15 gives C90015.
  for (int i = 1; i <= 15; ++i)
    compounds.push_back({"C9" + std::to_string(10000 + i).substr(1), "U" + std::to_string(i)});
  // A repeat under another DB id and two non-ids add no id to any request, yet each still gets a
  // result of its own.
  compounds.push_back({"C00031", "again"});
  compounds.push_back({"NaN", "none"});
  compounds.push_back({"", "empty"});

  const auto grouped = KEGG::get_pathways_kegg(compounds);
  // Taken before the single lookups below, which add requests of their own.
  const List requests = sites.requests();
  ASSERT_EQ(requests.size(), 3u);  // 22 distinct ids: 10, 10 and 2
  // Ids are joined by "+" in first-seen order, ten to a request. The third request holds the last
  // two unknown ids.
  EXPECT_EQ(requests[0],
            "/kegg/get/cpd:C00031+cpd:C00022+cpd:C00300+cpd:C01152+cpd:C06269+cpd:C00109"
            "+cpd:C12376+cpd:C90001+cpd:C90002+cpd:C90003");
  EXPECT_EQ(requests[2], "/kegg/get/cpd:C90014+cpd:C90015");  // KEGG holds none: 404

  // One result per input, in input order, repeats and non-ids included.
  ASSERT_EQ(grouped.size(), compounds.size());
  for (std::size_t i = 0; i < compounds.size(); ++i) {
    SCOPED_TRACE(compounds[i].compound_id + " " + compounds[i].DB_id);
    // Each grouped result must equal a single lookup of the same pair, so the repeated C00031 must
    // give rows labelled "again", not "A0".
    EXPECT_EQ(grouped[i].get(),
              KEGG::get_pathway_kegg(compounds[i].compound_id, compounds[i].DB_id));
  }
  EXPECT_EQ(grouped[0].get().row_count(), 5u);
}

TEST_F(Kegg, ThreeHundredCompoundsTakeThirtyRequests) {
  std::vector<KEGG::Compound> compounds;
  // "C1" plus 1000 + i gives C11000 to C11299: 300 distinct ids, which at ten to a request make 30
  // requests.
  for (int i = 0; i < 300; ++i) compounds.push_back({"C1" + std::to_string(1000 + i), "X"});
  // Only index 150 becomes a held compound with five pathway rows; its neighbour at 151 stays
  // unknown and gives none.
  compounds[150].compound_id = "C00031";
  const auto grouped = KEGG::get_pathways_kegg(compounds);
  EXPECT_EQ(sites.requests().size(), 30u);
  EXPECT_EQ(grouped[150].get().row_count(), 5u);
  EXPECT_EQ(grouped[151].get().row_count(), 0u);
}

TEST_F(Kegg, AFailedGroupFailsItsCompoundsOnly) {
  std::vector<KEGG::Compound> compounds;
  // Eleven ids C21000 to C21010, with the last replaced by C00022. The first request then holds
  // exactly C21000 to C21009, the path failed below, and the second request holds C00022 alone.
  for (int i = 0; i < 11; ++i) compounds.push_back({"C2" + std::to_string(1000 + i), "X"});
  compounds[10].compound_id = "C00022";
  sites.fail(
      "/kegg/get/cpd:C21000+cpd:C21001+cpd:C21002+cpd:C21003+cpd:C21004+cpd:C21005"
      "+cpd:C21006+cpd:C21007+cpd:C21008+cpd:C21009",
      {.status = 503});
  const auto grouped = KEGG::get_pathways_kegg(compounds);
  for (int i = 0; i < 10; ++i) {
    // A compound of the failed group has no table, and get() throws the group's FetchError.
    // C00022, in the other group, has no failure and its three rows.
    EXPECT_FALSE(grouped[i].table.has_value());
    EXPECT_THROW(grouped[i].get(), FetchError);
  }
  EXPECT_FALSE(grouped[10].failure);
  EXPECT_EQ(grouped[10].get().row_count(), 3u);
}

// Four threads each look up their own compound eight times. A lookup counts as wrong if its row
// count differs or any row's column 1, the compound id, names another compound.
TEST_F(Kegg, LookupsOnSeveralThreadsKeepTheirOwnAnswers) {
  const std::pair<const char*, std::size_t> expected[] = {
      {"C00031", 5}, {"C00022", 3}, {"C06269", 0}, {"C00300", 3}};
  std::vector<std::thread> threads;
  // Each thread increments only wrong[t], its own element.
  std::vector<int> wrong(std::size(expected), 0);
  // The site addresses are taken on the test thread; each worker installs them through ScopedSites
  // before its lookups.
  const Sites here = current_sites();
  for (std::size_t t = 0; t < std::size(expected); ++t)
    threads.emplace_back([&, t] {
      const ScopedSites at_the_sample_sites(here);  // a thread reads the sites given to it
      for (int i = 0; i < 8; ++i) {
        const ResultTable found = KEGG::get_pathway_kegg(expected[t].first, "T");
        bool right = found.row_count() == expected[t].second;
        for (const auto& row : found.rows) right = right && row[1] == Cell(expected[t].first);
        if (!right) ++wrong[t];
      }
    });
  for (auto& thread : threads) thread.join();
  // All zeros means that every lookup on every thread got its own compound's rows.
  EXPECT_EQ(wrong, std::vector<int>(std::size(expected), 0));
}

}  // namespace
}  // namespace metaweave
