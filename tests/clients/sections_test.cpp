// Entry-page sections read from the sample sites over loopback HTTP.
#include <gtest/gtest.h>

#include "clients/All_in_DB.h"
#include "clients/HMDB.h"
#include "clients/LMDB.h"
#include "clients/T3DP.h"
#include "clients/YMDB.h"
#include "clients/core/error.h"
#include "tests/support/sample_sites_test.h"

namespace metaweave {
namespace {

using Names = std::vector<std::string>;

// Fixture over the sample sites whose helpers flatten what a section member yields, so each test
// compares plain header names, row counts and cell text.
class Sections : public testing::SampleSitesTest {
 protected:
  // Drains the generator and appends each yielded table's rows into one table, so a member called
  // with several accessions can be checked as a single table; an error raised by a later table
  // surfaces here.
  static ResultTable stacked(Generator<ResultTable> tables) {
    ResultTable out;
    for (auto& t : tables) append_rows_into(out, std::move(t));
    return out;
  }
  static Names names(const ResultTable& t) {
    Names out;
    for (const auto& c : t.columns) out.push_back(column_name_text(c));
    return out;
  }
  // One string per row. If the named column is absent, every entry is "<absent>", so a missing
  // column shows up as a mismatch rather than a bad index.
  static std::vector<std::string> column(const ResultTable& t, const std::string& name) {
    std::vector<std::string> out;
    auto at = t.find_column(name);
    for (const auto& row : t.rows) out.push_back(at ? cell_text(row[*at]) : "<absent>");
    return out;
  }
};

// For a known accession, each member yields the table at its place on the entry page, with every
// row labelled by that accession.
TEST_F(Sections, TheTableAtTheMembersPositionWithEveryRowLabelled) {
  struct Case {
    // Every section member has this shape, a list of accessions in and a generator of tables out,
    // so one loop covers all the sites.
    Generator<ResultTable> (*member)(std::vector<std::string>);
    const char* id;
    Names columns;
    std::size_t rows;
  };
  const Case cases[] = {
      {HMDB::SynonymsData, "HMDB0000122", {"Value", "Source"}, 5},
      {HMDB::ExpProp, "HMDB0000122", {"Property", "Value", "Reference"}, 3},
      {HMDB::PredProp, "HMDB0000122", {"Property", "Value", "Source"}, 6},
      {HMDB::Spectra, "HMDB0000122", {"Spectrum Type", "Description", "Splash Key"}, 3},
      {HMDB::NConcsData,
       "HMDB0000122",
       {"Biospecimen", "Status", "Value", "Age", "Sex", "Condition"},
       3},
      {HMDB::AConcsData,
       "HMDB0000122",
       {"Biospecimen", "Status", "Value", "Age", "Sex", "Condition"},
       2},
      {LMDB::ConcsData,
       "LMDB00001",
       {"Biofluid", "Status", "Value", "Condition", "Species", "Pubmed"},
       2},
      {YMDB::ExpProp, "YMDB00001", {"Property", "Value", "Reference"}, 3},
      {YMDB::PredProp, "YMDB00001", {"Property", "Value", "Source"}, 6},
      {T3DP::PredProp, "T3D0001", {"Property", "Value", "Source"}, 1},
  };
  for (const auto& c : cases) {
    auto t = stacked(c.member({c.id}));
    EXPECT_EQ(names(t), c.columns) << c.id;
    EXPECT_EQ(t.row_count(), c.rows) << c.id;
    // For example, the 5 synonym rows of HMDB0000122 must carry five labels, each "HMDB0000122".
    EXPECT_EQ(t.row_labels, std::vector<RowLabel>(t.row_count(), RowLabel{c.id})) << c.id;
  }
}

// Cells keep the page's text, with units, ranges and signs unchanged.
TEST_F(Sections, ValuesAreThePages) {
  auto t = stacked(HMDB::NConcsData({"HMDB0000122"}));
  EXPECT_EQ(column(t, "Value"),
            (std::vector<std::string>{"5000.0 +/- 1000.0 uM", "3300 (2800-4400) uM", "6.93 g/L"}));
  EXPECT_EQ(column(t, "Age")[0], "Adult (>18 years old)");
  auto a = stacked(HMDB::AConcsData({"HMDB0000122"}));
  EXPECT_EQ(column(a, "Value")[1], "1.96");
  auto p = stacked(LMDB::ConcsData({"LMDB00001"}));
  EXPECT_EQ(column(p, "Pubmed"), (std::vector<std::string>{"27184542", "28653811"}));
}

// A missing page (404), a page without tables, or one whose table count differs from the expected
// layout yields one row of "NA" cells under the usual headers, not a failure.
TEST_F(Sections, MissingSectionsGivePlaceholderRows) {
  struct Case {
    Generator<ResultTable> (*member)(std::vector<std::string>);
    const char* id;
    Names columns;
  };
  const Case cases[] = {
      {HMDB::ExpProp, "HMDB9999999", {"Property", "Value", "Reference"}},              // 404
      {HMDB::PredProp, "HMDB0000008", {"Property", "Value", "Source"}},                // no tables
      {HMDB::Spectra, "HMDB0000002", {"Spectrum Type", "Description", "Splash Key"}},  // 4 tables
      {HMDB::NConcsData,
       "HMDB0000002",
       {"Biospecimen", "Status", "Value", "Age", "Sex", "Condition"}},
      {LMDB::ConcsData,
       "LMDB00005",
       {"Biofluid", "Status", "Value", "Condition", "Species", "Pubmed"}},
      {LMDB::SynonymsData, "LMDB99999", {"Value", "Source"}},
      {YMDB::PredProp, "YMDB99999", {"Property", "Value", "Source"}},
  };
  for (const auto& c : cases) {
    auto t = stacked(c.member({c.id}));
    EXPECT_EQ(names(t), c.columns) << c.id;
    // ASSERT ends this case here, because row 0 is read next.
    ASSERT_EQ(t.row_count(), 1u) << c.id;
    EXPECT_EQ(t.row_labels[0], RowLabel{c.id});
    for (const auto& cell : t.rows[0]) EXPECT_EQ(cell, Cell{std::string("NA")}) << c.id;
  }
}

// Rows follow the input order: 3 rows of HMDB0000122 at indexes 0 to 2, the placeholder for
// HMDB9999999 at index 3, then the 2 rows of HMDB0000064 from index 4.
TEST_F(Sections, StackedSectionsKeepEachAccessionsRows) {
  auto t = stacked(HMDB::ExpProp({"HMDB0000122", "HMDB9999999", "HMDB0000064"}));
  EXPECT_EQ(t.row_count(), 3u + 1u + 2u);
  EXPECT_EQ(t.row_labels[3], RowLabel{"HMDB9999999"});
  EXPECT_EQ(column(t, "Property")[3], "NA");
  EXPECT_EQ(t.row_labels[4], RowLabel{"HMDB0000064"});
}

// Each accession gets a column of its own. Rows are labelled by their position within that
// accession (0,1,2, then 0,1, then 0), and the other accessions' columns hold missing values on
// those rows.
TEST_F(Sections, PathwaysGiveOneColumnPerAccession) {
  auto t = stacked(HMDB::Pathways({"HMDB0000122", "HMDB0000064", "HMDB9999999"}));
  EXPECT_EQ(names(t), (Names{"HMDB0000122", "HMDB0000064", "HMDB9999999"}));
  EXPECT_EQ(t.row_labels, (std::vector<RowLabel>{0LL, 1LL, 2LL, 0LL, 1LL, 0LL}));
  EXPECT_EQ(column(t, "HMDB0000122"),
            (std::vector<std::string>{"Glycolysis", "Gluconeogenesis", "Lactose Degradation", "",
                                      "", ""}));
  EXPECT_TRUE(is_missing(t.rows[0][1]));
  // The unknown accession still gets one row, and its cell reads "NaN".
  EXPECT_EQ(column(t, "HMDB9999999")[5], "NaN");
}

// Each accession gives one row holding the entry's remaining fields as columns. The section
// columns are dropped, and each kept field appears once.
TEST_F(Sections, AccDataIsTheWholeListLessTheSections) {
  auto t = stacked(LMDB::AccData({"LMDB00001", "LMDB99999"}));
  ASSERT_EQ(t.row_count(), 2u);
  EXPECT_EQ(t.row_labels, (std::vector<RowLabel>{"LMDB00001", "LMDB99999"}));
  auto n = names(t);
  for (const char* gone : {"Synonyms", "Experimental Properties", "Predicted Properties", "Spectra",
                           "Concentrations", "Normal Concentrations"})
    EXPECT_EQ(std::count(n.begin(), n.end(), gone), 0) << gone;
  for (const char* kept : {"Lmdb", "Description", "Secondary Accession Numbers", "State"})
    EXPECT_EQ(std::count(n.begin(), n.end(), kept), 1) << kept;
  // The record of an unknown accession has no cells of its own.
  for (const auto& cell : t.rows[1]) EXPECT_TRUE(is_missing(cell));
}

// The database name chooses the site and its entry path. The two requests show that neither the
// unknown name nor the empty list reached a site.
TEST_F(Sections, PredPropAllReadsThePageOfTheNamedDatabase) {
  auto y = stacked(All_in_DB::PredProp_all({"YMDB00001"}, "YMDB"));
  auto t = stacked(All_in_DB::PredProp_all({"T3D0001"}, "T3D"));
  EXPECT_EQ(sites.requests(),
            (std::vector<std::string>{"/ymdb/compounds/YMDB00001", "/t3db/toxins/T3D0001"}));
  EXPECT_EQ(column(y, "Property")[0], "Water Solubility");
  EXPECT_EQ(column(t, "Value")[0], "0.0081 g/L");

  auto bad = All_in_DB::PredProp_all({"HMDB0000122"}, "CHEBI");
  // The unknown database name fails only when the generator is advanced, not when the member is
  // called.
  EXPECT_THROW(bad.next(), ArgumentError);
  EXPECT_FALSE(All_in_DB::PredProp_all({}, "CHEBI").next());
  EXPECT_EQ(sites.requests().size(), 2u);
}

// Tables come out lazily: the first accession's table is yielded before the empty accession is
// checked, so a caller keeps what it already received.
TEST_F(Sections, AnEmptyAccessionFailsAndEarlierTablesStay) {
  auto tables = HMDB::SynonymsData({"HMDB0000122", ""});
  EXPECT_TRUE(tables.next());
  EXPECT_THROW(tables.next(), ArgumentError);
}

}  // namespace
}  // namespace metaweave
