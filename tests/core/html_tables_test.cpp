#include "clients/core/html_tables.h"

#include <gtest/gtest.h>

#include "clients/core/csv.h"
#include "clients/core/error.h"

namespace metaweave {
namespace {

std::vector<std::string> texts(const std::vector<Cell>& row) {
  std::vector<std::string> out;
  for (const auto& c : row) out.push_back(is_missing(c) ? "<missing>" : cell_text(c));
  return out;
}

using namespace std::string_literals;
using Names = std::vector<ColumnName>;
using Texts = std::vector<std::string>;

TEST(PageTables, HeaderComesFromTheHeadSectionOrLeadingHeaderRows) {
  struct Case {
    const char* html;
    bool first_row_header;
    Names columns;
    std::size_t rows;
  };
  const Case cases[] = {
      {"<table><thead><tr><td>a</td><td>b</td></tr></thead><tr><td>1</td><td>2</td></tr></table>",
       false,
       {"a", "b"},
       1},
      {"<table><tr><th>a</th><th>b</th></tr><tr><th>x</th><td>2</td></tr></table>",
       false,
       {"a", "b"},
       1},
      {"<table><tr><td>a</td><td>b</td></tr><tr><td>1</td><td>2</td></tr></table>",
       false,
       {0LL, 1LL},
       2},
      {"<table><tr><td>a</td><td>b</td></tr><tr><td>1</td><td>2</td></tr></table>",
       true,
       {"a", "b"},
       1},
      // A label/value list: only the leading divider row is a header.
      {"<table><tr><th colspan=2>Record</th></tr><tr><th>Version</th><td>5.0</td></tr>"
       "<tr><th colspan=2>Taxonomy</th></tr></table>",
       false,
       {"Record", "Record"},
       2},
  };
  for (const auto& c : cases) {
    auto tables = parse_page_tables(c.html, c.first_row_header);
    ASSERT_EQ(tables.size(), 1u) << c.html;
    EXPECT_EQ(tables[0].columns, c.columns) << c.html;
    EXPECT_EQ(tables[0].row_count(), c.rows) << c.html;
  }
}

TEST(PageTables, SeveralHeaderRowsNameAColumnByItsSequenceOfHeaderCells) {
  auto t = parse_page_tables(
      "<table><thead><tr><th rowspan=2>Name</th><th colspan=2>Mass</th></tr>"
      "<tr><th>Min</th><th>Max</th></tr></thead><tr><td>x</td><td>1</td><td>2</td></tr></table>")
      [0];
  EXPECT_EQ(t.columns, (Names{std::vector<std::string>{"Name", "Name"},
                              std::vector<std::string>{"Mass", "Min"},
                              std::vector<std::string>{"Mass", "Max"}}));
  EXPECT_EQ(column_name_text(t.columns[0]), "Name");
  EXPECT_EQ(column_name_text(t.columns[1]), "Mass Min");
}

TEST(PageTables, SpansFillEveryPositionAndShortRowsArePadded) {
  auto t = parse_page_tables(
      "<table><tr><th>a</th><th>b</th><th>c</th></tr>"
      "<tr><td rowspan=2>r</td><td colspan=2>wide</td></tr>"
      "<tr><td>x</td></tr>"
      "<tr><td>only</td></tr></table>")[0];
  ASSERT_EQ(t.row_count(), 3u);
  EXPECT_EQ(texts(t.rows[0]), (Texts{"r", "wide", "wide"}));
  EXPECT_EQ(texts(t.rows[1]), (Texts{"r", "x", "<missing>"}));
  EXPECT_EQ(texts(t.rows[2]), (Texts{"only", "<missing>", "<missing>"}));
  EXPECT_EQ(t.row_labels, (std::vector<RowLabel>{0LL, 1LL, 2LL}));
}

TEST(PageTables, RowspanReachingPastTheRowsOwnCells) {
  auto t = parse_page_tables(
      "<table><tr><td>a</td><td rowspan=2>b</td></tr><tr><td>c</td></tr></table>")[0];
  EXPECT_EQ(texts(t.rows[1]), (Texts{"c", "b"}));
}

// Row and column spans together: a row's own cells take their positions first, a cell carried
// down by a rowspan follows them where they took its place, and keeps its column below.
TEST(PageTables, SpansOfRowsAndColumnsTogether) {
  struct Case {
    const char* what;
    const char* html;
    const char* csv;
  };
  const Case cases[] = {
      {"a colspan over a carried cell pushes it right, and a later row stays whole",
       "<table><tr><th>A</th><th>B</th><th>C</th></tr>"
       "<tr><td>a</td><td rowspan=2>b</td><td>c</td></tr>"
       "<tr><td colspan=2>x</td></tr>"
       "<tr><td>p</td><td>q</td><td>r</td></tr></table>",
       ",A,B,C\n0,a,b,c\n1,x,x,b\n2,p,q,r\n"},
      {"a pushed cell returns to its column in the rows below",
       "<table><tr><th>A</th><th>B</th><th>C</th></tr>"
       "<tr><td>a</td><td rowspan=3>b</td><td>c</td></tr>"
       "<tr><td colspan=2>x</td></tr>"
       "<tr><td>p</td><td>q</td></tr></table>",
       ",A,B,C\n0,a,b,c\n1,x,x,b\n2,p,b,q\n"},
      {"a carried cell after a short row keeps its column",
       "<table><tr><th>A</th><th>B</th><th>C</th></tr>"
       "<tr><td>a</td><td>b</td><td rowspan=2>c</td></tr>"
       "<tr><td>x</td></tr></table>",
       ",A,B,C\n0,a,b,c\n1,x,,c\n"},
      {"a cell spanning rows and columns fills the block",
       "<table><tr><th>A</th><th>B</th><th>C</th></tr>"
       "<tr><td rowspan=2 colspan=2>w</td><td>1</td></tr>"
       "<tr><td>2</td></tr></table>",
       ",A,B,C\n0,w,w,1\n1,w,w,2\n"},
      {"a rowspan reaching past the last row adds rows of the carried cells",
       "<table><tr><th>A</th><th>B</th></tr>"
       "<tr><td>a</td><td rowspan=3>b</td></tr>"
       "<tr><td>c</td></tr></table>",
       ",A,B\n0,a,b\n1,c,b\n2,,b\n"},
      {"a colspan wider than the header adds columns named by position",
       "<table><tr><th>A</th><th>B</th></tr>"
       "<tr><td colspan=3>w</td></tr>"
       "<tr><td>p</td><td>q</td></tr></table>",
       ",A,B,2\n0,w,w,w\n1,p,q,\n"},
      {"spans of 0, below 0 or not a number count as 1",
       "<table><tr><th>A</th><th>B</th><th>C</th></tr>"
       "<tr><td colspan=0>z</td><td rowspan=0>y</td><td colspan=-2 rowspan=x>v</td></tr>"
       "<tr><td>p</td><td>q</td><td>r</td></tr></table>",
       ",A,B,C\n0,z,y,v\n1,p,q,r\n"},
  };
  for (const auto& c : cases) {
    auto tables = parse_page_tables(c.html);
    ASSERT_EQ(tables.size(), 1u) << c.what;
    EXPECT_EQ(csv_text(tables[0]), c.csv) << c.what;
  }
}

TEST(CellText, WhiteSpaceRule) {
  struct Case {
    const char* raw;
    const char* text;
  };
  const Case cases[] = {
      {"  D-Glucose  ", "D-Glucose"},
      {"a\nb", "a b"},
      {"a\r\nb", "a b"},
      {"a  \n  b", "a b"},
      {"a\tb", "a\tb"},
      {"a\xC2\xA0"
       "b",
       "a\xC2\xA0"
       "b"},
      {"a\xC2\xA0 b", "a b"},
      {"\xC2\xA0", ""},
      {"6.93 g/L", "6.93 g/L"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(normalise_cell_text(c.raw), c.text) << c.raw;
}

TEST(PageTables, CellTextDropsMarkupAndEmptyCellsAreMissing) {
  auto t = parse_page_tables(
      "<table><tr><td>C<sub>6</sub>H<sub>12</sub>O<sub>6</sub></td><td>&nbsp;</td>"
      "<td><ul>\n<li>Blood</li>\n<li>Urine</li>\n</ul></td><td>PMID:&nbsp;123</td>"
      "<td>line<br>break</td><td></td></tr></table>")[0];
  EXPECT_EQ(texts(t.rows[0]), (Texts{"C6H12O6", "<missing>", "Blood Urine",
                                     "PMID:\xC2\xA0"
                                     "123",
                                     "linebreak", "<missing>"}));
}

TEST(PageTables, ColumnsOfNumbersHoldNumbersAsThePageWroteThem) {
  auto t = parse_page_tables(
      "<table><tr><th>v</th><th>t</th></tr><tr><td>1.50</td><td>1.96</td></tr>"
      "<tr><td></td><td>6.93 g/L</td></tr><tr><td>-3</td><td>2</td></tr></table>")[0];
  ASSERT_TRUE(std::holds_alternative<Number>(t.rows[0][0]));
  EXPECT_EQ(std::get<Number>(t.rows[0][0]).value, 1.5);
  EXPECT_EQ(cell_text(t.rows[0][0]), "1.50");
  EXPECT_TRUE(is_missing(t.rows[1][0]));
  EXPECT_TRUE(std::holds_alternative<std::string>(t.rows[0][1]));
}

TEST(PageTables, NestedTablesFollowTheirOuterTableWhichKeepsTheirText) {
  auto tables = parse_page_tables(
      "<table><tr><th>Synonyms</th><td><table><tr><th>Value</th></tr><tr><td>Dextrose</td></tr>"
      "</table></td></tr><tr><th>Spectra</th><td><table><tr><td>GC-MS</td></tr></table></td></tr>"
      "</table><table><tr><td>last</td></tr></table>");
  ASSERT_EQ(tables.size(), 4u);
  EXPECT_EQ(tables[0].row_count(), 2u);  // the nested rows are not rows of the outer table
  // Text content with the markup removed: nothing stands between "Value" and "Dextrose".
  EXPECT_EQ(cell_text(tables[0].rows[0][1]), "ValueDextrose");
  EXPECT_EQ(tables[1].columns, (Names{"Value"}));
  EXPECT_EQ(cell_text(tables[2].rows[0][0]), "GC-MS");
  EXPECT_EQ(cell_text(tables[3].rows[0][0]), "last");
}

TEST(PageTables, HeaderOnlyTableAndPagesWithoutTables) {
  auto header_only = parse_page_tables(
      "<table><thead><tr><th>HMDB ID</th><th>Name</th></tr></thead><tbody></tbody></table>");
  ASSERT_EQ(header_only.size(), 1u);
  EXPECT_EQ(header_only[0].columns, (Names{"HMDB ID", "Name"}));
  EXPECT_EQ(header_only[0].row_count(), 0u);

  EXPECT_TRUE(parse_page_tables("<html><body><p>no tables</p></body></html>").empty());
  EXPECT_TRUE(
      parse_page_tables("<html><!-- <table><tr><td>x</td></tr></table> --></html>").empty());
  EXPECT_TRUE(parse_page_tables("").empty());
}

TEST(PageTables, MalformedMarkupIsRecovered) {
  auto tables = parse_page_tables("<table><tr><td>a<td>b<tr><td>c</table>");
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(texts(tables[0].rows[0]), (Texts{"a", "b"}));
  EXPECT_EQ(texts(tables[0].rows[1]), (Texts{"c", "<missing>"}));
}

// The charset the HTTP answer declared counts; without one, the page's meta charset does.
TEST(PageTables, BytesAreReadInTheCharsetThatCounts) {
  // "146 °C" in UTF-8 and in ISO-8859-1.
  const std::string utf8 = "146 \xC2\xB0"s + "C";
  const std::string latin1 = "146 \xB0"s + "C";
  const std::string meta_latin1 = "<head><meta charset=\"iso-8859-1\"></head>";
  const std::string meta_utf8 = "<head><meta charset=\"utf-8\"></head>";
  auto page = [](const std::string& head, const std::string& cell) {
    return "<html>" + head + "<body><p>x</p><table><tr><td>" + cell + "</td></tr></table>";
  };
  struct Case {
    const char* what;
    std::string html;
    const char* declared;  // the answer's charset; "" when it gave none
    std::string cell;      // the cell of the table's first row, in UTF-8
  };
  const Case cases[] = {
      {"UTF-8, nothing declared", page("", utf8), "", utf8},
      {"nothing declared: a stray byte spoils only itself", "<p>\xFF</p>" + page("", utf8), "",
       utf8},
      {"UTF-8 declared, no meta", page("", utf8), "utf-8", utf8},
      {"a byte that is not UTF-8 spoils only itself", "<p>\xFF</p>" + page("", utf8), "UTF-8",
       utf8},
      {"the declared charset beats the meta charset", page(meta_latin1, utf8), "utf-8", utf8},
      {"ISO-8859-1 declared", page(meta_utf8, latin1), "iso-8859-1", utf8},
      {"nothing declared: the meta charset", page(meta_latin1, latin1), "", utf8},
      {"an unknown charset is no declaration", page(meta_latin1, latin1), "x-unheard-of", utf8},
      {"windows-1252 quotes and euro", page("", "\x93q\x94 \x80"), "windows-1252",
       "\xE2\x80\x9Cq\xE2\x80\x9D \xE2\x82\xAC"},
      {"ISO-8859-1 read as windows-1252", page("", "\x96"), "ISO-8859-1", "\xE2\x80\x93"},
      {"a charset libxml2 converts", page("", "\xC6\xFC\xCB\xDC"), "EUC-JP",
       "\xE6\x97\xA5\xE6\x9C\xAC"},
      {"a byte-order mark beats the declaration", "\xEF\xBB\xBF" + page("", utf8), "iso-8859-1",
       utf8},
  };
  for (const auto& c : cases) {
    auto tables = parse_page_tables(c.html, false, c.declared);
    ASSERT_EQ(tables.size(), 1u) << c.what;
    EXPECT_EQ(cell_text(tables[0].rows[0][0]), c.cell) << c.what;
  }
}

TEST(Utf8, InvalidBytesAreReplaced) {
  EXPECT_EQ(valid_utf8("ok \xE2\x9C\x93"), "ok \xE2\x9C\x93");
  EXPECT_EQ(valid_utf8("a\xFF"
                       "b"),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(valid_utf8("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD");  // overlong "/"
}

}  // namespace
}  // namespace metaweave

namespace metaweave {
namespace {

// Each table of the answer as written row by row.
std::vector<std::string> written_tables(const HttpResponse& answer, bool first_row_header) {
  std::vector<std::string> written;
  write_answer_tables_csv(answer, first_row_header, [&](std::size_t i, const TableCsv& table) {
    EXPECT_EQ(i, written.size());
    std::string& text = written.emplace_back();
    table.write([&](std::string_view piece) { text += piece; });
  });
  return written;
}

// A table written as it is laid out is the table held in memory, written: every header rule,
// every span, the padding of short rows, quoting, numbers, nesting, the charset.
TEST(PageTables, TablesWrittenRowByRowAreTheTablesReadByteForByte) {
  const char* const pages[] = {
      "<table><thead><tr><td>a</td><td>b</td></tr></thead><tr><td>1</td><td>2</td></tr></table>",
      "<table><tr><td>1</td><td>2</td></tr><thead><tr><th>late</th></tr></thead>"
      "<tr><td>3</td></tr></table>",
      "<table><tr><th>a</th><th>b</th></tr><tr><th>x</th><td>2</td></tr></table>",
      "<table><thead><tr><th rowspan=2>Name</th><th colspan=2>Mass</th></tr>"
      "<tr><th>Min</th><th>Max</th></tr></thead><tr><td>x</td><td>1</td><td>2</td></tr></table>",
      "<table><tr><th>A</th><th>B</th><th>C</th></tr>"
      "<tr><td>a</td><td rowspan=3>b</td><td>c</td></tr>"
      "<tr><td colspan=2>x</td></tr><tr><td>p</td><td>q</td></tr></table>",
      "<table><thead><tr><th>A</th><th rowspan=3 colspan=2>B</th></tr></thead></table>",
      "<table><tr><td colspan=3>w, \"quoted\"</td></tr><tr></tr><tr><td>1.5</td></tr>"
      "<tr><td>-2e3</td><td></td><td>x\ny</td></tr></table>",
      "<table><tr><td>outer<table><tr><td>inner</td></tr></table></td></tr></table>"
      "<table></table><table><tr><th>only a header</th></tr></table>",
      "<table><tr><th colspan=4>wide header</th></tr><tr><td>a</td></tr></table>",
  };
  for (const char* html : pages)
    for (bool first_row_header : {false, true}) {
      const HttpResponse answer{200, html, "text/html", "", ""};
      std::vector<std::string> held;
      for (const ResultTable& table : answer_tables(answer, first_row_header))
        held.push_back(csv_text(table));
      EXPECT_EQ(written_tables(answer, first_row_header), held)
          << html << "\nfirst row header: " << first_row_header;
    }
  const HttpResponse latin1{200,
                            "<table><tr><th>Caf\xE9ine</th></tr><tr><td>\xB5M</td></tr></table>",
                            "text/html; charset=ISO-8859-1", "", ""};
  EXPECT_EQ(written_tables(latin1, false), (Texts{",Caféine\n0,µM\n"}));
}

// What is held costs about 50 bytes a cell, what is written a few bytes a run: a page that
// spans out beyond what may be held is still written, whole.
TEST(PageTables, ATableTooLargeToHoldIsWrittenAsItIsLaidOut) {
  std::string html = "<table><tr><th>a</th></tr>";
  for (int r = 0; r < 5000; ++r) html += "<tr><td colspan=1000>x</td></tr>";
  html += "</table>";
  const HttpResponse answer{200, html, "text/html", "", ""};
  try {
    answer_tables(answer);
    ADD_FAILURE() << "held";
  } catch (const LayoutError& e) {
    EXPECT_EQ(std::string(e.what()), "table 1 would have 5 million cells");
  }
  const std::vector<std::string> written = written_tables(answer, false);
  ASSERT_EQ(written.size(), 1u);
  // Columns past the header's one cell are named by their position.
  std::string expected = ",a", cells;
  for (int c = 1; c < 1000; ++c) expected += "," + std::to_string(c);
  expected += "\n";
  for (int c = 0; c < 1000; ++c) cells += ",x";
  for (int r = 0; r < 5000; ++r) expected += std::to_string(r) + cells + "\n";
  const auto differ = std::mismatch(expected.begin(), expected.end(), written[0].begin()).first;
  EXPECT_TRUE(written[0] == expected)
      << written[0].size() << " bytes, not " << expected.size() << ", from byte "
      << differ - expected.begin() << ": " << written[0].substr(differ - expected.begin(), 40);
}

TEST(PageTables, TablesThatWouldExhaustMemoryFailSayingWhy) {
  const std::string small = "<table><tr><td>a</td></tr></table>";
  struct Case {
    std::string html;
    const char* message;
  };
  const Case cases[] = {
      {small + "<table><tr><td colspan=1000 rowspan=65534>x</td></tr></table>",
       "table 2 would have 65 million cells"},
      // Many rows under one wide cell: the width goes with every row.
      {"<table><tr><td colspan=1000>w</td></tr>" +
           [] {
             std::string rows;
             for (int i = 0; i < 3000; ++i) rows += "<tr><td></tr>";
             return rows;
           }() +
           "</table>",
       "table 1 would have 3 million cells"},
      // Tables each within bounds, too large together.
      {"<table><tr><td colspan=1000 rowspan=999>x</td></tr></table>"
       "<table><tr><td colspan=1000 rowspan=999>y</td></tr></table>",
       "the tables of the page would have 1 million cells"},
      // A short text copied to every position of a wide and tall cell.
      {"<table><tr><td colspan=1000 rowspan=999>" + std::string(17, 'x') + "</td></tr></table>",
       "the tables of the page would hold more than 16 MB of text"},
      // Each cell of a deep nest of tables holds the text of those inside it.
      {[] {
         std::string nest;
         for (int i = 0; i < 1000; ++i) nest += "<table><tr><td>";
         return nest + std::string(20000, 'x');
       }(),
       "the tables of the page would hold more than 16 MB of text"},
  };
  for (const Case& c : cases) {
    try {
      parse_page_tables(c.html);
      ADD_FAILURE() << c.message;
    } catch (const LayoutError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  // Spans a page of this size may well have stay as they are.
  EXPECT_EQ(parse_page_tables("<table><tr><td colspan=50 rowspan=200>x</td></tr></table>")
                .front()
                .column_count(),
            50u);
}

}  // namespace
}  // namespace metaweave
