/*
 * Tests ResultTable operations on small tables made by the helper `table`. append_rows merges
 * columns by name, and repeated names by rank, filling the missing cells. record_from_pairs turns
 * a name/value table into one labelled row. Row and column selections keep row labels and table
 * order, and parse_number accepts only plain decimal text.
 */
#include "clients/core/result_table.h"

#include <gtest/gtest.h>

#include "clients/core/error.h"

namespace metaweave {
namespace {

// A row with no label given is labelled with its index as a long long, so leaving out labels
// numbers the rows from 0.
ResultTable table(std::vector<ColumnName> columns, std::vector<std::vector<Cell>> rows,
                  std::vector<RowLabel> labels = {}) {
  ResultTable t;
  t.columns = std::move(columns);
  for (std::size_t i = 0; i < rows.size(); ++i)
    t.add_row(i < labels.size() ? labels[i] : RowLabel{static_cast<long long>(i)},
              std::move(rows[i]));
  return t;
}

Cell text(const char* s) {
  return std::string(s);
}

TEST(AppendRows, ColumnsOfBThatALacksFollowAndAreMissingInARows) {
  auto a = table({"Property", "Value"}, {{text("logP"), text("-2.9")}}, {"HMDB0000122"});
  auto b = table({"Property", "Value", "Source"}, {{text("pKa"), text("11.3"), text("ChemAxon")}},
                 {"HMDB0000064"});
  // The "Source" column exists only in b, so it is appended after a's columns and holds a missing
  // cell in a's row. The labels of both tables are carried over.
  auto out = append_rows(a, b);
  EXPECT_EQ(out.columns, (std::vector<ColumnName>{"Property", "Value", "Source"}));
  ASSERT_EQ(out.row_count(), 2u);
  EXPECT_TRUE(is_missing(out.rows[0][2]));
  EXPECT_EQ(cell_text(out.rows[1][2]), "ChemAxon");
  EXPECT_EQ(out.row_labels, (std::vector<RowLabel>{"HMDB0000122", "HMDB0000064"}));
}

TEST(AppendRows, EmptyTableIsTheNeutralStartAndRenumberingCountsFromZero) {
  auto b = table({"x"}, {{text("1")}, {text("2")}}, {"A", "A"});
  // Appending to a default table returns b unchanged, including its repeated label "A".
  EXPECT_EQ(append_rows(ResultTable{}, b), b);
  // With renumber set, every label is replaced by its position, 0 to 3, instead of keeping
  // "A","A".
  auto renumbered = append_rows(b, b, /*renumber=*/true);
  EXPECT_EQ(renumbered.row_labels, (std::vector<RowLabel>{0LL, 1LL, 2LL, 3LL}));
}

TEST(AppendRows, ColumnsBComingInAnotherOrderLandUnderTheirNames) {
  auto a = table({"a", "b"}, {{text("a1"), text("b1")}});
  auto b = table({"c", "b", "a"}, {{text("c2"), text("b2"), text("a2")}});
  // a's column order is kept and b's new column c is appended. b's cells move under the columns
  // with matching names, whatever their order in b.
  auto out = append_rows(a, b);
  EXPECT_EQ(out.columns, (std::vector<ColumnName>{"a", "b", "c"}));
  EXPECT_EQ(cell_text(out.rows[1][0]), "a2");
  EXPECT_EQ(cell_text(out.rows[1][1]), "b2");
  EXPECT_EQ(cell_text(out.rows[1][2]), "c2");
  EXPECT_TRUE(is_missing(out.rows[0][2]));
}

TEST(AppendRows, RepeatedNamesPairUpByRank) {
  auto a = table({"Status", "Status"}, {{text("s1"), text("s2")}});
  auto b = table({"Status", "Status", "Status"}, {{text("t1"), text("t2"), text("t3")}});
  // a's two "Status" columns pair with b's first two. b's third becomes a new column, missing in
  // a's row.
  auto out = append_rows(a, b);
  ASSERT_EQ(out.column_count(), 3u);
  EXPECT_EQ(cell_text(out.rows[1][1]), "t2");
  EXPECT_TRUE(is_missing(out.rows[0][2]));
}

TEST(RecordFromPairs, BuildsOneRowLabelledByTheIdentifier) {
  auto pairs = table({0LL, 1LL}, {{text("HMDB ID"), text("HMDB0000122")},
                                  {text("Common Name"), text("D-Glucose")}});
  // The columns here are named 0 and 1. Each row's first cell becomes a column name and its second
  // cell the value, in row order, and the identifier's value becomes the one row label.
  auto record = record_from_pairs(pairs, "HMDB ID");
  EXPECT_EQ(record.columns, (std::vector<ColumnName>{"HMDB ID", "Common Name"}));
  EXPECT_EQ(record.row_labels, (std::vector<RowLabel>{"HMDB0000122"}));
  EXPECT_EQ(cell_text(record.rows[0][1]), "D-Glucose");
}

TEST(RecordFromPairs, FailsUnlessTheIdentifierStandsExactlyOnce) {
  auto none = table({0LL, 1LL}, {{text("Common Name"), text("D-Glucose")}});
  auto twice = table({0LL, 1LL}, {{text("HMDB ID"), text("A")}, {text("HMDB ID"), text("B")}});
  // Both an absent identifier and a repeated one throw Error.
  EXPECT_THROW(record_from_pairs(none, "HMDB ID"), Error);
  EXPECT_THROW(record_from_pairs(twice, "HMDB ID"), Error);
}

TEST(ColumnSelections, KeepRowLabelsAndTableOrder) {
  auto t = table({"k", "v", "k"},
                 {{text("b"), text("1"), text("x")},
                  {text("a"), text("2"), text("y")},
                  {text("c"), text("3"), text("z")}},
                 {"r0", "r1", "r2"});
  // Rows are matched on the first column's text and kept in table order: asking for {"c","b"}
  // yields r0 before r2.
  auto kept = keep_rows_labelled(t, {"c", "b"});
  EXPECT_EQ(kept.row_labels, (std::vector<RowLabel>{"r0", "r2"}));

  auto deduped = remove_repeated_columns(t);
  EXPECT_EQ(deduped.columns, (std::vector<ColumnName>{"k", "v"}));
  // The first of the repeated "k" columns is kept: row 2 reads "c", not "z".
  EXPECT_EQ(cell_text(deduped.rows[2][0]), "c");

  auto cut = rename_column(first_columns(t, 2), "v", "Pubmed");
  EXPECT_EQ(cut.columns, (std::vector<ColumnName>{"k", "Pubmed"}));
  EXPECT_EQ(cut.row_labels, t.row_labels);

  // Every column named "k" goes, not only the first.
  auto removed = remove_columns(t, {"k"});
  EXPECT_EQ(removed.columns, (std::vector<ColumnName>{"v"}));
}

TEST(Numbers, ParseOnlyPlainDecimalText) {
  struct Case {
    const char* text;
    bool number;
  };
  // Trailing units, inf, nan, hex, a bare exponent, an empty string, a lone sign and a comma are
  // all rejected.
  for (auto c : {Case{"1.96", true}, Case{"-3", true}, Case{"+4.5", true}, Case{"1e-5", true},
                 Case{".5", true}, Case{"6.93 g/L", false}, Case{"inf", false}, Case{"nan", false},
                 Case{"0x10", false}, Case{"1e", false}, Case{"", false}, Case{"-", false},
                 Case{"1,234", false}})
    EXPECT_EQ(parse_number(c.text).has_value(), c.number) << c.text;
  // All the digits needed to read the value back are kept: 0.1 + 0.2 prints as
  // 0.30000000000000004.
  EXPECT_EQ(shortest_number_text(0.1 + 0.2), "0.30000000000000004");
  EXPECT_EQ(shortest_number_text(100), "100");
}

}  // namespace
}  // namespace metaweave
