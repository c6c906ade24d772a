#pragma once
// Tables stacked one below the other and written as one CSV file, without holding them. The
// file is byte for byte csv_text of the tables stacked with append_rows_into, but each row goes
// to a scratch file as its table comes, so memory stays that of one table however long the
// list: a section of two thousand entry pages can be hundreds of megabytes of text, and a stack
// of a thousand one-column tables on one grid would hold a thousand cells in every row.

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "clients/core/result_table.h"

namespace metaweave {

class StackedCsv {
 public:
  StackedCsv();
  ~StackedCsv();
  StackedCsv(const StackedCsv&) = delete;
  StackedCsv& operator=(const StackedCsv&) = delete;

  /// Puts `part` below the tables added so far: its columns land on the columns of the same
  /// name (a repeated name on the repeated column of the same rank), the others are added.
  /// Fails with FileError when the scratch file cannot be written.
  void add(ResultTable part);

  /// The stack as CSV text (what write() writes).
  std::string text() const;
  /// Writes the stack to `path`, whole.
  void write(const std::filesystem::path& path) const;

  std::size_t row_count() const { return rows_; }

 private:
  template <typename Sink>
  void emit(Sink&& sink) const;

  std::vector<ColumnName> columns_;
  std::map<ColumnName, std::vector<std::size_t>> positions_;
  std::optional<std::string> row_label_name_;
  // Each row as its line, with the number of columns there were when it came: columns are
  // only ever added at the end, so a row needs only empty fields after it to reach the width.
  std::FILE* spill_;
  std::size_t rows_ = 0;
};

}  // namespace metaweave
