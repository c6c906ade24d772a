// General-information records read from the sample sites over loopback HTTP.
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

using sample_sites::Server;

class Geninfo : public testing::SampleSitesTest {
 protected:
  // Drains the generator into a vector so a test can index records. Every record's page is fetched
  // before this returns, so tests that check laziness call next() themselves instead.
  static std::vector<ResultTable> take_all(Generator<ResultTable> records) {
    std::vector<ResultTable> out;
    for (auto& r : records) out.push_back(std::move(r));
    return out;
  }
  // Reads the cell under `column` in row 0, which is indexed unchecked, so the record must have a
  // row. A label that did not become a column gives the "<absent>" marker rather than throwing, so
  // a test can assert that a label was left out.
  static std::string value(const ResultTable& record, const std::string& column) {
    auto at = record.find_column(column);
    return at ? cell_text(record.rows[0][*at]) : "<absent>";
  }
  // Column names as text in table order, for the order, count and duplicate checks below.
  static std::vector<std::string> names(const ResultTable& t) {
    std::vector<std::string> out;
    for (const auto& c : t.columns) out.push_back(column_name_text(c));
    return out;
  }
};

// The HMDB0000122 page gives one record with one row, labelled with the accession. Only labels
// from the client's list become columns: 32 of them, running from "Version" to "PubChem Compound".
TEST_F(Geninfo, ARecordHoldsTheListedLabelsInPageOrder) {
  auto records = take_all(HMDB::Geninfo({"HMDB0000122"}));
  ASSERT_EQ(records.size(), 1u);
  const ResultTable& r = records[0];
  ASSERT_EQ(r.row_count(), 1u);
  EXPECT_EQ(r.row_labels[0], RowLabel{"HMDB0000122"});
  EXPECT_EQ(value(r, "Common Name"), "D-Glucose");
  EXPECT_EQ(value(r, "Chemical Formula"), "C6H12O6");
  EXPECT_EQ(value(r, "Average Molecular Weight"), "180.1559");
  EXPECT_EQ(value(r, "Biospecimen Locations"),
            "Blood Breast Milk Cerebrospinal Fluid (CSF) Feces Saliva Urine");
  EXPECT_EQ(value(r, "Description"), "<absent>");  // not one of the listed labels
  EXPECT_EQ(value(r, "Synonyms"), "<absent>");
  auto n = names(r);
  EXPECT_EQ(n.front(), "Version");
  EXPECT_EQ(n.back(), "PubChem Compound");
  EXPECT_EQ(n.size(), 32u);
}

// Columns follow the order in which labels stand on the page: here "Common Name" comes before
// "HMDB ID".
TEST_F(Geninfo, LabelsOutOfListOrderKeepThePageOrder) {
  auto r = take_all(HMDB::Geninfo({"HMDB0000001"}))[0];
  auto n = names(r);
  auto name_at = std::find(n.begin(), n.end(), "Common Name");
  auto id_at = std::find(n.begin(), n.end(), "HMDB ID");
  EXPECT_LT(name_at, id_at);
  // A page value is kept as its text, the site's "Not Available" included, rather than turned into
  // a missing cell.
  EXPECT_EQ(value(r, "DrugBank ID"), "Not Available");
}

// A 404, a doubled identifier label and a page without a table all give the same not-found record.
// It is labelled with the accession as asked, has all 32 listed columns with "HMDB ID" fifth, and
// holds the text "NaN" in every cell.
TEST_F(Geninfo, UnreadablePagesGiveTheNotFoundRecordLabelledAsAsked) {
  const char* unreadable[] = {"HMDB9999999",   // 404
                              "HMDB0000005",   // the identifier label twice
                              "HMDB0000008"};  // no table on the page
  for (const char* id : unreadable) {
    auto r = take_all(HMDB::Geninfo({id}))[0];
    EXPECT_EQ(r.row_labels, (std::vector<RowLabel>{id}));
    ASSERT_EQ(r.column_count(), 32u) << id;
    EXPECT_EQ(column_name_text(r.columns[4]), "HMDB ID");
    for (const auto& cell : r.rows[0]) EXPECT_EQ(cell, Cell{std::string("NaN")}) << id;
  }
}

// The row label is taken from the page, not the request: asking for HMDB00122 labels the row
// HMDB0000122.
TEST_F(Geninfo, TheRecordCarriesTheIdentifierAsThePageWritesIt) {
  auto r = take_all(HMDB::Geninfo({"HMDB00122"}))[0];  // the site redirects to the new form
  EXPECT_EQ(r.row_labels, (std::vector<RowLabel>{"HMDB0000122"}));
}

// Repeated labels are handled per site. HMDB0000002 keeps both "Status" columns, while T3D0002
// keeps one, holding "Expected".
TEST_F(Geninfo, RepeatedLabelsAreKeptForHmdbAndTheFirstIsKeptForT3db) {
  auto hmdb = take_all(HMDB::Geninfo({"HMDB0000002"}))[0];
  auto n = names(hmdb);
  EXPECT_EQ(std::count(n.begin(), n.end(), "Status"), 2);

  auto t3db = take_all(T3DP::Geninfo({"T3D0002"}))[0];
  n = names(t3db);
  EXPECT_EQ(std::count(n.begin(), n.end(), "Status"), 1);
  EXPECT_EQ(value(t3db, "Status"), "Expected");
  EXPECT_EQ(t3db.row_labels, (std::vector<RowLabel>{"T3D0002"}));
  EXPECT_EQ(value(t3db, "KEGG Compound ID"), "<absent>");  // T3DB calls it "KEGG ID"
}

// Each client fetches exactly one path under its own prefix. The requested id comes back both as
// the value of that site's identifier label and as the row label.
TEST_F(Geninfo, EachSiteHasItsEntryPathAndIdentifierLabel) {
  struct Case {
    // Each client's static Geninfo must have this signature to fit in the table.
    Generator<ResultTable> (*geninfo)(std::vector<std::string>);
    const char* id;
    const char* path;
    const char* id_label;
  };
  const Case cases[] = {
      {HMDB::Geninfo, "HMDB0000064", "/hmdb/metabolites/HMDB0000064", "HMDB ID"},
      {LMDB::Geninfo, "LMDB00001", "/lmdb/metabolites/LMDB00001", "Lmdb"},
      {YMDB::Geninfo, "YMDB00001", "/ymdb/compounds/YMDB00001", "YMDB ID"},
      {T3DP::Geninfo, "T3D0001", "/t3db/toxins/T3D0001", "Accession Number"},
  };
  for (const auto& c : cases) {
    // Cleared per case so that requests() holds only this client's fetch.
    sites.clear_requests();
    auto r = take_all(c.geninfo({c.id}))[0];
    EXPECT_EQ(sites.requests(), (std::vector<std::string>{c.path}));
    EXPECT_EQ(value(r, c.id_label), c.id);
    EXPECT_EQ(r.row_labels, (std::vector<RowLabel>{c.id}));
  }
}

// A failed YMDB or T3DB page is requested twice, a failed HMDB page once. The log is in call
// order, so the expected list also fixes the order of the three calls.
TEST_F(Geninfo, YmdbAndT3dbReadAFailedPageASecondTime) {
  take_all(YMDB::Geninfo({"YMDB99999"}));
  take_all(T3DP::Geninfo({"T3D9999"}));
  take_all(HMDB::Geninfo({"HMDB9999999"}));
  EXPECT_EQ(sites.requests(),
            (std::vector<std::string>{"/ymdb/compounds/YMDB99999", "/ymdb/compounds/YMDB99999",
                                      "/t3db/toxins/T3D9999", "/t3db/toxins/T3D9999",
                                      "/hmdb/metabolites/HMDB9999999"}));
}

// Creating the generator sends nothing; one next() with two accessions queued sends exactly one
// request.
TEST_F(Geninfo, RecordsAreReadOnlyAsTheCallerTakesThem) {
  auto records = HMDB::Geninfo({"HMDB0000122", "HMDB0000064"});
  EXPECT_TRUE(sites.requests().empty());
  records.next();
  EXPECT_EQ(sites.requests().size(), 1u);
}

// Accessions are checked only when reached. The first two give records, the empty one throws
// ArgumentError without a request, and HMDB0000001 is never fetched.
TEST_F(Geninfo, AnEmptyAccessionFailsAfterTheRecordsBeforeIt) {
  auto records = HMDB::Geninfo({"HMDB0000122", "HMDB0000064", "", "HMDB0000001"});
  EXPECT_TRUE(records.next());
  EXPECT_TRUE(records.next());
  EXPECT_THROW(records.next(), ArgumentError);
  EXPECT_EQ(sites.requests().size(), 2u);
}

TEST_F(Geninfo, AnAccessionIsNeverAbleToLeaveItsPath) {
  // The accession is percent-encoded as one path segment, so "/" becomes %2F and the request stays
  // under /hmdb/metabolites/.
  take_all(HMDB::Geninfo({"../../ymdb/compounds/YMDB00001"}));
  EXPECT_EQ(sites.requests(),
            (std::vector<std::string>{"/hmdb/metabolites/..%2F..%2Fymdb%2Fcompounds%2FYMDB00001"}));
}

TEST_F(Geninfo, ASiteThatCannotBeReachedGivesNotFoundRecords) {
  Sites down = sites.sites();
  {
    // The server lives only inside this block, so after it is destroyed `down.hmdb` points at an
    // address where nothing answers.
    sample_sites::Server gone;
    down.hmdb = gone.base() + "/hmdb";
  }
  // Only the hmdb address changes; the other sites keep their sample addresses.
  use_sites(down);
  auto r = take_all(HMDB::Geninfo({"HMDB0000122"}))[0];
  // An unreachable site gives the not-found record with "NaN" cells instead of throwing.
  EXPECT_EQ(r.rows[0][0], Cell{std::string("NaN")});
}

TEST_F(Geninfo, GetInfoIdsGroupsByDatabaseInListOrder) {
  // Requests are grouped by database: HMDB first, then YMDB, then T3DB here, whatever the list
  // order, and list order is kept within a group. "XYZ123" matches no database, so it is never
  // requested and gets no row.
  auto table =
      All_in_DB::get_info_ids({"T3D0001", "HMDB0000122", "YMDB00001", "HMDB0000064", "XYZ123"});
  EXPECT_EQ(sites.requests(), (std::vector<std::string>{
                                  "/hmdb/metabolites/HMDB0000122", "/hmdb/metabolites/HMDB0000064",
                                  "/ymdb/compounds/YMDB00001", "/t3db/toxins/T3D0001"}));
  EXPECT_EQ(table.row_labels,
            (std::vector<RowLabel>{"HMDB0000122", "HMDB0000064", "YMDB00001", "T3D0001"}));
  // Columns of the first record first, then what later records bring.
  EXPECT_EQ(column_name_text(table.columns[4]), "HMDB ID");
  // An HMDB row has no "YMDB ID", so its cell there is missing rather than the "NaN" text, while
  // the YMDB row, row 2, holds its own id.
  auto ymdb_id = table.find_column("YMDB ID");
  ASSERT_TRUE(ymdb_id);
  EXPECT_TRUE(is_missing(table.rows[0][*ymdb_id]));
  EXPECT_EQ(cell_text(table.rows[2][*ymdb_id]), "YMDB00001");

  // An empty list and a list with no matching accession both give an empty table.
  EXPECT_TRUE(All_in_DB::get_info_ids({}).empty());
  EXPECT_TRUE(All_in_DB::get_info_ids({"nothing"}).empty());
}

TEST(StatDb, CountsEachAccessionOnceUnderItsFirstMatch) {
  // Every one of the four keys is present, with 0 where nothing matched; "other" matches no prefix
  // and adds to no count.
  auto counts = All_in_DB::stat_db({"HMDB0000001", "HMDB0000002", "T3D0001", "other"});
  EXPECT_EQ(counts,
            (std::map<std::string, int>{{"HMDB", 2}, {"LMDB", 0}, {"YMDB", 0}, {"T3DB", 1}}));
}

}  // namespace
}  // namespace metaweave
