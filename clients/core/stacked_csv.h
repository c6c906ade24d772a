#pragma once
// Tables stacked one below the other and written as one CSV file, without laying them out on
// one grid first. The file is byte for byte csv_text of the tables stacked with
// append_rows_into, but memory goes with the cells the tables hold, not with rows × columns:
// a stack of a thousand one-column tables, each with a column of its own, would otherwise hold
// a thousand empty cells in every row.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "clients/core/result_table.h"

namespace metaweave {

class StackedCsv {
 public:
  /// Puts `part` below the tables added so far: its columns land on the columns of the same
  /// name (a repeated name on the repeated column of the same rank), the others are added.
  void add(ResultTable part);

  /// The stack as CSV text (what write() writes).
  std::string text() const;
  /// Writes the stack to `path`, whole.
  void write(const std::filesystem::path& path) const;

  std::size_t row_count() const;

 private:
  struct Part {
    ResultTable table;
    std::vector<std::size_t> target;  // the stack's column of each of the part's columns
  };
  template <typename Sink>
  void emit(Sink&& sink) const;

  std::vector<ColumnName> columns_;
  std::map<ColumnName, std::vector<std::size_t>> positions_;
  std::optional<std::string> row_label_name_;
  std::vector<Part> parts_;
};

}  // namespace metaweave
