#pragma once
// ResultTable: the in-memory table that every client produces and every run writes.

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace metaweave {

/// A number in a cell. `text` is the number as the page wrote it; empty for a number computed
/// here, which is then written in the shortest form that reads back to the same value.
struct Number {
  double value = 0;
  std::string text;

  friend bool operator==(const Number& a, const Number& b) { return a.value == b.value; }
};

/// Missing, text, or a number.
using Cell = std::variant<std::monostate, std::string, Number>;

/// A column name: text, a position number (tables without a header row), or the sequence of
/// header texts from top to bottom (tables whose header has several rows).
using ColumnName = std::variant<std::string, long long, std::vector<std::string>>;

/// A row label: text (an accession, a name) or a whole number.
using RowLabel = std::variant<std::string, long long>;

struct ResultTable {
  std::vector<ColumnName> columns;
  std::vector<RowLabel> row_labels;     // one per row
  std::vector<std::vector<Cell>> rows;  // each row has one cell per column
  std::optional<std::string> row_label_name;

  std::size_t row_count() const { return rows.size(); }
  std::size_t column_count() const { return columns.size(); }
  bool empty() const { return columns.empty() && rows.empty(); }

  /// Position of the first column of that name, if any.
  std::optional<std::size_t> find_column(const ColumnName& name) const;

  /// Appends a row; its cells are padded with missing cells or cut to the column count.
  void add_row(RowLabel label, std::vector<Cell> cells);

  friend bool operator==(const ResultTable&, const ResultTable&) = default;
};

// Cell helpers.
inline bool is_missing(const Cell& c) {
  return std::holds_alternative<std::monostate>(c);
}
/// The cell as text: text as is, a number as written, missing as "".
std::string cell_text(const Cell& c);
/// The shortest decimal text that reads back to the same double.
std::string shortest_number_text(double value);
/// Reads `text` as a decimal number (sign, digits, fraction, exponent), the whole text or nothing.
std::optional<double> parse_number(const std::string& text);
/// parse_number(text) where it is finite: "1e999" is a number as written, but no value to
/// compute or draw with. nullopt otherwise.
std::optional<double> parse_finite_number(const std::string& text);

/// Column name as one text: a sequence of header texts is joined with spaces, leaving out a
/// part that repeats the one above it (a header cell spanning several header rows).
std::string column_name_text(const ColumnName& name);
std::string row_label_text(const RowLabel& label);

/// The rows of a, then those of b; columns of a, then those of b that a lacks. The empty table
/// is the neutral start. With `renumber`, rows are labelled 0, 1, 2, ... in order.
ResultTable append_rows(const ResultTable& a, const ResultTable& b, bool renumber = false);
/// Moves b's rows onto the end of `into` (the stacking loop of a run, without copying `into`).
void append_rows_into(ResultTable& into, ResultTable b, bool renumber = false);

/// The same table with every row labelled `label`.
ResultTable label_rows(ResultTable table, const RowLabel& label);

/// A one-row table built from label/value pairs (first and second column of `pairs`), labelled
/// with the value beside `id_label`. Fails unless exactly one row carries `id_label`.
ResultTable record_from_pairs(const ResultTable& pairs, const std::string& id_label);

/// A one-row table over `columns` whose every cell is `text`, labelled `label`.
ResultTable filled_record(const std::vector<ColumnName>& columns, const std::string& text,
                          const RowLabel& label);

// Column selections; every one keeps the row labels.
ResultTable first_columns(ResultTable table, std::size_t n);
ResultTable rename_column(ResultTable table, const ColumnName& from, const ColumnName& to);
ResultTable remove_columns(ResultTable table, const std::vector<ColumnName>& names);
ResultTable remove_repeated_columns(ResultTable table);
/// Keeps the rows whose first column holds one of `labels` (as text), in table order.
ResultTable keep_rows_labelled(ResultTable table, const std::set<std::string>& labels);

}  // namespace metaweave
