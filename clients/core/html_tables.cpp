#include "clients/core/html_tables.h"

#include <libxml/HTMLparser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>

#include "clients/core/charset.h"
#include "clients/core/error.h"
#include "clients/core/http.h"
#include "clients/core/page_source.h"

namespace metaweave {

namespace {

// The page is read with libxml2's HTML parser in SAX mode: the parser's events build the tables
// directly, without a document tree, so reading every table costs about as much as parsing the
// page. The parser's recovery (implied end tags, stray markup) is the same as when it builds a
// tree.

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

struct GridCell {
  std::optional<std::string> text;  // nullopt: missing
  bool header = false;
};
using GridRow = std::vector<GridCell>;

// Lays the rows out on a grid: a cell spanning columns or rows fills every position it covers.
// A row's own cells come first: each takes the next positions of its row, as many as its
// colspan, whatever the rows above carry down there. A cell carried down from a row above
// (a rowspan) goes to its column when that comes up between the row's own cells; when an own
// cell has taken that position, the carried cell follows right after it, pushing the rest of the
// row to the right. Carried cells left over after the last own cell close the row, each at its
// column or, when that is taken, right after the cells before it. A carried cell keeps its first
// column for the rows below. Rows carried past the last row of the table add rows of their own,
// of the carried cells only; `rows` gains an empty row for each (in the section of the last
// row), so that it stays parallel to the grid.
std::vector<GridRow> lay_out(std::vector<RawRow>& rows) {
  struct Carry {
    std::size_t column;  // where the spanning cell stood in its own row
    int rows_left;       // rows still to fill, this one included
    GridCell cell;
  };
  // In the order the row above placed them.
  std::deque<Carry> carries;
  std::vector<GridRow> grid;
  grid.reserve(rows.size());

  const auto place_carry = [](std::deque<Carry>& from, GridRow& out, std::deque<Carry>& next) {
    Carry carry = std::move(from.front());
    from.pop_front();
    if (out.size() < carry.column) out.resize(carry.column);  // a short row: missing cells between
    if (carry.rows_left > 1) next.push_back({carry.column, carry.rows_left - 1, carry.cell});
    out.push_back(std::move(carry.cell));
  };

  for (RawRow& row : rows) {
    GridRow out;
    out.reserve(row.cells.size() + carries.size());
    std::deque<Carry> next;
    for (RawCell& cell : row.cells) {
      while (!carries.empty() && carries.front().column <= out.size())
        place_carry(carries, out, next);
      GridCell value;
      value.header = cell.header;
      if (!cell.text.empty()) value.text = std::move(cell.text);
      for (int k = 0; k < cell.colspan; ++k) {
        if (cell.rowspan > 1) next.push_back({out.size(), cell.rowspan - 1, value});
        if (k + 1 < cell.colspan)
          out.push_back(value);
        else
          out.push_back(std::move(value));
      }
    }
    while (!carries.empty()) place_carry(carries, out, next);
    grid.push_back(std::move(out));
    carries = std::move(next);
  }

  const bool last_in_head = !rows.empty() && rows.back().in_head;
  while (!carries.empty()) {
    GridRow out;
    std::deque<Carry> next;
    while (!carries.empty()) place_carry(carries, out, next);
    grid.push_back(std::move(out));
    rows.push_back(RawRow{{}, last_in_head});
    carries = std::move(next);
  }
  return grid;
}

bool all_header_cells(const GridRow& row) {
  return !row.empty() &&
         std::all_of(row.begin(), row.end(), [](const GridCell& c) { return c.header; });
}

// What the tables of one page may take together: cells once laid out, and bytes of cell text,
// each cell's as it is read and again for every further position its spans cover.
struct Budget {
  std::size_t cells = 0;
  std::size_t text = 0;
};

// What the table takes once laid out, at most: its rows, those a rowspan adds below them,
// times its widest row; and the text that its spanning cells copy to the positions they cover.
Budget laid_out_size(const std::vector<RawRow>& rows) {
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
  return std::to_string(n / 1000000) + " million";
}

std::string too_much_text(const Budget& page) {
  return "the tables of the page would hold more than " + std::to_string(page.text / 1000000) +
         " MB of text";
}

// Spans within HTML's own limits can make a small page a table of billions of cells, or copy
// a long text to a million positions; many tables of a page, each within bounds, can do the
// same together. Checked for every table before any is laid out, so that a page refused costs
// no more than its own rows.
void check_budget(const std::vector<RawRow>& rows, std::size_t index, const Budget& page,
                  Budget& left) {
  const Budget size = laid_out_size(rows);
  if (size.cells > page.cells)
    throw LayoutError("table " + std::to_string(index + 1) + " would have " + millions(size.cells) +
                      " cells");
  if (size.cells > left.cells)
    throw LayoutError("the tables of the page would have " +
                      millions(page.cells - left.cells + size.cells) + " cells");
  if (size.text > left.text) throw LayoutError(too_much_text(page));
  left.cells -= size.cells;
  left.text -= size.text;
}

ResultTable build_table(std::vector<RawRow> rows, bool first_row_header) {
  std::vector<GridRow> grid = lay_out(rows);

  std::vector<bool> is_header(grid.size(), false);
  if (first_row_header) {
    if (!grid.empty()) is_header[0] = true;
  } else if (std::any_of(rows.begin(), rows.end(), [](const RawRow& r) { return r.in_head; })) {
    for (std::size_t i = 0; i < rows.size(); ++i) is_header[i] = rows[i].in_head;
  } else {
    for (std::size_t i = 0; i < grid.size() && all_header_cells(grid[i]); ++i) is_header[i] = true;
  }

  std::size_t width = 0;
  for (const auto& row : grid) width = std::max(width, row.size());

  ResultTable table;
  std::vector<const GridRow*> header_rows;
  for (std::size_t i = 0; i < grid.size(); ++i)
    if (is_header[i]) header_rows.push_back(&grid[i]);
  table.columns.reserve(width);
  for (std::size_t c = 0; c < width; ++c) {
    if (header_rows.empty()) {
      table.columns.emplace_back(static_cast<long long>(c));
    } else if (header_rows.size() == 1) {
      const GridRow& h = *header_rows[0];
      if (c < h.size())
        table.columns.emplace_back(h[c].text.value_or(std::string()));
      else
        table.columns.emplace_back(static_cast<long long>(c));
    } else {
      std::vector<std::string> parts;
      for (const GridRow* h : header_rows)
        parts.push_back(c < h->size() ? (*h)[c].text.value_or(std::string()) : std::string());
      table.columns.emplace_back(std::move(parts));
    }
  }

  long long label = 0;
  for (std::size_t i = 0; i < grid.size(); ++i) {
    if (is_header[i]) continue;
    std::vector<Cell> cells(width);
    for (std::size_t c = 0; c < grid[i].size(); ++c)
      if (grid[i][c].text) cells[c] = std::move(*grid[i][c].text);
    GridRow().swap(grid[i]);  // the grid goes as the table comes: one of them at a time
    table.row_labels.emplace_back(label++);
    table.rows.push_back(std::move(cells));
  }

  // A column whose cells, where present, all read as numbers holds numbers.
  for (std::size_t c = 0; c < width; ++c) {
    bool any = false, numeric = true;
    for (const auto& row : table.rows) {
      if (is_missing(row[c])) continue;
      any = true;
      if (!parse_number(std::get<std::string>(row[c]))) {
        numeric = false;
        break;
      }
    }
    if (!any || !numeric) continue;
    for (auto& row : table.rows) {
      if (is_missing(row[c])) continue;
      std::string text = std::move(std::get<std::string>(row[c]));
      double value = *parse_number(text);
      row[c] = Number{value, std::move(text)};
    }
  }
  return table;
}

bool is_space_byte(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Length of the white-space character at text[i] (a no-break space is two bytes), or 0.
std::size_t space_at(std::string_view text, std::size_t i) {
  unsigned char c = static_cast<unsigned char>(text[i]);
  if (is_space_byte(c)) return 1;
  if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xA0) return 2;
  return 0;
}

bool is(const xmlChar* name, const char* what) {
  return std::strcmp(reinterpret_cast<const char*>(name), what) == 0;
}

int span_attribute(const xmlChar** attributes, const char* name, int upper) {
  if (!attributes) return 1;
  for (const xmlChar** a = attributes; a[0]; a += 2) {
    if (!is(a[0], name) || !a[1]) continue;
    return std::clamp(std::atoi(reinterpret_cast<const char*>(a[1])), 1, upper);
  }
  return 1;
}

// Builds every table of the page from the parser's events.
class TableBuilder {
 public:
  TableBuilder(bool first_row_header, Budget budget)
      : first_row_header_(first_row_header), page_(budget), left_(budget) {}

  void start(const xmlChar* name, const xmlChar** attributes) {
    if (is(name, "table")) {
      // A table takes its place in document order when it opens.
      open_.emplace_back().index = raw_.size();
      raw_.emplace_back();
      return;
    }
    if (open_.empty()) return;
    Open& table = open_.back();
    // A <br> is markup like any other: it goes with no text of its own, so that
    // "146.1445<br>C5H10N2O3" reads "146.1445C5H10N2O3", the way the sites' result cells are
    // known to read.
    if (is(name, "td") || is(name, "th")) {
      if (!table.row_open) open_row(table);
      close_cell(table);
      table.cell_open = true;
      ++open_cells_;
      table.cell = RawCell{};
      table.cell.header = is(name, "th");
      table.cell.colspan = span_attribute(attributes, "colspan", 1000);
      table.cell.rowspan = span_attribute(attributes, "rowspan", 65534);
      table.text_from = text_.size();
    } else if (is(name, "tr")) {
      close_row(table);
      open_row(table);
    } else if (is(name, "thead")) {
      close_row(table);
      table.in_head = true;
    } else if (is(name, "tbody") || is(name, "tfoot")) {
      close_row(table);
      table.in_head = false;
    }
  }

  void end(const xmlChar* name) {
    if (open_.empty()) return;
    Open& table = open_.back();
    if (is(name, "table")) {
      finish(table);
      open_.pop_back();
    } else if (is(name, "td") || is(name, "th")) {
      close_cell(table);
    } else if (is(name, "tr")) {
      close_row(table);
    } else if (is(name, "thead")) {
      close_row(table);
      table.in_head = false;
    }
  }

  // Text goes to the open cell of every open table: the cell that holds a nested table keeps
  // the nested table's text too. The open cells share one copy of it (each reads it from where
  // it began), so that tables nested deep do not hold it once each while the page is read.
  void append_text(const char* text, int length) {
    if (open_cells_ > 0 && failure_.empty()) text_.append(text, static_cast<std::size_t>(length));
  }

  std::vector<ResultTable> take() {
    while (!open_.empty()) {
      finish(open_.back());
      open_.pop_back();
    }
    if (!failure_.empty()) throw LayoutError(failure_);
    std::vector<ResultTable> tables;
    tables.reserve(raw_.size());
    for (auto& rows : raw_) {
      tables.push_back(build_table(std::move(rows), first_row_header_));
      std::vector<RawRow>().swap(rows);
    }
    return tables;
  }

 private:
  struct Open {
    std::size_t index;
    std::vector<RawRow> rows;
    RawCell cell;
    std::size_t text_from = 0;  // where the open cell's text begins in text_
    bool in_head = false;
    bool row_open = false;
    bool cell_open = false;
  };

  static void open_row(Open& table) {
    table.rows.emplace_back();
    table.rows.back().in_head = table.in_head;
    table.row_open = true;
  }
  void close_cell(Open& table) {
    if (!table.cell_open) return;
    const std::string_view raw = std::string_view(text_).substr(table.text_from);
    // Each cell of a deep nest holds the text of all those inside it: the page's budget of
    // text bounds what that may cost.
    if (raw.size() > left_.text) {
      fail(too_much_text(page_));
    } else if (failure_.empty()) {
      left_.text -= raw.size();
      table.cell.text = normalise_cell_text(raw);
    }
    table.rows.back().cells.push_back(std::move(table.cell));
    table.cell_open = false;
    if (--open_cells_ == 0) text_.clear();
  }
  void close_row(Open& table) {
    close_cell(table);
    table.row_open = false;
  }
  void finish(Open& table) {
    close_row(table);
    // Once a table has failed the page fails: what is left is not laid out.
    if (!failure_.empty()) return;
    // Called from the parser's callbacks, through which no exception may pass: a table that
    // cannot be laid out is told when the parse is over.
    try {
      check_budget(table.rows, table.index, page_, left_);
      raw_[table.index] = std::move(table.rows);
    } catch (const LayoutError& e) {
      fail(e.what());
    }
  }
  void fail(std::string why) {
    if (failure_.empty()) failure_ = std::move(why);
  }

  bool first_row_header_;
  Budget page_;  // what the page's tables may take together
  Budget left_;  // what is left of it
  std::string failure_;
  std::vector<Open> open_;
  std::size_t open_cells_ = 0;            // open tables whose cell is open
  std::string text_;                      // the text since the first of the open cells began
  std::vector<std::vector<RawRow>> raw_;  // each table's rows, in document order
};

void on_start(void* builder, const xmlChar* name, const xmlChar** attributes) {
  static_cast<TableBuilder*>(builder)->start(name, attributes);
}
void on_end(void* builder, const xmlChar* name) {
  static_cast<TableBuilder*>(builder)->end(name);
}
void on_text(void* builder, const xmlChar* text, int length) {
  static_cast<TableBuilder*>(builder)->append_text(reinterpret_cast<const char*>(text), length);
}

}  // namespace

std::string normalise_cell_text(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  std::size_t i = 0;
  // Skip leading white space.
  while (i < raw.size()) {
    std::size_t n = space_at(raw, i);
    if (!n) break;
    i += n;
  }
  while (i < raw.size()) {
    std::size_t n = space_at(raw, i);
    if (!n) {
      out += raw[i++];
      continue;
    }
    // A run of white space: one character stays as it is (a line break becomes a space);
    // two or more become one space; at the end it is dropped.
    std::size_t start = i, count = 0;
    while (i < raw.size() && (n = space_at(raw, i))) i += n, ++count;
    if (i == raw.size()) break;
    if (count == 1) {
      char c = raw[start];
      if (c == '\n' || c == '\r')
        out += ' ';
      else
        out.append(raw.substr(start, i - start));
    } else {
      out += ' ';
    }
  }
  return out;
}

std::vector<ResultTable> parse_page_tables(std::string_view html, bool first_row_header,
                                           const char* encoding) {
  // The tables of a page may take 64 cells for every byte of it, at least a million and at
  // most twenty million, and 64 bytes of text for every byte, at least 16 MB and at most
  // 512 MB: far beyond any real page, far below what would exhaust memory.
  const Budget budget{std::clamp<std::size_t>(html.size() * 64, 1'000'000, 20'000'000),
                      std::clamp<std::size_t>(html.size() * 64, 16'000'000, 512'000'000)};
  TableBuilder builder(first_row_header, budget);
  htmlSAXHandler sax{};
  sax.startElement = on_start;
  sax.endElement = on_end;
  sax.characters = on_text;
  sax.cdataBlock = on_text;
  // A charset the answer declared is the one that counts, whatever the page says of itself in
  // a meta element; then the meta element's; then UTF-8.
  std::string utf8;  // the page rewritten as valid UTF-8, where that is needed
  xmlCharEncodingHandlerPtr handler = nullptr;
  DeclaredCharset declared = declared_charset(encoding);
  if (html.substr(0, 3) == "\xEF\xBB\xBF") {  // a byte-order mark beats any declaration
    html.remove_prefix(3);
    declared = DeclaredCharset::Utf8;
  }
  std::string charset = encoding ? encoding : "";
  if (declared == DeclaredCharset::Other &&
      !(handler = xmlFindCharEncodingHandler(charset.c_str())))
    declared = DeclaredCharset::Nothing;  // a charset nobody knows is no declaration
  if (declared == DeclaredCharset::Nothing) {
    // The page's own word, in a meta element near its top; else UTF-8, which the sites use: a
    // stray byte then costs one character, not the whole page read as ISO-8859-1.
    charset = meta_charset(html);
    declared = charset.empty() ? DeclaredCharset::Utf8 : declared_charset(charset.c_str());
  }
  if (declared == DeclaredCharset::Other && !handler &&
      !(handler = xmlFindCharEncodingHandler(charset.c_str())))
    declared = DeclaredCharset::Utf8;
  if (declared == DeclaredCharset::Utf8 && !is_valid_utf8(html)) {
    utf8 = valid_utf8(html);
    html = utf8;
  } else if (declared == DeclaredCharset::Windows1252) {
    utf8 = windows_1252_to_utf8(html);
    html = utf8;
  }
  htmlParserCtxtPtr ctxt =
      htmlCreatePushParserCtxt(&sax, &builder, nullptr, 0, nullptr, XML_CHAR_ENCODING_UTF8);
  if (!ctxt) {
    if (handler) xmlCharEncCloseFunc(handler);
    throw Error("cannot start the HTML parser");
  }
  int options = HTML_PARSE_NONET | HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING;
  options |= HTML_PARSE_IGNORE_ENC;
  htmlCtxtUseOptions(ctxt, options);
  if (handler) xmlSwitchToEncoding(ctxt, handler);  // the parser owns the handler now
  // Fed in pieces: the length argument is an int.
  constexpr std::size_t kPiece = 1 << 20;
  std::size_t at = 0;
  do {
    const std::size_t n = std::min(kPiece, html.size() - at);
    const bool last = at + n == html.size();
    htmlParseChunk(ctxt, html.data() + at, static_cast<int>(n), last ? 1 : 0);
    at += n;
  } while (at < html.size());
  htmlFreeParserCtxt(ctxt);
  return builder.take();
}

std::vector<ResultTable> answer_tables(const HttpResponse& answer, bool first_row_header) {
  return parse_page_tables(answer.body, first_row_header, charset_of(answer.content_type).c_str());
}

std::vector<ResultTable> read_page_tables(const std::string& url, bool first_row_header) {
  std::vector<ResultTable> tables =
      page_source().tables(url, first_row_header, [first_row_header](const HttpResponse& page) {
        return answer_tables(page, first_row_header);
      });
  if (tables.empty()) throw FetchError(FetchError::Cause::NoTable, url, {});
  return tables;
}

std::string fetch_page_text(const std::string& url) {
  return valid_utf8(page_source().get(url).body);
}

}  // namespace metaweave
