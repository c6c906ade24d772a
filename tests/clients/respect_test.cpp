// The ReSpect client: record pages, peak lists and the keyword search, read from the sample
// sites over loopback HTTP.
#include <gtest/gtest.h>

#include <functional>

#include "clients/core/error.h"
#include "clients/core/page_source.h"
#include "clients/respectDB.h"
#include "tests/support/sample_sites_test.h"

namespace metaweave {
namespace {

using Texts = std::vector<std::string>;
using sample_sites::Failure;

// The accession goes into the query, not the path, so a failure set on this path applies to the
// record request of any accession.
constexpr const char* kRecordPath = "/respect/menta.cgi/respect/datail/datail";
constexpr const char* kKeywordPath = "/respect/menta.cgi/respect/search/keyword";

// Reads the network as a thread without a run does, and keeps what the client absorbed.
class NotingSource : public NetworkPageSource {
 public:
  // Keeps each page that the client reports as unreadable while it carries on. Tests read the
  // accession, url, http_status and reason of each.
  void absorbed(UnreadablePage page) override { pages.push_back(std::move(page)); }
  // In the order the client reported them.
  std::vector<UnreadablePage> pages;
};

Texts names(const ResultTable& t) {
  Texts out;
  for (const auto& c : t.columns) out.push_back(column_name_text(c));
  return out;
}

// Reads row 0 unchecked, so the record must have a row. A column that is not there gives
// "<absent>" instead of throwing.
std::string value(const ResultTable& record, const std::string& column) {
  auto at = record.find_column(column);
  return at ? cell_text(record.rows[0][*at]) : "<absent>";
}

// Cell texts of one row, in column order.
Texts row_texts(const ResultTable& t, std::size_t row) {
  Texts out;
  for (const Cell& c : t.rows[row]) out.push_back(cell_text(c));
  return out;
}

// Drains the generator, so every record page is fetched before this returns.
std::vector<respectDB::Spectrum> take_all(Generator<respectDB::Spectrum> items) {
  std::vector<respectDB::Spectrum> out;
  for (auto& s : items) out.push_back(std::move(s));
  return out;
}

// A tag table as read_page_tables gives it; an empty text stands for an empty (missing) cell.
ResultTable tag_table(const std::vector<Texts>& rows, Texts columns = {"Tag", "Sub Tag", "Data"}) {
  ResultTable t;
  for (auto& c : columns) t.columns.emplace_back(c);
  // Rows are labelled 0, 1, 2, … in order.
  long long label = 0;
  for (const Texts& row : rows) {
    std::vector<Cell> cells;
    for (const std::string& text : row) cells.push_back(text.empty() ? Cell{} : Cell{text});
    t.add_row(label++, std::move(cells));
  }
  return t;
}

class Respect : public testing::SampleSitesTest {};

// Each case makes one call and compares the exact request path and query, encoding included; what
// the call returns is ignored.
TEST_F(Respect, RequestsAreSentAsTheSiteTakesThem) {
  struct Case {
    const char* name;
    std::function<void()> call;
    Texts requests;
  };
  // In the odd accession a blank becomes "+", "/" %2F, "&" %26 and "=" %3D, so the whole text
  // stays a single query value. The keyword case shows "'" as %27, "," as %2C and a leading blank
  // kept as "+".
  const Case cases[] = {
      {"a record page",
       [] { take_all(respectDB::AccData({"PM013507"})); },
       {"/respect/menta.cgi/respect/datail/datail?accession=PM013507"}},
      // Whatever the IDs file holds goes into the query, encoded, never into the path.
      {"an odd accession",
       [] { take_all(respectDB::AccData({"PM 01/../3&x=1"})); },
       {"/respect/menta.cgi/respect/datail/datail?accession=PM+01%2F..%2F3%26x%3D1"}},
      {"four empty keyword texts still send all five pairs",
       [] { respectDB::Keyword("", "", "", ""); },
       {"/respect/menta.cgi/respect/search/keyword?name=&formula=&exactmass=&tolerance="
        "&hideGraph=hideGraph"}},
      {"keyword texts are sent as given",
       [] { respectDB::Keyword(" 4',5,7-Trihydroxyflavanone", "C15H12O5", "272.068", "0.5"); },
       {"/respect/menta.cgi/respect/search/keyword?name=+4%27%2C5%2C7-Trihydroxyflavanone"
        "&formula=C15H12O5&exactmass=272.068&tolerance=0.5&hideGraph=hideGraph"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sites.clear_requests();
    c.call();
    EXPECT_EQ(sites.requests(), c.requests);
  }
}

// One record page gives one Spectrum: the record, a single row labelled with the accession, plus
// the peak table and the KEGG ids that the record links to.
TEST_F(Respect, ARecordPageGivesItsRecordItsPeaksAndItsKeggLink) {
  auto items = take_all(respectDB::AccData({"PM013507"}));
  ASSERT_EQ(items.size(), 1u);
  const ResultTable& record = items[0].record;
  ASSERT_EQ(record.row_count(), 1u);
  EXPECT_EQ(record.row_labels[0], RowLabel{"PM013507"});
  // ACCESSION labels the row and the peak list is no field: neither is a column. The name that
  // stands twice is numbered; the sub tags join their tags.
  EXPECT_EQ(names(record),
            (Texts{"RECORD_TITLE", "DATE", "AUTHORS", "LICENSE", "CH$ NAME_1", "CH$ NAME_2",
                   "CH$ COMPOUND_CLASS", "CH$ FORMULA", "CH$ EXACT_MASS", "CH$ LINK_KEGG",
                   "CH$ LINK_PUBCHEM", "AC$ INSTRUMENT", "AC$ INSTRUMENT_TYPE",
                   "AC$ MASS_SPECTROMETRY_MS_TYPE", "AC$ MASS_SPECTROMETRY_ION_MODE",
                   "AC$ MASS_SPECTROMETRY_COLLISION_ENERGY", "PK$ NUM_PEAK"}));
  EXPECT_EQ(value(record, "CH$ NAME_2"), "4',5,7-Trihydroxyflavanone");
  EXPECT_EQ(value(record, "CH$ LINK_KEGG"), "C00509");
  // The collision energy field becomes a column, but its cell is missing: a field without data
  // keeps its column.
  EXPECT_TRUE(is_missing(
      record.rows[0][*record.find_column(std::string("AC$ MASS_SPECTROMETRY_COLLISION_ENERGY"))]));

  const ResultTable& peaks = items[0].peaks;
  // The header's no-break space reads as a blank.
  EXPECT_EQ(names(peaks), (Texts{"m/z", "Intensity", "Relative intensity"}));
  // Six peaks, each row labelled with the record's accession, as the loop below checks.
  ASSERT_EQ(peaks.row_count(), 6u);
  EXPECT_EQ(row_texts(peaks, 0), (Texts{"273.0757", "25840", "999"}));
  EXPECT_EQ(row_texts(peaks, 5), (Texts{"91.0542", "517", "20"}));
  for (const RowLabel& label : peaks.row_labels) EXPECT_EQ(label, RowLabel{"PM013507"});
  // The KEGG list holds the value of the record's single CH$ LINK_KEGG field.
  EXPECT_EQ(items[0].kegg_compounds, Texts{"C00509"});
}

// One entry per accession in input order, a record the site does not hold included, with an empty
// list where nothing is linked.
TEST_F(Respect, EachRecordGivesTheKeggCompoundsItLinksTo) {
  std::vector<respectDB::KeggLinks> links;
  for (auto& l : respectDB::linked_kegg_compounds({"PM013507", "PS058407", "PT200001", "PB000001"}))
    links.push_back(std::move(l));
  ASSERT_EQ(links.size(), 4u);
  const std::pair<const char*, Texts> expected[] = {
      {"PM013507", {"C00509"}},
      {"PS058407", {}},
      {"PT200001", {"C00031", "C00267"}},
      {"PB000001", {}},  // a record the site does not hold
  };
  for (std::size_t i = 0; i < links.size(); ++i) {
    EXPECT_EQ(links[i].accession, expected[i].first);
    EXPECT_EQ(links[i].compounds, expected[i].second);
  }
  // Two links give numbered columns, and no column "CH$ LINK_KEGG".
  auto glucose = take_all(respectDB::AccData({"PT200001"}))[0].record;
  // Numbering replaces the bare name rather than standing beside it.
  EXPECT_FALSE(glucose.find_column(std::string("CH$ LINK_KEGG")));
  EXPECT_EQ(value(glucose, "CH$ LINK_KEGG_1"), "C00031");
  EXPECT_EQ(value(glucose, "CH$ LINK_KEGG_2"), "C00267");
}

// Names are the Tag, joined to the Sub Tag by "_" when there is one. ACCESSION labels the row and
// is no column. A name that occurs more than once takes "_n" from one counter, which only repeated
// names advance: x, y, ACCESSION, x, z, y gives x_1, y_2, x_3, z, y_4.
TEST_F(Respect, FieldNamesJoinTheSubTagAndNumberTheNamesThatRepeat) {
  struct Case {
    const char* name;
    std::vector<Texts> rows;  // the last row is the peak list
    Texts columns;
  };
  const Case cases[] = {
      {"sub tags make names of their own",
       {{"ACCESSION", "", "PM000001"},
        {"tag", "KEGG", "1"},
        {"tag", "othersubtag", "2"},
        {"tag", "", "3"},
        {"PK$ PEAK", "", "m/z int. rel.int."}},
       {"tag_KEGG", "tag_othersubtag", "tag"}},
      {"one counter over the record, left to right",
       {{"x", "", "1"},
        {"y", "", "2"},
        {"ACCESSION", "", "PM000001"},
        {"x", "", "3"},
        {"z", "", "4"},
        {"y", "", "5"},
        {"PK$ PEAK", "", ""}},
       {"x_1", "y_2", "x_3", "z", "y_4"}},
      {"two pairs, with and without a sub tag",
       {{"ACCESSION", "", "PM000001"},
        {"a", "s", "1"},
        {"a", "s", "2"},
        {"b", "", "3"},
        {"b", "", "4"},
        {"PK$ PEAK", "", ""}},
       {"a_s_1", "a_s_2", "b_3", "b_4"}},
      // The peak row's tag is no name of the record, so it makes no other name repeat.
      {"the last row takes no part",
       {{"ACCESSION", "", "PM000001"}, {"PK$ PEAK", "", "1"}, {"PK$ PEAK", "", "2"}},
       {"PK$ PEAK"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The ACCESSION row matches the accession passed, which becomes the only row label.
    ResultTable record = respectDB::record_from_tag_table(tag_table(c.rows), "PM000001");
    EXPECT_EQ(names(record), c.columns);
    ASSERT_EQ(record.row_count(), 1u);
    EXPECT_EQ(record.row_labels[0], RowLabel{"PM000001"});
  }
}

// Each of these layouts throws LayoutError: no Sub Tag column, no ACCESSION among the field rows,
// ACCESSION only as the last row (which is taken as the peak row), an empty ACCESSION and no rows
// at all.
TEST_F(Respect, ATagTableWithoutItsColumnsOrItsAccessionFails) {
  const std::pair<const char*, ResultTable> cases[] = {
      {"no Sub Tag column",
       tag_table({{"ACCESSION", "PM000001"}, {"PK$ PEAK", ""}}, {"Tag", "Data"})},
      {"no ACCESSION row", tag_table({{"CH$ NAME", "", "x"}, {"PK$ PEAK", "", ""}})},
      {"ACCESSION only in the peak row's place", tag_table({{"ACCESSION", "", "PM000001"}})},
      {"an empty ACCESSION", tag_table({{"ACCESSION", "", ""}, {"PK$ PEAK", "", ""}})},
      {"no rows", tag_table({})},
  };
  for (const auto& [name, table] : cases) {
    SCOPED_TRACE(name);
    EXPECT_THROW(respectDB::record_from_tag_table(table, "PM000001"), LayoutError);
  }
}

// The list is read from just after the first "rel.int." and the one character after it, and split
// at ordinary blanks. The first three words name the columns, and every following three make a
// peak. A no-break space stays inside its word and reads as a blank there, so "Relative intensity"
// is a single header.
TEST_F(Respect, APeakListIsReadAfterItsMarkerInGroupsOfThree) {
  // The UTF-8 bytes of a no-break space.
  const std::string nbsp = "\xC2\xA0";
  struct Case {
    const char* name;
    std::string text;
    Texts columns;
    std::vector<Texts> rows;
  };
  const Case cases[] = {
      {"a header and six numbers give two peaks",
       "m/z int. rel.int. m/z Intensity Relative" + nbsp + "intensity 41.5 120 12 57.1 900 90",
       {"m/z", "Intensity", "Relative intensity"},
       {{"41.5", "120", "12"}, {"57.1", "900", "90"}}},
      {"a header alone gives no peaks",
       "m/z int. rel.int. m/z Intensity Relative" + nbsp + "intensity",
       {"m/z", "Intensity", "Relative intensity"},
       {}},
      // Without the marker nothing is read, not the text from its eighth character on.
      {"no marker, no peaks", "m/z int. rel. int. m/z Intensity Relative 41.5 120 12", {}, {}},
      {"nothing after the marker", "m/z int. rel.int.", {}, {}},
      {"the first marker counts, with the one character after it",
       "rel.int.|a b c 1 2 rel.int. 3 4 5",
       {"a", "b", "c"},
       {{"1", "2", "rel.int."}, {"3", "4", "5"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResultTable peaks = respectDB::parse_peak_list(c.text, "PM000001");
    EXPECT_EQ(names(peaks), c.columns);
    ASSERT_EQ(peaks.row_count(), c.rows.size());
    for (std::size_t r = 0; r < c.rows.size(); ++r) {
      EXPECT_EQ(row_texts(peaks, r), c.rows[r]);
      EXPECT_EQ(peaks.row_labels[r], RowLabel{"PM000001"});
    }
  }
}

// A last group of one or two words, after a full header or inside the header itself, throws
// LayoutError, and the message names the accession.
TEST_F(Respect, APeakListEndingInAShortGroupFailsNamingItsAccession) {
  for (const std::string text :
       {"m/z int. rel.int. m/z Intensity Relative 41.5 120 12 57.1 900",
        "m/z int. rel.int. m/z Intensity Relative 41.5", "m/z int. rel.int. m/z Intensity"}) {
    SCOPED_TRACE(text);
    try {
      respectDB::parse_peak_list(text, "PM000001");
      ADD_FAILURE() << "no failure";
    } catch (const LayoutError& e) {
      EXPECT_NE(std::string(e.what()).find("PM000001"), std::string::npos) << e.what();
    }
  }
}

TEST_F(Respect, UnreadableRecordsStandAsEmptyRecordsAndTheListGoesOn) {
  // While `scope` lives, the client reports unreadable pages to `source`.
  NotingSource source;
  ScopedPageSource scope(source);
  // No table at all; a tag table without "Sub Tag"; a last peak without its third value; a
  // record the site does not hold (its answer has one table: the empty record, no failure).
  const Texts asked = {"PR010005", "PM013507", "PR010004", "PR010002", "PB000001", "PS058407"};
  auto items = take_all(respectDB::AccData(asked));
  ASSERT_EQ(items.size(), asked.size());
  for (std::size_t i = 0; i < asked.size(); ++i) {
    SCOPED_TRACE(asked[i]);
    const ResultTable& record = items[i].record;
    ASSERT_EQ(record.row_count(), 1u);
    EXPECT_EQ(record.row_labels[0], RowLabel{asked[i]});
    const bool read = asked[i] == "PM013507" || asked[i] == "PS058407";
    // A short last peak group spoils the peaks only: the record's fields stand.
    const bool fields = read || asked[i] == "PR010002";
    // Columns exist only where the fields could be read; peaks exist only for the two fully read
    // records.
    EXPECT_EQ(record.column_count() > 0, fields);
    EXPECT_EQ(items[i].peaks.row_count() > 0, read);
    if (!fields) {
      EXPECT_TRUE(items[i].peaks.empty());
      EXPECT_TRUE(items[i].kegg_compounds.empty());
    }
  }
  Texts named;
  for (const UnreadablePage& page : source.pages) {
    named.push_back(page.accession);
    EXPECT_EQ(page.url, respectDB::record_url(page.accession));
  }
  // PB000001 is not reported: an answer holding only the empty record is read as an empty record,
  // not as an unreadable page.
  EXPECT_EQ(named, (Texts{"PR010005", "PR010004", "PR010002"}));
  // The third report is PR010002, whose reason names its short last group of two values.
  EXPECT_NE(source.pages[2].reason.find("group of 2"), std::string::npos) << source.pages[2].reason;
  // Each page is fetched once: a page that cannot be read is not asked for again.
  EXPECT_EQ(sites.requests().size(), asked.size());
}

TEST_F(Respect, ARecordPageThatFailsEveryTryIsNamedWithItsStatus) {
  NotingSource source;
  ScopedPageSource scope(source);
  // The 503 answers cover exactly the tries of the first accession, so they run out just before
  // PS058407's request.
  sites.fail(kRecordPath, Failure{.status = 503, .times = http_settings().max_tries});
  auto items = take_all(respectDB::AccData({"PM013507", "PS058407"}));
  ASSERT_EQ(items.size(), 2u);
  // After its last try PM013507 stands as an empty record, still labelled, and is reported once
  // with status 503.
  EXPECT_EQ(items[0].record.column_count(), 0u);
  EXPECT_EQ(items[0].record.row_labels, std::vector<RowLabel>{"PM013507"});
  EXPECT_EQ(items[1].record.row_labels, std::vector<RowLabel>{"PS058407"});
  EXPECT_GT(items[1].record.column_count(), 0u);
  ASSERT_EQ(source.pages.size(), 1u);
  EXPECT_EQ(source.pages[0].accession, "PM013507");
  EXPECT_EQ(source.pages[0].http_status, 503);
  // max_tries requests for the first record and one for the second.
  EXPECT_EQ(sites.requests().size(), static_cast<std::size_t>(http_settings().max_tries) + 1);
}

TEST_F(Respect, RecordPagesAreReadOnlyAsTheCallerTakesThem) {
  // Creating the generator sends nothing, and one next() sends exactly one request.
  auto items = respectDB::AccData({"PM013507", "PS058407", "PT200001"});
  EXPECT_TRUE(sites.requests().empty());
  ASSERT_TRUE(items.next());
  EXPECT_EQ(sites.requests().size(), 1u);
  // An empty list gives no items.
  EXPECT_FALSE(take_all(respectDB::AccData({})).size());
}

// The answer gives the distinct linked accessions in the order first linked. no_match is true, and
// message equals kNoMatchText, exactly when there are none. Each search is one request, four empty
// texts included.
TEST_F(Respect, AKeywordAnswerGivesTheLinkedAccessionsOrSaysItMatchedNothing) {
  struct Case {
    const char* name;
    Texts fields;  // name, formula, exact mass, tolerance
    Texts found;
  };
  const Case cases[] = {
      // Each hit is linked twice, on its accession and on its title: one record each, in the
      // order first linked.
      {"name", {"naringenin", "", "", ""}, {"PM013507"}},
      {"formula", {"", "C6H12O6", "", ""}, {"PT200001"}},
      {"exact mass", {"", "", "192.0634", "0.01"}, {"PS058407", "PB000404"}},
      {"nothing found", {"unobtainium", "", "", ""}, {}},
      {"four empty texts", {"", "", "", ""}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sites.clear_requests();
    const respectDB::KeywordResult result =
        respectDB::Keyword(c.fields[0], c.fields[1], c.fields[2], c.fields[3]);
    EXPECT_EQ(result.accessions, c.found);
    EXPECT_EQ(result.no_match, c.found.empty());
    EXPECT_EQ(result.message, c.found.empty() ? respectDB::kNoMatchText : "");
    EXPECT_EQ(sites.requests().size(), 1u);
  }
}

TEST_F(Respect, AKeywordAnswerThatCannotBeReadFails) {
  // A keyword answer that cannot be fetched throws instead of giving no_match.
  sites.fail(kKeywordPath, Failure{.status = 404});
  EXPECT_THROW(respectDB::Keyword("naringenin", "", "", ""), FetchError);
}

TEST_F(Respect, OnlyCapitalLettersFollowedByDigitsAreAccessions) {
  // Going by these cases, an accession is capital letters followed by digits and nothing else:
  // "A1" passes, while "PM", lower case, trailing letters, separators, path text and a line end
  // fail.
  for (const char* good : {"PM013507", "PS058407", "A1"})
    EXPECT_TRUE(respectDB::is_respect_accession(good)) << good;
  for (const char* bad :
       {"", "PM", "013507", "pm013507", "PM013507a", "PM-013507", "PM 013507", "../PM013507",
        "PM013507/..", "PM013507.png", "..", "/tmp/PM1", "PM013507\n", "\xC3\x84M013507"})
    EXPECT_FALSE(respectDB::is_respect_accession(bad)) << bad;
  // The ArgumentError message quotes the rejected text in double quotes.
  try {
    respectDB::require_respect_accession("../x", "draw_peak");
    ADD_FAILURE() << "no failure";
  } catch (const ArgumentError& e) {
    EXPECT_NE(std::string(e.what()).find("\"../x\""), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace metaweave
