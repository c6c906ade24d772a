/*
 * Holds result tables as named columns of cells with one label per row, and the functions that
 * build, stack, reshape and print them. Cells, column names and row labels are variants that the
 * *_text functions turn into plain text. append_rows_into stacks tables by matching column names;
 * paged_table uses it to join pages. record_from_pairs turns a label/value table into one wide
 * row. The column and row filters take a table by value and return it reshaped.
 */
#include "clients/core/result_table.h"

#include <charconv>
#include <cmath>
#include <map>

#include "clients/core/error.h"

namespace metaweave {

std::optional<std::size_t> ResultTable::find_column(const ColumnName& name) const {
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (columns[i] == name) return i;
  return std::nullopt;
}

void ResultTable::add_row(RowLabel label, std::vector<Cell> cells) {
  // A short row is padded with empty cells and a long one is cut, so each row added here has one
  // cell per column.
  cells.resize(columns.size());
  row_labels.push_back(std::move(label));
  rows.push_back(std::move(cells));
}

std::string shortest_number_text(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char buf[64];
  // With no format given, to_chars writes the shortest text that reads back as the same double.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, end);
}

std::optional<double> parse_finite_number(const std::string& text) {
  // parse_number turns an overflowing text such as "1e999" into infinity through strtod; this
  // check refuses it.
  const auto value = parse_number(text);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::optional<double> parse_number(const std::string& text) {
  // Strict decimal syntax: [+-] digits [. digits] [e [+-] digits], with at least one digit in
  // the mantissa. from_chars alone would also take "inf", "nan" and hex forms.
  std::size_t i = 0, n = text.size();
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exp_digits = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++exp_digits;
    // "5e" and "5e+" are refused, since the whole text must be the number.
    if (exp_digits == 0) return std::nullopt;
  }
  if (i != n) return std::nullopt;
  // from_chars takes no leading "+". The text cannot be empty here, because a text without digits
  // has already returned.
  const char* first = text.data() + (text[0] == '+' ? 1 : 0);
  double value = 0;
  auto [end, ec] = std::from_chars(first, text.data() + n, value);
  if (ec == std::errc::result_out_of_range) {
    // Overflow or underflow: still a number as written; strtod gives the rounded value.
    value = std::strtod(text.c_str(), nullptr);
  } else if (ec != std::errc() || end != text.data() + n) {
    return std::nullopt;
  }
  return value;
}

std::string cell_text(const Cell& c) {
  if (auto* s = std::get_if<std::string>(&c)) return *s;
  // A Number keeps the page's own text where it has one; only a Number without text is written in
  // its shortest form.
  if (auto* num = std::get_if<Number>(&c))
    return num->text.empty() ? shortest_number_text(num->value) : num->text;
  return {};
}

std::string column_name_text(const ColumnName& name) {
  if (auto* s = std::get_if<std::string>(&name)) return *s;
  if (auto* i = std::get_if<long long>(&name)) return std::to_string(*i);
  std::string out;
  const std::string* previous = nullptr;
  for (const auto& part : std::get<std::vector<std::string>>(name)) {
    // Only a part equal to the one just written is skipped, so the parts ("Mass", "Mass") give
    // "Mass" and ("Mass", "Average") give "Mass Average". An empty part adds no space.
    if (previous && *previous == part) continue;
    if (!out.empty() && !part.empty()) out += ' ';
    out += part;
    previous = &part;
  }
  return out;
}

std::string row_label_text(const RowLabel& label) {
  if (auto* s = std::get_if<std::string>(&label)) return *s;
  return std::to_string(std::get<long long>(label));
}

void append_rows_into(ResultTable& into, ResultTable b, bool renumber) {
  // When `into` is empty and labels are kept, b is taken whole, with its column order and repeats
  // unchanged.
  if (into.empty() && !renumber) {
    into = std::move(b);
    return;
  }
  // Where each of b's columns lands in the result; b's columns that `into` lacks are added.
  // A repeated name in b maps to the repeated column of `into` of the same rank.
  std::vector<std::size_t> target(b.columns.size());
  std::map<ColumnName, std::vector<std::size_t>> positions;
  for (std::size_t i = 0; i < into.columns.size(); ++i) positions[into.columns[i]].push_back(i);
  std::map<ColumnName, std::size_t> used;
  for (std::size_t j = 0; j < b.columns.size(); ++j) {
    // For example, if `into` has [A, B, A] and b has [A, A, A, C], b's first A lands at 0 and its
    // second at 2. The third A is added at 3 and C at 4.
    auto& rank = used[b.columns[j]];
    auto& pos = positions[b.columns[j]];
    if (rank < pos.size()) {
      target[j] = pos[rank];
    } else {
      target[j] = into.columns.size();
      into.columns.push_back(b.columns[j]);
      pos.push_back(target[j]);
    }
    ++rank;
  }
  const std::size_t width = into.columns.size();
  // Old rows get empty cells for the columns b added, so every row stays as wide as the column
  // list.
  for (auto& row : into.rows) row.resize(width);
  into.rows.reserve(into.rows.size() + b.rows.size());
  // Cells past b's column count are dropped, and the columns a short row lacks stay empty.
  for (std::size_t r = 0; r < b.rows.size(); ++r) {
    std::vector<Cell> cells(width);
    for (std::size_t j = 0; j < b.columns.size() && j < b.rows[r].size(); ++j)
      cells[target[j]] = std::move(b.rows[r][j]);
    into.rows.push_back(std::move(cells));
    into.row_labels.push_back(std::move(b.row_labels[r]));
  }
  if (!into.row_label_name) into.row_label_name = std::move(b.row_label_name);
  // Renumbering covers the old rows too, so the labels run 0, 1, 2, … in row order.
  if (renumber)
    for (std::size_t r = 0; r < into.row_labels.size(); ++r)
      into.row_labels[r] = static_cast<long long>(r);
}

ResultTable append_rows(const ResultTable& a, const ResultTable& b, bool renumber) {
  ResultTable out = a;
  append_rows_into(out, b, renumber);
  return out;
}

ResultTable label_rows(ResultTable table, const RowLabel& label) {
  for (auto& l : table.row_labels) l = label;
  return table;
}

ResultTable record_from_pairs(const ResultTable& pairs, const std::string& id_label) {
  // Each row must also hold two cells: the first is read as the label and the second as its value.
  // Any further cells are ignored.
  if (pairs.column_count() < 2)
    throw LayoutError("record_from_pairs needs a label and a value column");
  ResultTable record;
  std::vector<Cell> values;
  std::optional<RowLabel> id;
  int id_rows = 0;
  for (const auto& row : pairs.rows) {
    std::string label = cell_text(row[0]);
    if (label == id_label) {
      ++id_rows;
      id = cell_text(row[1]);
    }
    // The id pair becomes a column too, so the record has one column per row of pairs, in row
    // order.
    record.columns.emplace_back(std::move(label));
    values.push_back(row[1]);
  }
  if (id_rows != 1)
    throw LayoutError("the label \"" + id_label + "\" stands " + std::to_string(id_rows) +
                      " times instead of once");
  record.add_row(std::move(*id), std::move(values));
  return record;
}

ResultTable filled_record(const std::vector<ColumnName>& columns, const std::string& text,
                          const RowLabel& label) {
  ResultTable t;
  t.columns = columns;
  t.add_row(label, std::vector<Cell>(columns.size(), Cell{text}));
  return t;
}

namespace {
// Keeps the columns whose positions are flagged.
ResultTable keep_columns(ResultTable table, const std::vector<bool>& keep) {
  ResultTable out;
  out.row_labels = std::move(table.row_labels);
  out.row_label_name = std::move(table.row_label_name);
  for (std::size_t i = 0; i < table.columns.size(); ++i)
    if (keep[i]) out.columns.push_back(std::move(table.columns[i]));
  out.rows.reserve(table.rows.size());
  for (auto& row : table.rows) {
    std::vector<Cell> cells;
    cells.reserve(out.columns.size());
    // Cells are picked by the same flags as the names, so each row must be as wide as the column
    // list.
    for (std::size_t i = 0; i < row.size(); ++i)
      if (keep[i]) cells.push_back(std::move(row[i]));
    out.rows.push_back(std::move(cells));
  }
  return out;
}
}  // namespace

ResultTable first_columns(ResultTable table, std::size_t n) {
  std::vector<bool> keep(table.columns.size());
  // An n past the column count keeps every column. An n of 0 keeps none, but the rows stay as
  // empty rows with their labels.
  for (std::size_t i = 0; i < keep.size(); ++i) keep[i] = i < n;
  return keep_columns(std::move(table), keep);
}

ResultTable rename_column(ResultTable table, const ColumnName& from, const ColumnName& to) {
  // Only the first column with that name is renamed. If no column has the name, the table comes
  // back unchanged.
  if (auto i = table.find_column(from)) table.columns[*i] = to;
  return table;
}

ResultTable remove_columns(ResultTable table, const std::vector<ColumnName>& names) {
  std::vector<bool> keep(table.columns.size(), true);
  for (std::size_t i = 0; i < keep.size(); ++i)
    for (const auto& n : names)
      if (table.columns[i] == n) keep[i] = false;
  return keep_columns(std::move(table), keep);
}

ResultTable remove_repeated_columns(ResultTable table) {
  std::vector<bool> keep(table.columns.size(), true);
  std::set<ColumnName> seen;
  // The first column of each name is kept. Names compare as whole variants, so 5 and "5" are
  // different names.
  for (std::size_t i = 0; i < keep.size(); ++i) keep[i] = seen.insert(table.columns[i]).second;
  return keep_columns(std::move(table), keep);
}

ResultTable keep_rows_labelled(ResultTable table, const std::set<std::string>& labels) {
  ResultTable out;
  out.columns = std::move(table.columns);
  out.row_label_name = std::move(table.row_label_name);
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    // Rows are chosen by the text of their first cell, not by their row label. A row without cells
    // is dropped, and kept rows keep their labels.
    if (table.rows[r].empty() || !labels.count(cell_text(table.rows[r][0]))) continue;
    out.rows.push_back(std::move(table.rows[r]));
    out.row_labels.push_back(std::move(table.row_labels[r]));
  }
  return out;
}

}  // namespace metaweave
