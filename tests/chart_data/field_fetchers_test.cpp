// The field fetchers read from the sample sites over loopback HTTP.
#include <gtest/gtest.h>

#include "app/runs/run_pages.h"
#include "charts/get_data_plot.h"
#include "clients/core/error.h"
#include "clients/core/html_tables.h"
#include "tests/support/recording_host.h"
#include "tests/support/sample_sites_test.h"

namespace metaweave {
namespace {

namespace gdp = get_data_plot;
using Fetcher = Generator<ResultTable> (*)(std::vector<std::string>, std::string);
using Texts = std::vector<std::string>;

class FieldFetchers : public testing::SampleSitesTest {
 protected:
  // Pulling every table out of the generator is what makes the fetcher read its pages, since
  // tables are read only as they are taken (see TablesAreReadOnlyAsTheCallerTakesThem).
  static std::vector<ResultTable> take_all(Generator<ResultTable> tables) {
    std::vector<ResultTable> out;
    for (auto& t : tables) out.push_back(std::move(t));
    return out;
  }
  // Appends the rows of every yielded table, in order, into one table, along with their row
  // labels; StackedTables... relies on that order to find each accession's rows.
  static ResultTable stacked(Generator<ResultTable> tables) {
    ResultTable out;
    for (auto& t : tables) append_rows_into(out, std::move(t));
    return out;
  }
  // Gives the text of cell `at` of each row, top to bottom, so every row must have more than `at`
  // cells.
  static Texts column(const ResultTable& t, std::size_t at) {
    Texts out;
    for (const auto& row : t.rows) out.push_back(cell_text(row[at]));
    return out;
  }
  // The two column names that every field table is expected to carry: the label cell first, then
  // the value cell.
  static const ColumnName kFieldColumns[2];
};

const ColumnName FieldFetchers::kFieldColumns[2] = {"col1", "col2"};

TEST_F(FieldFetchers, AFieldTableIsTheLabelledRowOfTheEntryTable) {
  struct Case {
    Fetcher fetch;
    const char* accession;
    const char* label;
    const char* path;
    const char* value;
  };
  // A missing field on a page that has the label row, such as "Not Available" under KEGG ID, is
  // kept as the site's own text, unlike the "NaN" of a not-found record.
  const Case cases[] = {
      {gdp::Geninfo_HMDB, "HMDB0000122", "Disposition", "/hmdb/metabolites/HMDB0000122",
       "Route of exposure: Enteral Parenteral Source: Endogenous Food: Plant Animal Microbe "
       "Biological location: Subcellular: Cytoplasm Extracellular Lysosome Golgi apparatus Organ "
       "and components: Brain Intestine Kidney Liver Pancreas Cell and elements: Beta cell Nerve "
       "cell Biofluid and excreta: Blood Breast milk Cerebrospinal fluid Feces Saliva Sweat Urine"},
      {gdp::Geninfo_HMDB, "HMDB0000122", "Biospecimen Locations", "/hmdb/metabolites/HMDB0000122",
       "Blood Breast Milk Cerebrospinal Fluid (CSF) Feces Saliva Urine"},
      {gdp::Geninfo_HMDB, "HMDB0000064", "Cellular Locations", "/hmdb/metabolites/HMDB0000064",
       "Cytoplasm Mitochondria"},
      {gdp::Geninfo_HMDB, "HMDB0000001", "Tissue Locations", "/hmdb/metabolites/HMDB0000001",
       "Muscle Skeletal Muscle"},
      {gdp::Geninfo_LMDB, "LMDB00001", "Biofluid Locations and Tissue Locations",
       "/lmdb/metabolites/LMDB00001",
       "Colostrum Feces Milk Plasma Ruminal Fluid Serum Urine Skeletal Muscle Meat"},
      {gdp::Geninfo_LMDB, "LMDB00001", "Kegg Compound ID", "/lmdb/metabolites/LMDB00001", "C01152"},
      {gdp::Geninfo_LMDB, "LMDB00005", "Kegg Compound ID", "/lmdb/metabolites/LMDB00005",
       "Not Available"},
      {gdp::Geninfo_YMDB, "YMDB00001", "Cellular Locations", "/ymdb/compounds/YMDB00001",
       "Cytoplasm Extracellular Golgi apparatus Mitochondria Vacuole"},
      {gdp::Geninfo_T3DB, "T3D0001", "Cellular Locations", "/t3db/toxins/T3D0001", "Extracellular"},
      {gdp::Geninfo_T3DB, "T3D0120", "Tissue Locations", "/t3db/toxins/T3D0120",
       "Brain Fetus Intestine Kidney Liver Placenta"},
      {gdp::Geninfo_T3DB, "T3D0001", "KEGG ID", "/t3db/toxins/T3D0001", "C06269"},
      {gdp::Geninfo_T3DB, "T3D0002", "KEGG ID", "/t3db/toxins/T3D0002", "Not Available"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.accession) + " " + c.label);
    // Clearing first leaves in the request list only this case's read, so the one-path check below
    // holds case by case.
    sites.clear_requests();
    auto tables = take_all(c.fetch({c.accession}, c.label));
    EXPECT_EQ(sites.requests(), Texts{c.path});  // one read, of the entry page
    ASSERT_EQ(tables.size(), 1u);
    const ResultTable& t = tables[0];
    EXPECT_EQ(t.columns,
              (std::vector<ColumnName>(std::begin(kFieldColumns), std::end(kFieldColumns))));
    // A found field is labelled by its accession alone, and its row holds the label and then the
    // value text.
    EXPECT_EQ(t.row_labels, std::vector<RowLabel>{c.accession});
    ASSERT_EQ(t.row_count(), 1u);
    EXPECT_EQ(t.rows[0][0], Cell{std::string(c.label)});
    EXPECT_EQ(t.rows[0][1], Cell{std::string(c.value)});
  }
}

TEST_F(FieldFetchers, ARepeatedLabelKeepsEveryRowAndLaterOnesTheirRowNumber) {
  struct Case {
    Fetcher fetch;
    const char* accession;
    std::string url;
    Texts values;
  };
  // The URL is given whole, base included, because `read_page_tables` reads it directly rather
  // than through a fetcher.
  const Case cases[] = {
      {gdp::Geninfo_HMDB,
       "HMDB0000002",
       sites.base() + "/hmdb/metabolites/HMDB0000002",
       {"Detected and Quantified", "Expected"}},
      {gdp::Geninfo_T3DB,
       "T3D0002",
       sites.base() + "/t3db/toxins/T3D0002",
       {"Expected", "Detected"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.accession);
    // Where the second "Status" row stands in the page's own first table.
    const ResultTable page = read_page_tables(c.url).at(0);
    // Collects the indices of the rows whose first cell reads "Status" in the page's first table;
    // these are the rows the fetcher should keep.
    std::vector<long long> status_rows;
    for (std::size_t r = 0; r < page.row_count(); ++r)
      if (cell_text(page.rows[r][0]) == "Status") status_rows.push_back(static_cast<long long>(r));
    // Exactly two, so `status_rows[1]` exists and each case really has a repeated label.
    ASSERT_EQ(status_rows.size(), 2u);

    auto tables = take_all(c.fetch({c.accession}, "Status"));
    ASSERT_EQ(tables.size(), 1u);
    // The first match is labelled by the accession and the second by its row index in the page
    // table: if the second "Status" stands at row 7, the labels are {accession, 7LL}.
    EXPECT_EQ(tables[0].row_labels, (std::vector<RowLabel>{c.accession, status_rows[1]}));
    EXPECT_EQ(column(tables[0], 0), (Texts{"Status", "Status"}));
    EXPECT_EQ(column(tables[0], 1), c.values);
  }
}

TEST_F(FieldFetchers, StackedTablesKeepTheirLabelsAndAnAccessionAskedTwiceIsReadTwice) {
  // HMDB0000002 has two "Status" rows and HMDB0000122 one, so the stacked table has 2 + 1 + 2 = 5
  // rows.
  auto t = stacked(gdp::Geninfo_HMDB({"HMDB0000002", "HMDB0000122", "HMDB0000002"}, "Status"));
  ASSERT_EQ(t.row_count(), 5u);
  EXPECT_EQ(t.row_labels[0], RowLabel{"HMDB0000002"});
  EXPECT_TRUE(std::holds_alternative<long long>(t.row_labels[1]));
  EXPECT_EQ(t.row_labels[2], RowLabel{"HMDB0000122"});
  EXPECT_EQ(t.row_labels[3], RowLabel{"HMDB0000002"});
  // The same page gives the same row number each time it is read.
  EXPECT_EQ(t.row_labels[4], t.row_labels[1]);
  // Three reads for three entries: the accession asked twice is fetched again, not taken from an
  // earlier read.
  EXPECT_EQ(sites.requests().size(), 3u);
}

// A page that cannot be cut yields a table whose value is "NaN", the page is named in the run's
// unreadable list with the kind of trouble, and the next accession is still read. The label must
// match the whole cell exactly: a different case or a trailing blank counts as a layout trouble.
TEST_F(FieldFetchers, HmdbGivesTheNotFoundRecordForAPageItCannotCutNamesItAndGoesOn) {
  struct Case {
    const char* accession;
    const char* label;
    PageTrouble trouble;  // how the page is named
  };
  const Case cases[] = {
      {"HMDB9999999", "Disposition", PageTrouble::Unreadable},        // the site answers 404
      {"HMDB0000008", "Disposition", PageTrouble::Unreadable},        // a page without tables
      {"HMDB0000005", "Disposition", PageTrouble::Layout},            // a page without that field
      {"HMDB0000005", "Biospecimen Locations", PageTrouble::Layout},  // likewise
      {"HMDB0000122", "disposition", PageTrouble::Layout},            // another case, another label
      {"HMDB0000122", "Disposition ", PageTrouble::Layout},  // the whole cell, not a prefix
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.accession) + " '" + c.label + "'");
    sites.clear_requests();
    // A RunPages built from a recording host and default settings collects the unreadable pages
    // that are checked below.
    testing::RecordingHost host;
    RunPages pages(host, RunSettings{});
    std::vector<ResultTable> tables;
    {
      // While `scope` lives, the fetcher's pages are read through `pages`, which is how
      // `pages.unreadable()` comes to name the failing accession; the block ends the scope before
      // the checks.
      ScopedPageSource scope(pages);
      tables = take_all(gdp::Geninfo_HMDB({c.accession, "HMDB0000064"}, c.label));
    }
    ASSERT_EQ(tables.size(), 2u);  // the next accession is read too
    EXPECT_EQ(tables[0].row_labels, std::vector<RowLabel>{c.accession});
    EXPECT_EQ(column(tables[0], 1), Texts{"NaN"});
    EXPECT_EQ(tables[1].row_labels, std::vector<RowLabel>{"HMDB0000064"});
    // HMDB0000064 lacks a label of another case, or with a blank, as every page does.
    ASSERT_FALSE(pages.unreadable().empty());
    EXPECT_EQ(pages.unreadable()[0].accession, c.accession);
    EXPECT_EQ(pages.unreadable()[0].trouble, c.trouble);
    // Two reads: the failing page is read once, with no retry, and the next accession is read as
    // usual.
    EXPECT_EQ(sites.requests().size(), 2u);
  }
}

TEST_F(FieldFetchers, AnHmdbPageThatCannotBeReadCostsNoOtherAccessionItsTable) {
  // The unreadable page stands in the middle, so the tables on both sides show that the failure
  // neither stops the run nor shifts the others.
  auto tables =
      take_all(gdp::Geninfo_HMDB({"HMDB0000064", "HMDB9999999", "HMDB0000122"}, "Disposition"));
  ASSERT_EQ(tables.size(), 3u);
  EXPECT_EQ(tables[0].row_labels, std::vector<RowLabel>{"HMDB0000064"});
  EXPECT_EQ(column(tables[1], 1), Texts{"NaN"});
  EXPECT_EQ(tables[2].row_labels, std::vector<RowLabel>{"HMDB0000122"});
  EXPECT_NE(column(tables[2], 1), Texts{"NaN"});
  EXPECT_EQ(sites.requests(),
            (Texts{"/hmdb/metabolites/HMDB0000064", "/hmdb/metabolites/HMDB9999999",
                   "/hmdb/metabolites/HMDB0000122"}));
}

TEST_F(FieldFetchers, LmdbYmdbAndT3dbGiveTheNotFoundRecordAndGoOn) {
  struct Case {
    Fetcher fetch;
    Texts accessions;
    const char* label;
    Texts values;
  };
  // `values` is aligned with `accessions` by index. "Kegg compound ID" and "KEGG Compound ID"
  // differ from the pages' own labels, so they find nothing, and T3D0002 has no Tissue Locations
  // row.
  const Case cases[] = {
      {gdp::Geninfo_LMDB,
       {"LMDB99999", "LMDB00005", "LMDB00001"},
       "Biofluid Locations and Tissue Locations",
       {"NaN", "NaN",
        "Colostrum Feces Milk Plasma Ruminal Fluid Serum Urine Skeletal Muscle Meat"}},
      {gdp::Geninfo_LMDB, {"LMDB00001"}, "Kegg compound ID", {"NaN"}},
      {gdp::Geninfo_YMDB,
       {"YMDB00002", "YMDB99999", "YMDB00001"},
       "Cellular Locations",
       {"NaN", "NaN", "Cytoplasm Extracellular Golgi apparatus Mitochondria Vacuole"}},
      {gdp::Geninfo_T3DB,
       {"T3D0002", "T3D0001", "T3D9999"},
       "Tissue Locations",
       {"NaN", "Liver Kidney Skin", "NaN"}},
      {gdp::Geninfo_T3DB, {"T3D0001"}, "KEGG Compound ID", {"NaN"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.accessions[0] + " " + c.label);
    sites.clear_requests();
    auto tables = take_all(c.fetch(c.accessions, c.label));
    // One read per accession, whether the page answers or not.
    EXPECT_EQ(sites.requests().size(), c.accessions.size());  // one read each, never a second
    ASSERT_EQ(tables.size(), c.accessions.size());
    for (std::size_t i = 0; i < tables.size(); ++i) {
      EXPECT_EQ(tables[i].row_labels, std::vector<RowLabel>{c.accessions[i]});
      ASSERT_EQ(tables[i].column_count(), 2u);
      EXPECT_EQ(column(tables[i], 1), Texts{c.values[i]});
      // A not-found record has "NaN" in the label cell too, whereas a found field has its label
      // there.
      if (c.values[i] == "NaN") {
        EXPECT_EQ(tables[i].rows[0][0], Cell{std::string("NaN")});
      }
    }
  }
}

TEST_F(FieldFetchers, TheRunsPageSourceReadsThePagesAndNamesTheOnesThatCouldNotBeRead) {
  testing::RecordingHost host;
  RunPages pages(host, RunSettings{});
  {
    ScopedPageSource scope(pages);
    // Both fetches run under the same scope, so `pages` collects across them: 3 reads plus 1 makes
    // 4.
    take_all(gdp::Geninfo_T3DB({"T3D0001", "T3D9999", "T3D0002"}, "Cellular Locations"));
    take_all(gdp::Geninfo_HMDB({"HMDB9999999"}, "Cellular Locations"));
  }
  EXPECT_EQ(pages.requests().size(), 4u);
  std::vector<std::string> named;
  for (const UnreadablePage& page : pages.unreadable()) named.push_back(page.accession);
  // T3D0002, read whole, simply lists no cellular location: that is its answer, not a gap.
  EXPECT_EQ(named, (Texts{"T3D9999", "HMDB9999999"}));
  EXPECT_EQ(pages.unreadable()[0].http_status, 404);
}

TEST_F(FieldFetchers, AnEmptyAccessionFailsThereAndAnEmptyListReadsNothing) {
  for (Fetcher fetch :
       {gdp::Geninfo_HMDB, gdp::Geninfo_LMDB, gdp::Geninfo_YMDB, gdp::Geninfo_T3DB}) {
    sites.clear_requests();
    // An empty list yields no table at all, so `next()` is false at once and nothing is read.
    EXPECT_FALSE(fetch({}, "Cellular Locations").next());
    EXPECT_TRUE(sites.requests().empty());

    auto tables = fetch({"HMDB0000122", "", "HMDB0000064"}, "Cellular Locations");
    // HMDB0000122 is tried on every site, so the first result is either a field table or a
    // not-found record.
    EXPECT_TRUE(tables.next());  // a table or a not-found record, by site
    // The empty accession throws when its turn comes, and after the throw the generator is
    // finished, so HMDB0000064 is never read: one request in all.
    EXPECT_THROW(tables.next(), ArgumentError);
    EXPECT_FALSE(tables.next());
    EXPECT_EQ(sites.requests().size(), 1u);
  }
}

TEST_F(FieldFetchers, TablesAreReadOnlyAsTheCallerTakesThem) {
  // Making the generator reads nothing; each `next()` reads only the page of the table it yields.
  auto tables = gdp::Geninfo_LMDB({"LMDB00001", "LMDB00005"}, "Kegg Compound ID");
  EXPECT_TRUE(sites.requests().empty());
  tables.next();
  EXPECT_EQ(sites.requests(), Texts{"/lmdb/metabolites/LMDB00001"});
}

TEST_F(FieldFetchers, AnAccessionNeverLeavesItsPath) {
  take_all(gdp::Geninfo_YMDB({"../../hmdb/metabolites/HMDB0000122"}, "Cellular Locations"));
  // The accession is percent-encoded into one path segment, "/" becoming %2F, so the request stays
  // under /ymdb/compounds/.
  EXPECT_EQ(sites.requests(), Texts{"/ymdb/compounds/..%2F..%2Fhmdb%2Fmetabolites%2FHMDB0000122"});
}

// `field_values` takes the text of column 1 of every row: an empty cell gives "", "NaN" stays as
// it is, and an empty table gives an empty list. The row label may be an accession or a row
// number.
TEST(FieldValues, TheValueColumnWithMissingCellsAsEmptyTexts) {
  ResultTable stacked;
  stacked.columns = {"col1", "col2"};
  stacked.add_row("HMDB0000122", {std::string("Tissue Locations"), std::string("Liver")});
  stacked.add_row(7LL, {std::string("Tissue Locations"), Cell{}});
  stacked.add_row("LMDB99999", {std::string("NaN"), std::string("NaN")});
  EXPECT_EQ(gdp::field_values(stacked), (Texts{"Liver", "", "NaN"}));
  EXPECT_TRUE(gdp::field_values(ResultTable{}).empty());
}

}  // namespace
}  // namespace metaweave
