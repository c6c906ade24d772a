// The browse catalogues of the four sites and the structure images, read from the sample sites
// over loopback HTTP.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "clients/HMDB.h"
#include "clients/LMDB.h"
#include "clients/T3DP.h"
#include "clients/YMDB.h"
#include "clients/core/error.h"
#include "clients/core/paged_listing.h"
#include "clients/core/sites.h"
#include "clients/metabolome/browse.h"
#include "tests/support/sample_sites_test.h"
#include "tests/support/temp_dir.h"

namespace metaweave {
namespace {

using List = std::vector<std::string>;

// The first disease heading as the page source has it, with its character reference and commas
// kept; it serves both as each row label and as the table's row_label_name.
const char* const kAlzheimer = "Alzheimer&#39;s disease, early onset, familial";
// The second disease heading, 124 characters long, cut to its first 99 (the "ö" is one).
const char* const kSjogrenCut =
    "Sj\xC3\xB6gren-Larsson syndrome, with congenital ichthyosis, spastic diplegia or tetraplegia, "
    "and mental r";

// Pulls every item out of the generator with a range-for and moves each into a vector, so all the
// requests a lazy listing makes are made before the test looks at the log.
template <typename T>
std::vector<T> drain(Generator<T> items) {
  std::vector<T> out;
  for (auto& item : items) out.push_back(std::move(item));
  return out;
}

// Renders each ColumnName with column_name_text, so a whole header row compares as a plain list of
// strings.
std::vector<std::string> column_texts(const ResultTable& table) {
  std::vector<std::string> out;
  for (const ColumnName& name : table.columns) out.push_back(column_name_text(name));
  return out;
}

// Renders each row label with row_label_text, in row order.
std::vector<std::string> row_label_texts(const ResultTable& table) {
  std::vector<std::string> out;
  for (const RowLabel& label : table.row_labels) out.push_back(row_label_text(label));
  return out;
}

// Takes the cell at the given column index from every row, top to bottom, as text.
std::vector<std::string> column_cells(const ResultTable& table, std::size_t column) {
  std::vector<std::string> out;
  for (const auto& row : table.rows) out.push_back(cell_text(row[column]));
  return out;
}

// Adds a temporary folder to the sample sites fixture; structure downloads write into it, and the
// other operations ignore it.
class Browse : public testing::SampleSitesTest {
 protected:
  testing::TempDir dir;
};

// Each operation runs against an emptied request log, and the log must equal the listed paths
// exactly, in the same order and with the same number of requests.
TEST_F(Browse, EachOperationSendsItsRequestsByteForByte) {
  struct Case {
    const char* name;
    // Every call gets the temporary folder, so the structure cases have somewhere to write; the
    // browse cases ignore it.
    std::function<void(const std::filesystem::path&)> call;
    List requests;
  };
  // The Generator operations are drained so that their requests happen; Bioclass, MetaboBro,
  // ClassBro, BroComp and BroCat return finished values, so the call alone makes every request.
  const Case cases[] = {
      {"BroDis without arguments",
       [](auto&) { drain(HMDB::BroDis()); },
       {"/hmdb/diseases?utf8=%E2%9C%93&filter=true"}},
      // A repeated value goes once, at its first place; the lists are joined with line feeds;
      // inborn_error comes last.
      {"BroDis with everything",
       [](auto&) {
         // The statuses "quantified, detected, quantified" become quantified=1&detected=1; the two
         // accessions join as HMDB0002013%0AHMDB0002014; the apostrophe and space of the disease
         // become %27 and "+".
         drain(HMDB::BroDis({"quantified", "detected", "quantified"}, {"blood"},
                            {"HMDB0002013", "HMDB0002014"}, {"Alzheimer's disease"}, true));
       },
       {"/hmdb/diseases?utf8=%E2%9C%93&filter=true&quantified=1&detected=1&blood=1&metabolite=1&"
        "metabolite_list=HMDB0002013%0AHMDB0002014&disease=1&disease_list=Alzheimer%27s+disease&"
        "inborn_error=1"}},
      {"Biospecimen",
       [](auto&) {
         // The empty metabolite list adds no metabolite pair at all; the disease list still adds
         // disease=1 before disease_list.
         drain(HMDB::Biospecimen({"predicted"}, {"urine", "csf"}, {}, {"Gout"}));
       },
       {"/hmdb/biofluids?utf8=%E2%9C%93&filter=true&predicted=1&urine=1&csf=1&disease=1&"
        "disease_list=Gout"}},
      // Two pages with rows, then the empty one; each request with one page pair.
      {"Bioclass",
       [](auto&) { HMDB::Bioclass({"expected"}, {"saliva"}); },
       {"/hmdb/classyfication?utf8=%E2%9C%93&filter=true&expected=1&saliva=1&page=1",
        "/hmdb/classyfication?utf8=%E2%9C%93&filter=true&expected=1&saliva=1&page=2",
        "/hmdb/classyfication?utf8=%E2%9C%93&filter=true&expected=1&saliva=1&page=3"}},
      {"BioBro",
       [](auto&) { drain(LMDB::BioBro({"quantified"}, {"milk"}, {"LMDB00001"}, {})); },
       {"/lmdb/biofluids?utf8=%E2%9C%93&filter=true&DataTables_Table_0_length=100&quantified=1&"
        "milk=1&metabolite=1&metabolite_list=LMDB00001"}},
      {"MetaboBro",
       [](auto&) {
         // Biofluids come first and species after, each value as value=1, followed by the three
         // page requests of a listing that ends on its empty third page.
         LMDB::MetaboBro({"plasma"}, {"bovine", "porcine"});
       },
       {"/lmdb/metabolites?utf8=%E2%9C%93&filter=true&plasma=1&bovine=1&porcine=1&page=1",
        "/lmdb/metabolites?utf8=%E2%9C%93&filter=true&plasma=1&bovine=1&porcine=1&page=2",
        "/lmdb/metabolites?utf8=%E2%9C%93&filter=true&plasma=1&bovine=1&porcine=1&page=3"}},
      // The biofluids before the statuses.
      {"ClassBro",
       [](auto&) {
         // One request with no page pair, even though two biofluids are given.
         LMDB::ClassBro({"detected"}, {"urine", "milk"});
       },
       {"/lmdb/classyfication?utf8=%E2%9C%93&filter=true&urine=1&milk=1&detected=1"}},
      {"BroComp",
       [](auto&) {
         // The pair order is strain, status, then compound, protein, pathway and reaction, each as
         // a flag followed by its list; R1 and R2 are joined by %0A.
         YMDB::BroComp({"bakers_yeast"}, {"compound_quantified"}, {"YMDB00001"}, {"P12345"},
                       {"Glycolysis"}, {"R1", "R2"});
       },
       {"/ymdb/compounds?utf8=%E2%9C%93&filter=true&bakers_yeast=1&compound_quantified=1&"
        "compound=1&compound_list=YMDB00001&protein=1&protein_list=P12345&pathway=1&"
        "pathway_list=Glycolysis&reaction=1&reaction_list=R1%0AR2"}},
      {"BroCat",
       [](auto&) {
         // Category values keep the caller's order and are followed by page=1 through page=3.
         T3DP::BroCat({"pollutant", "drug"});
       },
       {"/t3db/categories?utf8=%E2%9C%93&filter=true&pollutant=1&drug=1&page=1",
        "/t3db/categories?utf8=%E2%9C%93&filter=true&pollutant=1&drug=1&page=2",
        "/t3db/categories?utf8=%E2%9C%93&filter=true&pollutant=1&drug=1&page=3"}},
      {"LMDB structures",
       [](auto& folder) { LMDB::structures("LMDB00001", folder); },
       {"/lmdb/structures/LMDB00001/image.png"}},
      {"YMDB structures",
       [](auto& folder) { YMDB::structures("YMDB00001", folder); },
       {"/ymdb/structures/YMDB00001/image.png"}},
  };
  // The log is cleared for each case, so earlier cases' requests never count against a later one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sites.clear_requests();
    c.call(dir.path());
    EXPECT_EQ(sites.requests(), c.requests);
  }
}

// A refused value must raise ArgumentError with the exact message, and no request may be made by
// any case.
TEST_F(Browse, AValueOutsideItsVocabularyIsRefusedBeforeAnyRequest) {
  struct Case {
    const char* name;
    std::function<void()> call;
    const char* message;
  };
  // The messages are compared character for character with EXPECT_STREQ, spacing and trailing
  // blanks included, so these literals must match the library's text exactly.
  const char* const hmdb_status =
      "status argument should be a list from [quantified, detected, expected ,or predicted]";
  const char* const hmdb_biospecimen =
      "biospecimen argument should be a list from "
      "[blood,saliva,urine,csf,feces,sweat,breast_milk,bile,amniotic_fluid,or other_fluids]";
  const char* const lmdb_status =
      "status should be a list from ( quantified, detected or/and expected ) ";
  const char* const lmdb_biofluid =
      "biofluid should be a list from ( other_fluids,urine,milk,plasma,serum,feces and "
      "ruminal_fluid )";
  // BroDis and Biospecimen are not drained here, so they pass only if the check throws when the
  // generator is made rather than when it is first pulled.
  const Case cases[] = {
      // The other values valid, one not.
      {"BroDis status",
       [] {
         // "Detected" differs from an accepted value only in case, so values are matched
         // case-sensitively.
         HMDB::BroDis({"quantified", "Detected"});
       },
       hmdb_status},
      // Status first, in the order of the arguments.
      {"BroDis both", [] { HMDB::BroDis({"x"}, {"y"}); }, hmdb_status},
      {"Biospecimen biospecimen",
       [] {
         // "plasma" is valid for LMDB but not in HMDB's biospecimen list.
         HMDB::Biospecimen({"detected"}, {"blood", "plasma"});
       },
       hmdb_biospecimen},
      {"Bioclass status", [] { HMDB::Bioclass({"measured"}); }, hmdb_status},
      {"Bioclass biospecimen", [] { HMDB::Bioclass({}, {"milk"}); }, hmdb_biospecimen},
      {"BioBro status", [] { LMDB::BioBro({"predicted"}, {}); }, lmdb_status},
      {"BioBro biofluid", [] { LMDB::BioBro({}, {"blood"}); }, lmdb_biofluid},
      // Status first although the query sends the biofluids first.
      {"ClassBro both", [] { LMDB::ClassBro({"predicted"}, {"blood"}); }, lmdb_status},
      {"ClassBro biofluid", [] { LMDB::ClassBro({}, {"blood"}); }, lmdb_biofluid},
      {"MetaboBro biofluid",
       [] {
         // MetaboBro's biofluid message says "and/or", unlike the text of BioBro and ClassBro, so
         // each operation is checked against its own wording.
         LMDB::MetaboBro({"milk", "blood"});
       },
       "biofluid should be a list from ( other_fluids,urine,milk,plasma,serum,feces and/or "
       "ruminal_fluid )"},
      {"MetaboBro species",
       [] {
         // "canine" is outside the species list, while "bovine" is accepted.
         LMDB::MetaboBro({}, {"bovine", "canine"});
       },
       "species should be a list from (bovine, ovine, caprine, equine and/or porcine)"},
      {"BroComp strain", [] { YMDB::BroComp({"wine_yeast"}); },
       "strain argument should be a list of ['bakers_yeast','brewers_yeast'] "},
      {"BroComp status", [] { YMDB::BroComp({"bakers_yeast"}, {"quantified"}); },
       "status argument should be a list of ['compound_quantified','compound_expected']"},
      {"BroCat category",
       [] {
         // One valid category does not save the list: a single unknown value refuses the whole
         // call.
         T3DP::BroCat({"drug", "venom"});
       },
       "category argument should be a list from [airborne_pollutant, animal_toxin, "
       "bacterial_toxin, cigarette_toxin, drug, food_toxin, household_toxin, "
       "industrial_workplace_toxin, natural_toxin, pesticide, plant_toxin, pollutant, "
       "polychlorinated_biphenyl, protein, synthetic_toxin, uremic_toxin]"},
  };
  // A call that returns is reported as accepted; an exception of any other type escapes the loop
  // and fails the test.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.call();
      ADD_FAILURE() << "accepted";
    } catch (const ArgumentError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  // The log is not cleared between cases, so an empty log shows that none of them sent anything.
  EXPECT_TRUE(sites.requests().empty());
}

TEST_F(Browse, DiseaseTablesCarryTheHeadingOfTheirRank) {
  // Creating the generator must not fetch anything; the request happens on the first pull.
  Generator<BrowseItem> items = HMDB::BroDis();
  // Nothing is read before the first table is asked for.
  EXPECT_TRUE(sites.requests().empty());
  // A single page answer supplies both the headings and the tables.
  const std::vector<BrowseItem> got = drain(std::move(items));
  // Headings and tables from one answer.
  EXPECT_EQ(sites.requests().size(), 1u);
  // Three tables, two headings: the third table is dropped.
  ASSERT_EQ(got.size(), 2u);
  // std::get throws if the item is a string rather than a table, which fails the test.
  const auto& first = std::get<ResultTable>(got[0]);
  EXPECT_EQ(column_texts(first), (List{"Metabolite", "HMDB ID", "Biospecimen", "Status"}));
  // Commas and the character reference stay as the page source has them.
  EXPECT_EQ(row_label_texts(first), (List{kAlzheimer, kAlzheimer}));
  // row_label_name holds the same heading text as the row labels.
  EXPECT_EQ(first.row_label_name, std::string(kAlzheimer));
  // Column 1 holds the HMDB accessions.
  EXPECT_EQ(column_cells(first, 1), (List{"HMDB0000122", "HMDB0000064"}));
  const auto& second = std::get<ResultTable>(got[1]);
  // The second table's labels carry the heading cut to 99 characters, with no no-break space
  // inside the limit.
  EXPECT_EQ(row_label_texts(second), (List{kSjogrenCut}));
  EXPECT_EQ(second.row_label_name, std::string(kSjogrenCut));

  // Biospecimen labels its tables by heading in the same way as BroDis.
  const std::vector<BrowseItem> fluids = drain(HMDB::Biospecimen());
  ASSERT_EQ(fluids.size(), 2u);
  EXPECT_EQ(std::get<ResultTable>(fluids[0]).row_label_name, std::string("Blood"));
  // A comma inside the heading is kept in the label.
  EXPECT_EQ(row_label_texts(std::get<ResultTable>(fluids[1])),
            (List{"Urine, 24 hour", "Urine, 24 hour"}));
}

TEST_F(Browse, DiseasePagesWithoutTablesOrHeadingsAndPagesThatCannotBeRead) {
  // Tables but no heading: a page of another layout, said so (not an empty answer, which
  // would clear the files of the last one).
  EXPECT_THROW(drain(HMDB::BroDis({}, {}, {}, {"layout without headings"})), LayoutError);
  // The unary + turns each captureless lambda into a function pointer, so the braced list deduces
  // one pointer type.
  for (auto* call : {+[] { return HMDB::BroDis({}, {}, {}, {"unknown disease"}); },
                     +[] { return HMDB::Biospecimen({}, {}, {}, {"unknown disease"}); }}) {
    // An answer with no tables yields a single text item instead of tables.
    const std::vector<BrowseItem> got = drain(call());
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(std::get<std::string>(got[0]), "No diseases found");
  }
  // A page that cannot be fetched is a failure, not an empty result.
  sites.fail("/hmdb/diseases", {.status = 404});
  Generator<BrowseItem> items = HMDB::BroDis();
  // The failure surfaces on the first pull rather than when the generator is made, because nothing
  // is fetched before then.
  EXPECT_THROW(items.next(), FetchError);
}

// Checks the heading extraction directly on page text, without any request.
TEST_F(Browse, PanelHeadingsAreCutAtTheFirstNoBreakSpaceWithinAHundredCharacters) {
  // Heading text begins right after this exact markup; any other spacing does not count.
  const std::string marker = "<div class=\"panel-heading\"><strong>";
  const std::string a90(90, 'a'), a120(120, 'a');
  struct Case {
    const char* name;
    std::string text;
    List headings;
  };
  // For example, a90+"bbbb" is 94 characters, so "&nbsp;" fills characters 95 to 100 and the cut
  // is made before it; with "bbbbbb" the entity would end at 102, so the heading falls back to the
  // first 99 characters, which end in "&nb".
  const Case cases[] = {
      {"two headings",
       marker + "Gout&nbsp;</strong>" + marker + "Scurvy&nbsp;x",
       {"Gout", "Scurvy"}},
      {"markup kept", marker + "<em>Gout</em>, acute&nbsp;", {"<em>Gout</em>, acute"}},
      // "&nbsp;" must lie wholly within the hundred characters.
      {"cut at 94 of 100", marker + a90 + "bbbb&nbsp;", {a90 + "bbbb"}},
      {"straddling the end", marker + a90 + "bbbbbb&nbsp;", {a90 + "bbbbbb" + "&nb"}},
      {"no cut within 100", marker + a120 + "&nbsp;", {std::string(99, 'a')}},
      // Characters, not bytes: 99 two-byte letters.
      {"counted in characters",
       [&] {
         // 110 two-byte letters and no no-break space, so only the length limit applies.
         std::string t = marker;
         for (int i = 0; i < 110; ++i) t += "\xC3\xB6";
         return t;
       }(),
       {[] {
         std::string h;
         // The expected heading is 99 letters, which is 198 bytes; counting bytes would stop after
         // 99 bytes, in the middle of a letter.
         for (int i = 0; i < 99; ++i) h += "\xC3\xB6";
         return h;
       }()}},
      {"the page ends first", marker + "Gout", {"Gout"}},
      {"another heading markup",
       "<div class=\"panel-heading\"> <strong>Gout&nbsp;</strong><div class=\"panel-heading\">"
       "Filters</div>",
       {}},
  };
  // The last case gets no heading: a blank between the div and strong, or a panel heading without
  // strong, does not match the marker.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(panel_headings(c.text), c.headings);
  }
}

// The page's two-row header gives each column an upper and a lower cell; only the upper cells name
// the columns.
TEST_F(Browse, ClassificationColumnsAreTheUpperHeaderCellsCutToFive) {
  // Bioclass reads every page before it returns, then gives either a table or a text.
  const BrowseItem got = HMDB::Bioclass();
  ASSERT_TRUE(std::holds_alternative<ResultTable>(got));
  const auto& table = std::get<ResultTable>(got);
  // Seven columns of two header cells each on the page.
  for (const ColumnName& name : table.columns)
    EXPECT_TRUE(std::holds_alternative<std::string>(name));
  // Only the first five of the seven upper cells become columns.
  EXPECT_EQ(column_texts(table),
            (List{"Kingdom", "Super Class", "Class", "Sub Class", "Direct Parent"}));
  // Three rows of page 1 and two of page 2, numbered on.
  EXPECT_EQ(row_label_texts(table), (List{"0", "1", "2", "3", "4"}));
  // Column 4 is Direct Parent, taken from rows of both pages.
  EXPECT_EQ(column_cells(table, 4),
            (List{"Histidine derivatives", "Long-chain fatty acids", "Hexoses", "Alpha amino acids",
                  "Homogeneous alkali metal compounds"}));

  // An empty listing gives the text after one request.
  sites.clear_requests();
  // An empty first page ends the listing at once and gives the text instead of an empty table.
  EXPECT_EQ(std::get<std::string>(HMDB::Bioclass({}, {"sweat"})), "No diseases found");
  EXPECT_EQ(sites.requests().size(), 1u);
}

// Each fail call replaces the answer for the same path, so the three cases run one after another.
TEST_F(Browse, ClassificationFailuresAreFailures) {
  // A page that cannot be fetched.
  sites.fail("/hmdb/classyfication", {.status = 503});
  // A 503 from the site fails the call.
  EXPECT_THROW(HMDB::Bioclass(), FetchError);
  // A page without a table.
  sites.fail("/hmdb/classyfication",
             {.body = std::make_shared<const std::string>("<p>Down for maintenance</p>")});
  // A page without any table counts as a fetch failure, not a layout failure.
  EXPECT_THROW(HMDB::Bioclass(), FetchError);
  // A table with one header row: its columns have no pair of header cells.
  sites.fail("/hmdb/classyfication",
             {.body = std::make_shared<const std::string>(
                  "<table><tr><th>Kingdom</th></tr><tr><td>Organic compounds</td></tr></table>")});
  // A table that exists but has only one header row is a LayoutError.
  EXPECT_THROW(HMDB::Bioclass(), LayoutError);
}

// The listing stops at the first page with no rows, or at a page that repeats the one before it.
TEST_F(Browse, PagedListingsStopAtAnEmptyOrRepeatedPage) {
  struct Case {
    const char* name;
    std::function<ResultTable()> call;
    List columns;
    List first_column;
    // The number of page requests the listing should take.
    std::size_t requests;
  };
  // For example, the clamped BroCat pager answers page 3 with page 2 again: that repeat stops the
  // listing after three requests, and its rows are not added, so the first column still has three
  // IDs.
  const Case cases[] = {
      {"MetaboBro",
       [] { return LMDB::MetaboBro(); },
       {"LMDB ID", "Name", "Formula", "Species"},
       {"LMDB00001", "LMDB00002", "LMDB00005"},
       3},
      {"MetaboBro, an empty first page", [] { return LMDB::MetaboBro({}, {"equine"}); }, {}, {}, 1},
      // Without the column "Structure".
      {"BroCat",
       [] { return T3DP::BroCat(); },
       {"T3DB ID", "Toxin Name", "CAS", "Category"},
       {"T3D0001", "T3D0002", "T3D0003"},
       3},
      // Every page past the second answers the second again: the third request ends it.
      {"BroCat, a clamped pager",
       [] { return T3DP::BroCat({"pesticide"}); },
       {"T3DB ID", "Toxin Name", "CAS", "Category"},
       {"T3D0001", "T3D0002", "T3D0003"},
       3},
      // No rows, so no columns either: the empty table.
      {"BroCat, an empty first page", [] { return T3DP::BroCat({"protein"}); }, {}, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case counts only its own requests.
    sites.clear_requests();
    const ResultTable table = c.call();
    EXPECT_EQ(column_texts(table), c.columns);
    // A listing with rows gets labels 0 to 2 numbered across its pages; an empty one must be the
    // empty table.
    if (!c.first_column.empty()) {
      EXPECT_EQ(column_cells(table, 0), c.first_column);
      EXPECT_EQ(row_label_texts(table), (List{"0", "1", "2"}));
    } else {
      EXPECT_TRUE(table.empty());
    }
    EXPECT_EQ(sites.requests().size(), c.requests);
  }
}

// The listing's two pages with rows use up a cap of 2 before the empty page that would end it, so
// the call fails after exactly two requests.
TEST_F(Browse, AListingLongerThanItsCapFailsNamingItsFirstPage) {
  // The full URL of page 1, site prefix included, must appear in the error text.
  const std::string first = t3db_site() + "/categories?utf8=%E2%9C%93&filter=true&page=1";
  try {
    // paged_table builds each page's URL from its page number and stops at the given cap.
    paged_table(
        [](int page) {
          return t3db_site() +
                 "/categories?utf8=%E2%9C%93&filter=true&page=" + std::to_string(page);
        },
        2);
    ADD_FAILURE() << "no failure at the cap";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find(first), std::string::npos) << e.what();
  }
  EXPECT_EQ(sites.requests().size(), 2u);
}

// BioBro gives one table per table on the page, read lazily.
TEST_F(Browse, LmdbPagesGiveTheirTablesOrTheirText) {
  const std::vector<ResultTable> tables = drain(LMDB::BioBro({}, {}));
  // The sample page holds three tables.
  ASSERT_EQ(tables.size(), 3u);
  EXPECT_EQ(column_texts(tables[2]), (List{"Biofluid", "Metabolites"}));
  EXPECT_EQ(row_label_texts(tables[2]), (List{"0", "1"}));
  // LMDB tables carry no row_label_name.
  EXPECT_FALSE(tables[0].row_label_name);
  // A page without tables fails as the table reader does.
  Generator<ResultTable> none = LMDB::BioBro({}, {}, {}, {"unknown disease"});
  // With no tables the first pull throws, unlike HMDB's "No diseases found" text.
  EXPECT_THROW(none.next(), FetchError);

  // ClassBro gives a table, or a text when the listing is empty.
  const BrowseItem classes = LMDB::ClassBro();
  ASSERT_TRUE(std::holds_alternative<ResultTable>(classes));
  EXPECT_EQ(std::get<ResultTable>(classes).row_count(), 2u);
  // LMDB's empty text differs from HMDB's.
  EXPECT_EQ(std::get<std::string>(LMDB::ClassBro({}, {"ruminal_fluid"})),
            "No Data available for this query");
}

// The Formula Weight cell is split into a formula and a weight, and the pair is rendered as its
// text.
TEST_F(Browse, CompoundWeightsAreSplitOffWhereWhiteSpaceStandsBeforeThem) {
  // BroComp returns one finished table.
  const ResultTable table = YMDB::BroComp();
  EXPECT_EQ(column_texts(table), (List{"YMDB ID", "Name", "Formula Weight"}));
  // Five rows, of which the first four are checked by their text.
  ASSERT_EQ(table.row_count(), 5u);
  const List expected{
      "('C6H12O6 ', '180.156')",     // a line break, read as a blank, before the weight
      "('C4H9N3O2131.1332', '')",    // nothing between: the digits are the formula's
      "('H2O\xC2\xA0', '18.0153')",  // a no-break space
      "('C6H12O6', '')"};            // a formula alone keeps its last digit
  // Column 2 is Formula Weight.
  for (std::size_t r = 0; r < expected.size(); ++r)
    EXPECT_EQ(cell_text(table.rows[r][2]), expected[r]);
  // An empty cell stays missing.
  EXPECT_TRUE(is_missing(table.rows[4][2]));

  // Cases that call split_formula_weight directly.
  struct Case {
    const char* text;
    const char* formula;
    const char* weight;
  };
  // A weight is split off only when it is the trailing number after white space: "C6H12O6 180.156"
  // gives ("C6H12O6 ", "180.156"), keeping the blank with the formula; "... g/mol" ends in no
  // number, so everything stays formula; ".5" after a tab counts as a weight.
  const Case cases[] = {
      {"C6H12O6 180.156", "C6H12O6 ", "180.156"},
      {"C6H12O6", "C6H12O6", ""},
      {"180.156", "", "180.156"},
      {"C6H12O6 180.156 g/mol", "C6H12O6 180.156 g/mol", ""},
      {"C6H12O6\t.5", "C6H12O6\t", ".5"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(split_formula_weight(c.text),
              std::make_pair(std::string(c.formula), std::string(c.weight)));
  }
}

// A table without the Name column is a layout fault, not an empty result.
TEST_F(Browse, ACompoundsTableWithoutItsColumnsIsALayoutFault) {
  sites.fail("/ymdb/compounds",
             {.body = std::make_shared<const std::string>(
                  "<table><tr><th>YMDB ID</th><th>Formula Weight</th></tr>"
                  "<tr><td>YMDB00001</td><td>C6H12O6 180.156</td></tr></table>")});
  // BroComp throws straight from the call.
  EXPECT_THROW(YMDB::BroComp(), LayoutError);
}

// Adds helpers that compare downloads with the sample images and list the folder's contents.
class Structures : public Browse {
 protected:
  // Reads the sample site's stored image for this accession, which is what a download should write
  // byte for byte.
  static std::string fixture(const std::string& site, const std::string& accession) {
    return testing::read_text(sample_sites::Server::default_fixtures() / site / "structures" /
                              accession / "image.png");
  }
  // The files in the folder, so that a test sees a temporary file left behind.
  List files() const {
    // Sorted names, so that the comparison does not depend on directory order.
    List out;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
};

// The image replaces any earlier file with the same name, and the call returns the path it wrote.
TEST_F(Structures, TheImageIsWrittenWholeUnderItsAccession) {
  const std::string lmdb = fixture("lmdb", "LMDB00001");
  // The file starts with the PNG signature, so this checks that binary bytes survive unchanged.
  ASSERT_EQ(lmdb.substr(0, 8), "\x89PNG\r\n\x1A\n");
  // An earlier file under the same name must be replaced.
  dir.write("LMDB00001.png", "an earlier image");
  EXPECT_EQ(LMDB::structures("LMDB00001", dir.path()), dir / "LMDB00001.png");
  EXPECT_EQ(testing::read_text(dir / "LMDB00001.png"), lmdb);
  EXPECT_EQ(YMDB::structures("YMDB00001", dir.path()), dir / "YMDB00001.png");
  EXPECT_EQ(testing::read_text(dir / "YMDB00001.png"), fixture("ymdb", "YMDB00001"));
  // Only the two images remain, so no temporary file is left behind.
  EXPECT_EQ(files(), (List{"LMDB00001.png", "YMDB00001.png"}));

  // Without a folder: the working directory.
  const auto working = std::filesystem::current_path();
  // The process working directory is switched to a subfolder of the temporary folder for the call
  // without a folder.
  std::filesystem::create_directories(dir / "work");
  std::filesystem::current_path(dir / "work");
  std::filesystem::path written;
  try {
    written = LMDB::structures("LMDB00001");
  } catch (...) {
    std::filesystem::current_path(working);
    throw;
  }
  std::filesystem::current_path(working);
  // Without a folder, the returned path is just the file name, relative to the working directory.
  EXPECT_EQ(written, std::filesystem::path("LMDB00001.png"));
  EXPECT_EQ(testing::read_text(dir / "work" / "LMDB00001.png"), lmdb);
}

// Accessions that do not match the site's prefix and five digits are refused, with no request and
// no file written.
TEST_F(Structures, AnAccessionOfAnotherFormIsRefusedBeforeAnyRequest) {
  struct Case {
    std::function<void()> call;
    const char* message;
  };
  // Each fragment is matched as a substring: four or six digits, a lowercase prefix, a letter
  // among the digits, another site's prefix, the empty string and path-like text are all refused;
  // the first case shows the full message.
  const Case cases[] = {
      {[this] { LMDB::structures("../LMDB00001", dir.path()); },
       "structures takes string as an argument with only one LMDB ID: \"../LMDB00001\" is not "
       "one (LMDB and 5 digits)"},
      {[this] { LMDB::structures("LMDB0001", dir.path()); }, "\"LMDB0001\""},
      {[this] { LMDB::structures("LMDB000011", dir.path()); }, "\"LMDB000011\""},
      {[this] { LMDB::structures("lmdb00001", dir.path()); }, "\"lmdb00001\""},
      {[this] { LMDB::structures("LMDB0000a", dir.path()); }, "\"LMDB0000a\""},
      {[this] { LMDB::structures("YMDB00001", dir.path()); }, "only one LMDB ID: \"YMDB00001\""},
      {[this] { LMDB::structures("", dir.path()); }, "\"\""},
      {[this] { YMDB::structures("LMDB00001", dir.path()); },
       "structures takes string as an argument with only one YMDB ID: \"LMDB00001\" is not "
       "one (YMDB and 5 digits)"},
      {[this] { YMDB::structures("YMDB00001/../../x", dir.path()); }, "\"YMDB00001/../../x\""},
  };
  // The expected fragment also labels each case in the trace.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      c.call();
      ADD_FAILURE() << "accepted";
    } catch (const ArgumentError& e) {
      // The error text must contain the fragment.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // No case reached the site.
  EXPECT_TRUE(sites.requests().empty());
  // No case created a file, a temporary one included.
  EXPECT_TRUE(files().empty());
}

TEST_F(Structures, AFailedDownloadLeavesTheEarlierFileAsItWas) {
  // The site has no image of this accession: a 404.
  dir.write("LMDB99999.png", "an earlier image");
  // The site has no image for this accession and answers 404.
  EXPECT_THROW(LMDB::structures("LMDB99999", dir.path()), FetchError);
  EXPECT_EQ(testing::read_text(dir / "LMDB99999.png"), "an earlier image");
  // An answer cut short, every try.
  dir.write("YMDB00001.png", "an earlier image");
  // Every answer for this path is cut short.
  sites.fail("/ymdb/structures/YMDB00001/image.png", {.truncate = true});
  EXPECT_THROW(YMDB::structures("YMDB00001", dir.path()), FetchError);
  EXPECT_EQ(testing::read_text(dir / "YMDB00001.png"), "an earlier image");
  // A final answer that is not 2xx: a redirect without a target carries no image.
  sites.fail("/ymdb/structures/YMDB00001/image.png", {.status = 300});
  EXPECT_THROW(YMDB::structures("YMDB00001", dir.path()), FetchError);
  EXPECT_EQ(testing::read_text(dir / "YMDB00001.png"), "an earlier image");
  // No temporary file stays behind, and a first download that fails writes none.
  EXPECT_THROW(LMDB::structures("LMDB99998", dir.path()), FetchError);
  // Only the two earlier files remain, unchanged.
  EXPECT_EQ(files(), (List{"LMDB99999.png", "YMDB00001.png"}));
}

}  // namespace
}  // namespace metaweave
