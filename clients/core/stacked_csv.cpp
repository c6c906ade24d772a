#include "clients/core/stacked_csv.h"

#include "clients/core/atomic_file.h"
#include "clients/core/csv.h"

namespace metaweave {

void StackedCsv::add(ResultTable part) {
  Part placed;
  placed.target.resize(part.columns.size());
  std::map<ColumnName, std::size_t> used;
  for (std::size_t j = 0; j < part.columns.size(); ++j) {
    auto& rank = used[part.columns[j]];
    auto& at = positions_[part.columns[j]];
    if (rank < at.size()) {
      placed.target[j] = at[rank];
    } else {
      placed.target[j] = columns_.size();
      columns_.push_back(part.columns[j]);
      at.push_back(placed.target[j]);
    }
    ++rank;
  }
  if (!row_label_name_) row_label_name_ = part.row_label_name;
  placed.table = std::move(part);
  parts_.push_back(std::move(placed));
}

std::size_t StackedCsv::row_count() const {
  std::size_t rows = 0;
  for (const Part& part : parts_) rows += part.table.row_count();
  return rows;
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
  // One row at a time: its cells go to their columns, the rest of the line is empty fields.
  std::vector<const Cell*> row(columns_.size());
  for (const Part& part : parts_) {
    const ResultTable& table = part.table;
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
      std::fill(row.begin(), row.end(), nullptr);
      for (std::size_t j = 0; j < table.columns.size() && j < table.rows[r].size(); ++j)
        row[part.target[j]] = &table.rows[r][j];
      line.clear();
      append_csv_field(line, row_label_text(table.row_labels[r]));
      for (const Cell* cell : row) {
        line += ',';
        if (cell) append_csv_field(line, cell_text(*cell));
      }
      line += '\n';
      sink(line);
    }
  }
}

std::string StackedCsv::text() const {
  std::string out;
  emit([&out](const std::string& line) { out += line; });
  return out;
}

void StackedCsv::write(const std::filesystem::path& path) const {
  AtomicFile file(path);
  emit([&file](const std::string& line) { file.write(line); });
  file.commit();
}

}  // namespace metaweave
