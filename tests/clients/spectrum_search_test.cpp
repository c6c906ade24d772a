// The MS and MS/MS searches of the four sites, and the column split of MS/MS results, read from
// the sample sites over loopback HTTP.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "clients/HMDB.h"
#include "clients/LMDB.h"
#include "clients/T3DP.h"
#include "clients/YMDB.h"
#include "clients/core/error.h"
#include "clients/other_functions.h"
#include "tests/support/sample_sites_test.h"

namespace metaweave {
namespace {

using List = std::vector<std::string>;

constexpr const char* kMsBase = "/spectra/ms/search?utf8=%E2%9C%93&commit=Search&database=";
constexpr const char* kMsMsBase =
    "/spectra/ms_ms/search?utf8=%E2%9C%93&commit=Search&searcher=metabolites";

MsQuery glucose_query(List adducts) {
  return {{181.0707, 147.0764}, "positive", std::move(adducts), 0.05, "Da"};
}

MsMsQuery glutamine_query(List peaks, bool predicted = false) {
  return {146, 0.1, "Da", "positive", "low", std::move(peaks), 0.5, "ppm", predicted};
}

List column_texts(const ResultTable& t) {
  List out;
  for (const ColumnName& c : t.columns) out.push_back(column_name_text(c));
  return out;
}

List column(const ResultTable& t, const std::string& name) {
  const std::size_t at = *t.find_column(name);
  List out;
  for (const auto& row : t.rows)
    out.push_back(is_missing(row[at]) ? "<missing>" : cell_text(row[at]));
  return out;
}

List labels(const ResultTable& t) {
  List out;
  for (const RowLabel& l : t.row_labels) out.push_back(row_label_text(l));
  return out;
}

class SpectrumSearch : public testing::SampleSitesTest {};

TEST_F(SpectrumSearch, RequestsGoOutByteForByte) {
  struct Case {
    const char* name;
    std::function<void()> search;
    List requests;
  };
  const std::string masses =
      "&ms_search_ion_mode=positive&tolerance=0.05&tolerance_units=Da"
      "&query_masses=181.0707%0A147.0764";
  const std::string msms = std::string(kMsMsBase) +
                           "&parent_ion_mass=146.0&parent_ion_mass_tolerance=0.1"
                           "&parent_ion_mass_tolerance_units=Da&ms_ms_search_ion_mode=positive"
                           "&collision_energy_level=low&mass_charge_tolerance=0.5"
                           "&mass_charge_tolerance_units=ppm";
  const Case cases[] = {
      // One request per adduct, each with its one adduct.
      {"HMDB, two adducts",
       [] {
         HMDB::LCMS(glucose_query({"M+H", "M+K-2H"}));
       },
       {"/hmdb" + std::string(kMsBase) + "HMDB" + masses + "&adduct_type=M%2BH",
        "/hmdb" + std::string(kMsBase) + "HMDB" + masses + "&adduct_type=M%2BK%2D2H"}},
      {"LMDB sends its own name",
       [] { LMDB::LCMS(glucose_query({"M+H"})); },
       {"/lmdb" + std::string(kMsBase) + "LMDB" + masses + "&adduct_type=M%2BH"}},
      {"YMDB sends HMDB",
       [] { YMDB::LCMS(glucose_query({"M+Na"})); },
       {"/ymdb" + std::string(kMsBase) + "HMDB" + masses + "&adduct_type=M%2BNa"}},
      // A whole mass goes with its fraction; a typed "&" or "=" stays inside the adduct.
      {"T3DB, a whole mass and a hostile adduct",
       [] {
         T3DP::LCMS({{200}, "neutral", {"M+H&predicted=1"}, 10, "ppm"});
       },
       {"/t3db" + std::string(kMsBase) +
        "HMDB&ms_search_ion_mode=neutral&tolerance=10.0&tolerance_units=ppm&query_masses=200.0"
        "&adduct_type=M%2BH%26predicted%3D1"}},
      {"MS/MS, predicted off",
       [] {
         HMDB::LCMSMS(glutamine_query({"41.5 0.2", "57.1 0.5"}));
       },
       {"/hmdb" + msms + "&peaks=41.5%200.2%0D%0A57.1%200.5"}},
      // The pair stands right after the mass/charge tolerance unit, on every site.
      {"MS/MS, predicted on, T3DB",
       [] { T3DP::LCMSMS(glutamine_query({"41.5 0.2"}, true)); },
       {"/t3db" + msms + "&predicted=1&peaks=41.5%200.2"}},
      {"MS/MS, a hostile peak",
       [] {
         YMDB::LCMSMS(glutamine_query({"41.5 0.2#x", "57 1\r\n"}));
       },
       {"/ymdb" + msms + "&peaks=41.5%200.2%23x%0D%0A57%201%0D%0A"}},
  };
  for (const Case& c : cases) {
    sites.clear_requests();
    c.search();
    EXPECT_EQ(sites.requests(), c.requests) << c.name;
  }
}

TEST_F(SpectrumSearch, ArgumentsAreCheckedInOrderBeforeAnyRequest) {
  struct Case {
    MsQuery query;
    const char* message;
  };
  const std::vector<double> many(701, 100.0);
  const Case cases[] = {
      {{{}, "sideways", {}, NAN, "kg"}, "masses argument must be a list of length more than zero"},
      {{many, "sideways", {}, NAN, "kg"}, "maximum 700 query masses per request"},
      {{{100, INFINITY}, "positive", {"M+H"}, 1, "Da"},
       "masses argument must be a list of length more than zero"},
      {{{100}, "Positive", {}, NAN, "kg"},
       "mode argument should be string (positive, negative, or neutral)"},
      {{{100}, "positive", {}, NAN, "kg"}, "adducts argument must be a list"},
      {{{100}, "positive", {"M+H"}, NAN, "kg"}, "tolerance argument must be a number"},
      {{{100}, "positive", {"M+H"}, 1, "da"},
       "tolerance_unit argument should be string (Da or ppm)"},
  };
  for (const Case& c : cases) {
    try {
      HMDB::LCMS(c.query);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const ArgumentError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  try {
    LMDB::LCMSMS(glutamine_query({}));
    ADD_FAILURE() << "an empty peak list was sent";
  } catch (const ArgumentError& e) {
    EXPECT_STREQ(e.what(), "peaks argument must be a list of length more than zero");
  }
  EXPECT_TRUE(sites.requests().empty());

  // Exactly 700 masses go out, in one request per adduct.
  EXPECT_NO_THROW(HMDB::LCMS({std::vector<double>(700, 100.0), "positive", {"M+H"}, 1, "Da"}));
  EXPECT_EQ(sites.requests().size(), 1u);
}

TEST_F(SpectrumSearch, TablesOfEveryAnswerAreStackedAndSorted) {
  // Asked M+Na first: the rows sort by adduct in character order, then by mass, a row without
  // mass last; the labels keep each row's stacking position. Each answer holds a table per
  // query mass, the M+K ones a column of their own.
  const ResultTable t = HMDB::LCMS(glucose_query({"M+Na", "M+H", "M+K"}));
  EXPECT_EQ(column_texts(t), (List{"Compound", "Name", "Formula", "Monoisotopic Mass", "Adduct",
                                   "Adduct M/Z", "Delta (ppm)", "Charge"}));
  EXPECT_EQ(column(t, "Adduct"), (List{"M+H", "M+H", "M+H", "M+K", "M+Na", "M+Na", "M+Na"}));
  EXPECT_EQ(column(t, "Monoisotopic Mass"),
            (List{"131.06948", "180.06339", "180.06339", "<missing>", "129.04259", "158.00115",
                  "169.08513"}));
  EXPECT_EQ(labels(t), (List{"5", "3", "4", "6", "2", "1", "0"}));
  EXPECT_EQ(column(t, "Charge"), (List{"<missing>", "<missing>", "<missing>", "1+", "<missing>",
                                       "<missing>", "<missing>"}));

  // LMDB sorts by mass alone.
  const ResultTable l = LMDB::LCMS(glucose_query({"M+Na", "M+H"}));
  EXPECT_EQ(column(l, "Monoisotopic Mass"),
            (List{"129.04259", "131.06948", "158.00115", "169.08513", "180.06339", "180.06339"}));
  EXPECT_EQ(column(l, "Adduct"), (List{"M+Na", "M+H", "M+Na", "M+Na", "M+H", "M+H"}));

  // No hit anywhere: the columns of the empty tables, no rows.
  const ResultTable none = YMDB::LCMS(glucose_query({"M+2H"}));
  EXPECT_EQ(none.row_count(), 0u);
  EXPECT_TRUE(none.find_column(std::string("Adduct")));
}

TEST_F(SpectrumSearch, AnAnswerThatCannotBeReadFailsTheWholeSearch) {
  sites.fail("/hmdb/spectra/ms/search",
             {
                 .body = std::make_shared<const std::string>("<p>Service unavailable</p>"),
             });
  EXPECT_THROW(HMDB::LCMS(glucose_query({"M+H", "M+Na"})), FetchError);
  sites.clear_failures();
  sites.fail("/hmdb/spectra/ms_ms/search", {.status = 404});
  EXPECT_THROW(HMDB::LCMSMS(glutamine_query({"41.5 0.2"})), FetchError);
}

TEST_F(SpectrumSearch, MsMsResultsDropTheirPictureColumnsAndSplitTheRest) {
  ResultTable t = HMDB::LCMSMS(glutamine_query({"41.5 0.2"}));
  EXPECT_EQ(column_texts(t), (List{"Name/CAS Number", "Weight/Formula", "Fit", "RFit", "Purity"}));
  EXPECT_EQ(labels(t), (List{"0", "1", "2"}));
  // The weight and the formula, the name and the CAS number, are glued across their line break.
  EXPECT_EQ(column(t, "Weight/Formula")[0], "146.0691C5H10N2O3");

  other_functions::make_it_correct(t);
  EXPECT_EQ(column_texts(t),
            (List{"Fit", "RFit", "Purity", "Weight", "Formula", "Name", "IDs", "CAS Number"}));
  EXPECT_EQ(column(t, "Weight"), (List{"146.0691", "146.1055", "132.0535"}));
  EXPECT_EQ(column(t, "Formula"), (List{"C5H10N2O3", "C6H14N2O2", "C4H8N2O3"}));
  // Only the last pair of parentheses splits; nothing is trimmed; no CAS number is empty.
  EXPECT_EQ(column(t, "Name"), (List{"L-Glutamine ", "D-Lysine (R) ", "Ureidopropionic acid "}));
  EXPECT_EQ(column(t, "IDs"), (List{"HMDB0000064", "HMDB0000001", "HMDB0000122"}));
  EXPECT_EQ(column(t, "CAS Number"), (List{"56-85-9", "923-27-3", ""}));

  // An answer whose table lacks a picture column is not a results table.
  sites.fail("/lmdb/spectra/ms_ms/search",
             {.body = std::make_shared<const std::string>(
                  "<table><tr><th>Name/CAS Number</th><th>Weight/Formula</th></tr>"
                  "<tr><td>x (y)</td><td>1C</td></tr></table>")});
  EXPECT_THROW(LMDB::LCMSMS(glutamine_query({"41.5 0.2"})), LayoutError);
}

TEST(MakeItCorrect, CellsItCannotSplitStayWholeInTheirFirstPart) {
  struct Case {
    Cell weight_formula, name_cas;
    List parts;  // Weight, Formula, Name, IDs, CAS Number
  };
  const Case cases[] = {
      {std::string("146.1445C5H10N2O3"),
       std::string("Glutamine (HMDB0000641)56-85-9"),
       {"146.1445", "C5H10N2O3", "Glutamine ", "HMDB0000641", "56-85-9"}},
      {std::string("146.1445"),
       std::string("no parentheses"),
       {"146.1445", "<missing>", "no parentheses", "<missing>", "<missing>"}},
      {std::string("c5h10"),
       std::string("closed) before (open"),
       {"c5h10", "<missing>", "closed) before (open", "<missing>", "<missing>"}},
      {Cell{}, Cell{}, {"<missing>", "<missing>", "<missing>", "<missing>", "<missing>"}},
      {Number{146.5, "146.5"}, std::string("(only)"), {"146.5", "<missing>", "", "only", ""}},
  };
  for (const Case& c : cases) {
    ResultTable t;
    t.columns = {std::string("Score"), std::string("Name/CAS Number"),
                 std::string("Weight/Formula")};
    t.add_row(0LL, {std::string("0.9"), c.name_cas, c.weight_formula});
    other_functions::make_it_correct(t);
    ASSERT_EQ(t.rows[0].size(), 6u);
    List got;
    for (std::size_t i = 1; i < 6; ++i)
      got.push_back(is_missing(t.rows[0][i]) ? "<missing>" : cell_text(t.rows[0][i]));
    EXPECT_EQ(got, c.parts) << c.parts[0];
    EXPECT_EQ(cell_text(t.rows[0][0]), "0.9");
  }
  ResultTable lacking;
  lacking.columns = {std::string("Weight/Formula")};
  lacking.add_row(0LL, {std::string("1C")});
  const ResultTable before = lacking;
  EXPECT_THROW(other_functions::make_it_correct(lacking), LayoutError);
  EXPECT_EQ(lacking, before);
}

}  // namespace
}  // namespace metaweave
