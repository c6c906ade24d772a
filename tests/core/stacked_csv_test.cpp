// A stack written without a common grid is the same file as the tables stacked on one.
#include "clients/core/stacked_csv.h"

#include <gtest/gtest.h>

#include "clients/core/csv.h"

namespace metaweave {
namespace {

ResultTable table(std::vector<ColumnName> columns, std::vector<std::vector<Cell>> rows,
                  RowLabel label, std::optional<std::string> label_name = std::nullopt) {
  ResultTable t;
  t.columns = std::move(columns);
  t.row_label_name = std::move(label_name);
  for (auto& row : rows) t.add_row(label, std::move(row));
  return t;
}

TEST(StackedCsv, WritesWhatStackingOnOneGridWrites) {
  const std::vector<std::vector<ResultTable>> stacks = {
      {},
      {table({"A", "B"}, {{std::string("1"), Number{2, "2"}}}, std::string("x"))},
      // Each part a column of its own, as the pathways of a lookup.
      {table({"HMDB1"}, {{std::string("p")}, {std::string("q")}}, 0LL),
       table({"HMDB2"}, {{std::string("r")}}, 0LL), table({"HMDB1"}, {{std::string("s")}}, 0LL)},
      // Repeated names land on the repeated column of the same rank; new ones are added.
      {table({"A", "A"}, {{std::string("1"), std::string("2")}}, std::string("x")),
       table({"A", "B", "A", "A"},
             {{std::string("3"), std::string("4"), std::string("5"), std::string("6")}},
             std::string("y"), std::string("ids"))},
      // Missing cells, quoting, a short row, multi-row header names, numbers.
      {table({std::vector<std::string>{"Top", "Sub"}, 7LL}, {{Cell{}, std::string("a,\"b\"")}},
             std::string("r1")),
       table({"C"}, {{}}, std::string("r2")),
       table({7LL, "C"}, {{Number{1.5, "1.50"}, std::string("line\nbreak")}}, 3LL)},
  };
  for (const auto& parts : stacks) {
    ResultTable grid;
    StackedCsv stacked;
    for (const ResultTable& part : parts) {
      append_rows_into(grid, part);
      stacked.add(part);
    }
    EXPECT_EQ(stacked.text(), csv_text(grid));
  }
}

}  // namespace
}  // namespace metaweave
