#include "clients/core/html_tables.h"

#include <libxml/HTMLparser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

#include "clients/core/charset.h"
#include "clients/core/csv.h"
#include "clients/core/error.h"
#include "clients/core/http.h"
#include "clients/core/page_source.h"
#include "clients/core/table_layout.h"

namespace metaweave {

namespace {

// The page is read with libxml2's HTML parser in SAX mode: the parser's events build the tables
// directly, without a document tree, so reading every table costs about as much as parsing the
// page. The parser's recovery (implied end tags, stray markup) is the same as when it builds a
// tree.

// A table held in memory: each cell a copy of its text.
ResultTable build_table(const std::vector<RawRow>& rows, bool first_row_header) {
  const TablePlan plan(rows, first_row_header);
  const std::size_t width = plan.width();
  ResultTable table;
  table.columns.reserve(width);
  plan.for_each_column_name([&](const ColumnName& name) { table.columns.push_back(name); });
  table.rows.reserve(plan.body_rows());
  table.row_labels.reserve(plan.body_rows());
  long long label = 0;
  plan.for_each_body_row([&](const LaidOutRow& row) {
    std::vector<Cell> cells;
    cells.reserve(width);
    for (const CellRun& run : row.runs)
      for (std::uint32_t k = 0; k < run.count; ++k)
        cells.push_back(run.text ? Cell(*run.text) : Cell());
    cells.resize(width);
    table.row_labels.emplace_back(label++);
    table.rows.push_back(std::move(cells));
  });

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
  explicit TableBuilder(Budget budget) : page_(budget), left_(budget) {}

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

  // Every table's rows, in document order; fails with LayoutError when a table is beyond the
  // budget.
  std::vector<std::vector<RawRow>> take() {
    while (!open_.empty()) {
      finish(open_.back());
      open_.pop_back();
    }
    if (!failure_.empty()) throw LayoutError(failure_);
    return std::move(raw_);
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

namespace {

// The tables of a page may take 64 cells for every byte of it and 64 bytes of text for every
// byte, at least a million cells and 16 MB of text: far beyond any real page. Tables written as
// they are laid out cost what their markup costs, whatever they span: at most twenty million
// cells and 512 MB of text, which bound the file. Tables held in memory cost about 50 bytes a
// cell and, for a text of 16 bytes or more, twice the text again for each copy: at most three
// million cells and 32 MB of text, about 240 MB together when every cell keeps such a text.
constexpr Budget kHeld{3'000'000, 32'000'000};
constexpr Budget kWritten{20'000'000, 512'000'000};

Budget page_budget(std::size_t page_bytes, Budget caps) {
  return {std::clamp<std::size_t>(page_bytes * 64, 1'000'000, caps.cells),
          std::clamp<std::size_t>(page_bytes * 64, 16'000'000, caps.text)};
}

std::vector<std::vector<RawRow>> read_raw_tables(std::string_view html, const char* encoding,
                                                 Budget budget) {
  TableBuilder builder(budget);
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

}  // namespace

std::vector<ResultTable> parse_page_tables(std::string_view html, bool first_row_header,
                                           const char* encoding) {
  std::vector<std::vector<RawRow>> raw =
      read_raw_tables(html, encoding, page_budget(html.size(), kHeld));
  std::vector<ResultTable> tables;
  tables.reserve(raw.size());
  for (auto& rows : raw) {
    tables.push_back(build_table(rows, first_row_header));
    std::vector<RawRow>().swap(rows);
  }
  return tables;
}

void TableCsv::write(const std::function<void(std::string_view)>& out) const {
  // Written as csv_text writes a table that build_table made: a number's cell is its text.
  const TablePlan plan(rows_, first_row_header_);
  std::string text;
  const auto flush_when_full = [&] {
    if (text.size() < (1u << 16)) return;
    out(text);
    text.clear();
  };
  append_csv_field(text, std::string());
  plan.for_each_column_name([&](const ColumnName& name) {
    text += ',';
    append_csv_field(text, column_name_text(name));
    flush_when_full();
  });
  text += '\n';
  long long label = 0;
  std::string field;
  plan.for_each_body_row([&](const LaidOutRow& row) {
    text += std::to_string(label++);
    for (const CellRun& run : row.runs) {
      field.assign(1, ',');
      if (run.text) append_csv_field(field, *run.text);
      for (std::uint32_t k = 0; k < run.count; ++k) {
        text += field;
        flush_when_full();
      }
    }
    text.append(plan.width() - row.width, ',');
    text += '\n';
    flush_when_full();
  });
  if (!text.empty()) out(text);
}

std::size_t write_answer_tables_csv(const HttpResponse& answer, bool first_row_header,
                                    const std::function<void(std::size_t, const TableCsv&)>& each) {
  const std::string& html = answer.body;
  std::vector<std::vector<RawRow>> raw = read_raw_tables(
      html, charset_of(answer.content_type).c_str(), page_budget(html.size(), kWritten));
  for (std::size_t i = 0; i < raw.size(); ++i) {
    each(i, TableCsv(raw[i], first_row_header));
    std::vector<RawRow>().swap(raw[i]);
  }
  return raw.size();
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
