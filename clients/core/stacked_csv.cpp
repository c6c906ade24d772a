/*
 * Stacks tables into one CSV without keeping their rows in memory. add maps each part's columns
 * onto the growing stack columns, then writes each row to an anonymous tmpfile as a finished CSV
 * line, preceded by two size_t values: the column count at that moment and the line's length. emit
 * writes the header from the final column list, rereads the scratch file from its start, and pads
 * each line with commas to the final width. text and write both go through emit, and add may still
 * be called afterwards.
 */
#include "clients/core/stacked_csv.h"

#include <cerrno>
#include <cstring>

#include "clients/core/atomic_file.h"
#include "clients/core/csv.h"
#include "clients/core/error.h"

namespace metaweave {

namespace {
void put_size(std::FILE* file, std::size_t n) {
  if (std::fwrite(&n, sizeof n, 1, file) != 1)
    throw FileError(std::string("cannot write a scratch file: ") + std::strerror(errno));
}
}  // namespace

StackedCsv::StackedCsv() : spill_(std::tmpfile()) {
  // The standard tmpfile is removed when it is closed or when the program ends.
  if (!spill_) throw FileError(std::string("cannot make a scratch file: ") + std::strerror(errno));
}

StackedCsv::~StackedCsv() {
  std::fclose(spill_);
}

// used counts the occurrences of each name so far in this part; positions_ lists the stack columns
// for each name, in order. With stack [A], part [A, B, A] maps to 0, then B to a new column 1,
// then the second A (rank 1, but only one A column exists) to a new column 2. A later part [A, A]
// lands on columns 0 and 2.
void StackedCsv::add(ResultTable part) {
  std::vector<std::size_t> target(part.columns.size());
  std::map<ColumnName, std::size_t> used;
  for (std::size_t j = 0; j < part.columns.size(); ++j) {
    auto& rank = used[part.columns[j]];
    auto& at = positions_[part.columns[j]];
    if (rank < at.size()) {
      target[j] = at[rank];
    } else {
      target[j] = columns_.size();
      columns_.push_back(part.columns[j]);
      at.push_back(target[j]);
    }
    ++rank;
  }
  // The first part that has a row label name supplies the header's first field; later names are
  // ignored.
  if (!row_label_name_) row_label_name_ = part.row_label_name;

  const std::size_t width = columns_.size();
  std::vector<const Cell*> row(width);
  std::string line;
  for (std::size_t r = 0; r < part.rows.size(); ++r) {
    std::fill(row.begin(), row.end(), nullptr);
    // A row shorter than its part's columns leaves null slots; cells beyond the column count are
    // dropped.
    for (std::size_t j = 0; j < part.columns.size() && j < part.rows[r].size(); ++j)
      row[target[j]] = &part.rows[r][j];
    line.clear();
    append_csv_field(line, row_label_text(part.row_labels[r]));
    for (const Cell* cell : row) {
      line += ',';
      // A null slot, meaning a stack column this part lacks, becomes an empty field between
      // commas.
      if (cell) append_csv_field(line, cell_text(*cell));
    }
    put_size(spill_, width);
    put_size(spill_, line.size());
    if (std::fwrite(line.data(), 1, line.size(), spill_) != line.size())
      throw FileError(std::string("cannot write a scratch file: ") + std::strerror(errno));
    ++rows_;
  }
}

template <typename Sink>
void StackedCsv::emit(Sink&& sink) const {
  std::string line;
  append_csv_field(line, row_label_name_.value_or(std::string()));
  for (const ColumnName& name : columns_) {
    line += ',';
    append_csv_field(line, column_name_text(name));
  }
  line += '\n';
  sink(line);
  // Flushing and then seeking to the start turns the stream from writing to reading.
  if (std::fflush(spill_) != 0 || std::fseek(spill_, 0, SEEK_SET) != 0)
    throw FileError(std::string("cannot read a scratch file: ") + std::strerror(errno));
  for (std::size_t r = 0; r < rows_; ++r) {
    std::size_t width = 0, length = 0;
    if (std::fread(&width, sizeof width, 1, spill_) != 1 ||
        std::fread(&length, sizeof length, 1, spill_) != 1)
      throw FileError("cannot read a scratch file");
    line.resize(length);
    if (std::fread(line.data(), 1, length, spill_) != length)
      throw FileError("cannot read a scratch file");
    // A row written when the stack had 2 columns, read back with 5, gets 3 commas, one empty field
    // for each column added since.
    line.append(columns_.size() - width, ',');
    line += '\n';
    sink(line);
  }
  // Later rows are added at the end.
  std::fseek(spill_, 0, SEEK_END);
}

std::string StackedCsv::text() const {
  std::string out;
  emit([&out](const std::string& line) { out += line; });
  return out;
}

void StackedCsv::write(const std::filesystem::path& path) const {
  AtomicFile file(path);
  emit([&file](const std::string& line) { file.write(line); });
  // commit is reached only if every line was emitted without a throw.
  file.commit();
}

}  // namespace metaweave
