/*
 * Lays out HTML table rows on a grid as runs of equal cells. RowLayouter::next produces one row at
 * a time using two queues: carries_ holds what this row places, and next_ collects what goes on to
 * the row below; the two swap at the end of each row. TablePlan runs one layouter to learn the
 * width, the header rows and the body count, and keeps only the header rows. for_each_body_row
 * runs a fresh layouter over the same rows. Runs point into the raw cell texts, so the raw rows
 * must outlive the plan and every laid-out row.
 */
#include "clients/core/table_layout.h"

#include <algorithm>

#include "clients/core/error.h"

namespace metaweave {

namespace {

void append_run(LaidOutRow& out, CellRun run) {
  // A run of zero cells is dropped, so `runs` never holds an empty entry and `width` stays the sum
  // of their counts.
  if (run.count == 0) return;
  out.width += run.count;
  out.runs.push_back(run);
}

}  // namespace

// The group of a spanning cell's carried positions lands in one piece: placed one at a time,
// each after the first would follow right after the one before it, at its own column or past it.
void RowLayouter::place_carry(LaidOutRow& out) {
  Carry carry = carries_.front();
  carries_.pop_front();
  // Example: a carry at column 3 with the row at width 1 adds a missing run of 2, then the carried
  // run. A carry whose column is already passed lands at the current width instead.
  if (out.width < carry.column)  // a short row: missing cells between
    append_run(out, {nullptr, static_cast<std::uint32_t>(carry.column - out.width), false});
  // The row below gets the carry's original column, not where it landed here.
  if (carry.rows_left > 1) next_.push_back({carry.column, carry.rows_left - 1, carry.run});
  append_run(out, carry.run);
}

bool RowLayouter::next(LaidOutRow& out) {
  out.runs.clear();
  out.width = 0;
  if (row_ < rows_.size()) {
    const RawRow& row = rows_[row_++];
    out.in_head = row.in_head;
    for (const RawCell& cell : row.cells) {
      while (!carries_.empty() && carries_.front().column <= out.width) place_carry(out);
      const CellRun run{cell.text.empty() ? nullptr : &cell.text,
                        static_cast<std::uint32_t>(cell.colspan), cell.header};
      // The carry records out.width at this point, which is the column where this cell starts.
      if (cell.rowspan > 1) next_.push_back({out.width, cell.rowspan - 1, run});
      append_run(out, run);
    }
  } else if (carries_.empty()) {
    return false;
  } else {
    // A rowspan past the last row: a row of the carried cells only, in the last row's section.
    out.in_head = !rows_.empty() && rows_.back().in_head;
  }
  while (!carries_.empty()) place_carry(out);
  // Both queues are filled in placement order, so after the swap, carries_ lists the carries left
  // to right for the next row.
  carries_.swap(next_);
  next_.clear();
  return true;
}

const CellRun* RunCursor::at(std::size_t column) {
  const std::vector<CellRun>& runs = row_->runs;
  // With run counts [2, 3], at(4) moves past the first run (start 2) and returns the second run;
  // at(5) returns null. Asking for an earlier column afterwards still returns the current run.
  while (run_ < runs.size() && column >= run_start_ + runs[run_].count)
    run_start_ += runs[run_++].count;
  return run_ < runs.size() ? &runs[run_] : nullptr;
}

namespace {

bool all_header_cells(const LaidOutRow& row) {
  // A width-0 row is never a header row. A missing-cell run that place_carry inserts has header
  // false, so a row with such a gap is not a header row either.
  return row.width > 0 && std::all_of(row.runs.begin(), row.runs.end(),
                                      [](const CellRun& run) { return run.header; });
}

}  // namespace

TablePlan::TablePlan(const std::vector<RawRow>& rows, bool first_row_header) : rows_(rows) {
  // first_row_header takes precedence over a head section, which takes precedence over leading
  // header rows.
  if (first_row_header)
    header_kind_ = Header::FirstRow;
  else if (std::any_of(rows.begin(), rows.end(), [](const RawRow& r) { return r.in_head; }))
    header_kind_ = Header::HeadSection;
  else
    header_kind_ = Header::Leading;
  RowLayouter layouter(rows);
  LaidOutRow row;
  bool leading = true;
  for (std::size_t i = 0; layouter.next(row); ++i) {
    width_ = std::max(width_, row.width);
    if (header_kind_ == Header::Leading) {
      // Once a row is not all header cells, leading stays false, so later all-header rows count as
      // body.
      leading = leading && all_header_cells(row);
      if (leading) ++leading_;
    }
    // In Leading mode, leading_ has just been updated for row i, so is_header(i) holds exactly
    // when this row was counted.
    if (is_header(i, row))
      header_.push_back(row);
    else
      ++body_rows_;
  }
}

bool TablePlan::is_header(std::size_t index, const LaidOutRow& row) const {
  switch (header_kind_) {
    case Header::FirstRow:
      return index == 0;
    case Header::HeadSection:
      return row.in_head;
    case Header::Leading:
      return index < leading_;
  }
  return false;
}

void TablePlan::for_each_column_name(const std::function<void(const ColumnName&)>& sink) const {
  std::vector<RunCursor> cursors(header_.begin(), header_.end());
  const auto text_at = [](RunCursor& cursor, std::size_t c) -> const std::string& {
    static const std::string kEmpty;
    const CellRun* run = cursor.at(c);
    return run && run->text ? *run->text : kEmpty;
  };
  for (std::size_t c = 0; c < width_; ++c) {
    // With no header, every column is numbered. With one header row of width 2 in a table of width
    // 4, the names are its two texts, then 2 and 3. With several header rows, a short row
    // contributes "" instead.
    if (cursors.empty() || (cursors.size() == 1 && c >= header_[0].width)) {
      sink(ColumnName(static_cast<long long>(c)));
    } else if (cursors.size() == 1) {
      sink(ColumnName(text_at(cursors[0], c)));
    } else {
      std::vector<std::string> parts;
      parts.reserve(cursors.size());
      for (RunCursor& cursor : cursors) parts.push_back(text_at(cursor, c));
      sink(ColumnName(std::move(parts)));
    }
  }
}

void TablePlan::for_each_body_row(const std::function<void(const LaidOutRow&)>& sink) const {
  // A fresh layouter reproduces the first pass row for row, so the same indices pick out the body
  // rows.
  RowLayouter layouter(rows_);
  LaidOutRow row;
  for (std::size_t i = 0; layouter.next(row); ++i)
    if (!is_header(i, row)) sink(row);
}

namespace {

// What the table takes once laid out, at most: its rows, those a rowspan adds below them,
// times its widest row; and the text that its spanning cells copy to the positions they cover.
Budget laid_out_size(const std::vector<RawRow>& rows) {
  // Example: 3 rows with a widest own row of 4 columns, and a cell in row 2 with rowspan 3, which
  // reaches row 5, so the overhang is 2: (3+2)*4 = 20 cells. A cell "abc" with colspan 2 and
  // rowspan 2 has 3 copies, adding 9 bytes of text.
  std::size_t width = 0, height = rows.size(), overhang = 0, copied_text = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::size_t row_width = 0;
    for (const RawCell& cell : rows[r].cells) {
      row_width += static_cast<std::size_t>(cell.colspan);
      const std::size_t reach = r + static_cast<std::size_t>(cell.rowspan);
      if (reach > height) overhang = std::max(overhang, reach - height);
      const std::size_t copies =
          static_cast<std::size_t>(cell.colspan) * static_cast<std::size_t>(cell.rowspan) - 1;
      copied_text += copies * cell.text.size();
    }
    width = std::max(width, row_width);
  }
  return {(height + overhang) * width, copied_text};
}

std::string millions(std::size_t n) {
  // Integer division rounds down, so 2,500,000 reads "2 million".
  return std::to_string(n / 1000000) + " million";
}

}  // namespace

std::string too_much_text(const Budget& page) {
  return "the tables of the page would hold more than " + std::to_string(page.text / 1000000) +
         " MB of text";
}

void check_budget(const std::vector<RawRow>& rows, std::size_t index, const Budget& page,
                  Budget& left) {
  const Budget size = laid_out_size(rows);
  // The table is checked against the per-table limit first, then against what is left for the
  // page. The page message adds this table to what earlier tables took: with page 100, left 30 and
  // size 40, it reports 110.
  if (size.cells > page.cells)
    throw LayoutError("table " + std::to_string(index + 1) + " would have " + millions(size.cells) +
                      " cells");
  if (size.cells > left.cells)
    throw LayoutError("the tables of the page would have " +
                      millions(page.cells - left.cells + size.cells) + " cells");
  if (size.text > left.text) throw LayoutError(too_much_text(page));
  // The share is taken only after every check has passed, so a refused table leaves `left`
  // unchanged.
  left.cells -= size.cells;
  left.text -= size.text;
}

}  // namespace metaweave
