#pragma once
// Reading the HTML tables of a page, and fetching a page's source as text.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "clients/core/charset.h"
#include "clients/core/http.h"
#include "clients/core/result_table.h"

namespace metaweave {

struct RawRow;

/// Every table element of `html`, in document order (a nested table follows the table that
/// holds it; the outer cell keeps its text). Header: the head section's rows, else the leading
/// rows made only of header cells; with `first_row_header`, the first row whatever its cells.
/// Spanning cells give their text to every position they cover: a row's own cells take their
/// positions first, and a cell carried down by a rowspan follows them where they took its place
/// (a rowspan past the last row adds rows); a span below 1 counts as 1. Short rows are padded
/// with missing cells; an empty cell is missing; a column whose cells all read as numbers holds
/// numbers. A page without tables gives an empty list.
/// `encoding` is the charset that the page's HTTP answer declared, which beats a meta charset in
/// the page; null or empty when it declared none (or one nobody knows), and then the page's meta
/// charset counts, else UTF-8. A page declared UTF-8 reads bytes that are not UTF-8 as U+FFFD;
/// ISO-8859-1 and US-ASCII are read as windows-1252, as browsers do. A UTF-8 byte-order mark
/// beats every declaration.
std::vector<ResultTable> parse_page_tables(std::string_view html, bool first_row_header = false,
                                           const char* encoding = "UTF-8");

/// One table of a page as read, before it is laid out.
class TableCsv {
 public:
  TableCsv(const std::vector<RawRow>& rows, bool first_row_header)
      : rows_(rows), first_row_header_(first_row_header) {}
  /// The table as csv_text writes the table that parse_page_tables reads, byte for byte,
  /// handed to `out` a piece at a time as the rows are laid out: however far its cells span,
  /// what it holds meanwhile is bounded by its markup, not by its laid-out cells.
  void write(const std::function<void(std::string_view)>& out) const;

 private:
  const std::vector<RawRow>& rows_;
  bool first_row_header_;
};

/// The tables of an answer, read as answer_tables reads them, each handed in document order
/// to `each` (with its index from 0) to be written. Tables written as they are laid out may
/// hold five times the cells of tables held in memory: a page that answer_tables refuses as
/// too large may be written. Fails with LayoutError, before any table is handed over, when
/// they would be too large even so. Gives the number of tables.
std::size_t write_answer_tables_csv(const HttpResponse& answer, bool first_row_header,
                                    const std::function<void(std::size_t, const TableCsv&)>& each);

/// One GET of `url`, then its tables. Fails with FetchError when the page cannot be fetched or
/// holds no table element.
std::vector<ResultTable> read_page_tables(const std::string& url, bool first_row_header = false);

/// One GET of `url`; the body as sent (markup and character references left as they are), with
/// bytes that are not valid UTF-8 replaced by U+FFFD.
std::string fetch_page_text(const std::string& url);

/// The tables of an answer already had, read as read_page_tables reads them: with the charset
/// the answer declared. An answer without tables gives an empty list.
std::vector<ResultTable> answer_tables(const HttpResponse& answer, bool first_row_header = false);

/// Cell text: line breaks to spaces, runs of two or more white-space characters to one space,
/// the ends trimmed; a single white-space character between words (a no-break space included)
/// stays as it is.
std::string normalise_cell_text(std::string_view raw);

}  // namespace metaweave
