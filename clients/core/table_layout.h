#pragma once
// Laying the rows of an HTML table out on a grid, one row at a time. A row comes as runs of
// equal cells, so that a cell spanning a thousand columns costs one run, not a thousand
// copies: what a table costs while it is laid out is bounded by its own markup, and what it
// costs once written is the writer's affair (a table in memory, or CSV text as it goes).

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "clients/core/result_table.h"

namespace metaweave {

struct RawCell {
  std::string text;  // normalised; empty: missing
  bool header = false;
  int colspan = 1;
  int rowspan = 1;
};

struct RawRow {
  std::vector<RawCell> cells;
  bool in_head = false;
};

/// `count` equal cells side by side. The text is the raw cell's own (the rows outlive every
/// laid-out row); null where the cells are missing.
struct CellRun {
  const std::string* text = nullptr;
  std::uint32_t count = 0;
  bool header = false;
};

struct LaidOutRow {
  std::vector<CellRun> runs;
  std::size_t width = 0;  // cells, the runs' counts together
  bool in_head = false;   // in the table's head section
};

/// Lays the rows out on a grid: a cell spanning columns or rows fills every position it covers.
/// A row's own cells come first: each takes the next positions of its row, as many as its
/// colspan, whatever the rows above carry down there. A cell carried down from a row above
/// (a rowspan) goes to its column when that comes up between the row's own cells; when an own
/// cell has taken that position, the carried cell follows right after it, pushing the rest of
/// the row to the right. Carried cells left over after the last own cell close the row, each at
/// its column or, when that is taken, right after the cells before it. A carried cell keeps its
/// first column for the rows below. Rows carried past the last row of the table add rows of
/// their own, of the carried cells only, in the section of the last row.
class RowLayouter {
 public:
  explicit RowLayouter(const std::vector<RawRow>& rows) : rows_(rows) {}

  /// The next row into `out`; false when the table has no more.
  bool next(LaidOutRow& out);

 private:
  // The positions a spanning cell carries down: `count` columns from `column`, where the
  // cell stood in its own row, for `rows_left` rows more, this one included.
  struct Carry {
    std::size_t column;
    int rows_left;
    CellRun run;
  };
  void place_carry(LaidOutRow& out);

  const std::vector<RawRow>& rows_;
  std::size_t row_ = 0;
  std::deque<Carry> carries_;  // in the order the row above placed them
  std::deque<Carry> next_;     // those going on to the row below
};

/// What a table looks like before its body is written: its width, and its header rows with
/// which rows they are. Header: the head section's rows, else the leading rows made only of
/// header cells; with `first_row_header`, the first row whatever its cells.
class TablePlan {
 public:
  TablePlan(const std::vector<RawRow>& rows, bool first_row_header);

  std::size_t width() const { return width_; }
  std::size_t body_rows() const { return body_rows_; }

  /// Each column's name in turn: the header's cell there (a missing one reads as empty), the
  /// header rows' cells together where it has several, the column's number where it has none
  /// or the header row is too short.
  void for_each_column_name(const std::function<void(const ColumnName&)>& sink) const;

  /// Each body row in turn, laid out again (the plan keeps only the header).
  void for_each_body_row(const std::function<void(const LaidOutRow&)>& sink) const;

 private:
  bool is_header(std::size_t index, const LaidOutRow& row) const;

  enum class Header { FirstRow, HeadSection, Leading };
  const std::vector<RawRow>& rows_;
  Header header_kind_;
  std::size_t leading_ = 0;  // Leading: how many rows the header has
  std::vector<LaidOutRow> header_;
  std::size_t width_ = 0;
  std::size_t body_rows_ = 0;
};

/// Walks a laid-out row column by column, forwards only.
class RunCursor {
 public:
  explicit RunCursor(const LaidOutRow& row) : row_(&row) {}
  /// The cells' run at `column` (not before the last asked); null past the row's end.
  const CellRun* at(std::size_t column);

 private:
  const LaidOutRow* row_;
  std::size_t run_ = 0;
  std::size_t run_start_ = 0;  // the first column of runs_[run_]
};

/// What the tables of one page may take together: cells once laid out, and bytes of cell text,
/// each cell's as it is read and again for every further position its spans cover.
struct Budget {
  std::size_t cells = 0;
  std::size_t text = 0;
};

/// Spans within HTML's own limits can make a small page a table of billions of cells, or copy
/// a long text to a million positions; many tables of a page, each within bounds, can do the
/// same together. Checked for every table before any is laid out, so that a page refused costs
/// no more than its own rows. Fails with LayoutError, naming the table (`index` from 0) or the
/// page; else takes the table's share from `left`.
void check_budget(const std::vector<RawRow>& rows, std::size_t index, const Budget& page,
                  Budget& left);

/// The refusal of a page whose cells would hold more text than `page` allows.
std::string too_much_text(const Budget& page);

}  // namespace metaweave
