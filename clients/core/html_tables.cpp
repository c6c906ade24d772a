#include "core/html_tables.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "core/error.h"
#include "core/http.h"

namespace metaweave {

namespace {

bool named(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE &&
         std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

bool is_cell(const xmlNode* node) {
  return named(node, "td") || named(node, "th");
}

// Collects the text of a cell, markup removed. A <br> is a line break in the text.
void gather_text(const xmlNode* node, std::string& out) {
  for (const xmlNode* child = node->children; child; child = child->next) {
    if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
      if (child->content) out += reinterpret_cast<const char*>(child->content);
    } else if (child->type == XML_ELEMENT_NODE) {
      if (named(child, "br"))
        out += '\n';
      else
        gather_text(child, out);
    }
  }
}

int span_attribute(const xmlNode* cell, const char* name, int upper) {
  xmlChar* value = xmlGetProp(cell, reinterpret_cast<const xmlChar*>(name));
  if (!value) return 1;
  int n = std::atoi(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return std::clamp(n, 1, upper);
}

struct RawRow {
  const xmlNode* node;
  bool in_head;
};

// The rows of one table, not those of tables nested in its cells.
std::vector<RawRow> table_rows(const xmlNode* table) {
  std::vector<RawRow> rows;
  for (const xmlNode* child = table->children; child; child = child->next) {
    if (named(child, "tr")) {
      rows.push_back({child, false});
    } else if (named(child, "thead") || named(child, "tbody") || named(child, "tfoot")) {
      const bool head = named(child, "thead");
      for (const xmlNode* row = child->children; row; row = row->next)
        if (named(row, "tr")) rows.push_back({row, head});
    }
  }
  return rows;
}

struct GridCell {
  std::optional<std::string> text;  // nullopt: missing
  bool header = false;
};
using GridRow = std::vector<GridCell>;

// Lays the rows out on a grid: a cell spanning columns or rows fills every position it covers.
std::vector<GridRow> lay_out(const std::vector<RawRow>& rows) {
  struct Carry {
    int rows_left = 0;
    GridCell cell;
  };
  std::vector<Carry> carries;
  std::vector<GridRow> grid;
  grid.reserve(rows.size());
  std::string raw;
  for (const RawRow& row : rows) {
    GridRow out;
    std::size_t col = 0;
    auto place_carried = [&] {
      while (col < carries.size() && carries[col].rows_left > 0) {
        out.push_back(carries[col].cell);
        --carries[col].rows_left;
        ++col;
      }
    };
    for (const xmlNode* cell = row.node->children; cell; cell = cell->next) {
      if (!is_cell(cell)) continue;
      place_carried();
      raw.clear();
      gather_text(cell, raw);
      GridCell value;
      value.header = named(cell, "th");
      std::string text = normalise_cell_text(raw);
      if (!text.empty()) value.text = std::move(text);
      const int colspan = span_attribute(cell, "colspan", 1000);
      const int rowspan = span_attribute(cell, "rowspan", 65534);
      for (int k = 0; k < colspan; ++k, ++col) {
        out.push_back(value);
        if (rowspan > 1) {
          if (carries.size() <= col) carries.resize(col + 1);
          carries[col] = {rowspan - 1, value};
        }
      }
    }
    // Cells carried down from above may stand beyond the row's last own cell.
    std::size_t filled = out.size();
    for (; col < carries.size(); ++col) {
      if (carries[col].rows_left > 0) {
        out.resize(col);
        out.push_back(carries[col].cell);
        --carries[col].rows_left;
        filled = out.size();
      }
    }
    out.resize(filled);
    grid.push_back(std::move(out));
  }
  return grid;
}

bool all_header_cells(const GridRow& row) {
  return !row.empty() &&
         std::all_of(row.begin(), row.end(), [](const GridCell& c) { return c.header; });
}

ResultTable build_table(const xmlNode* table_node, bool first_row_header) {
  const std::vector<RawRow> rows = table_rows(table_node);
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

// Every table element under `node`, in document order.
void find_tables(const xmlNode* node, std::vector<const xmlNode*>& out) {
  for (const xmlNode* child = node->children; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    if (named(child, "table")) out.push_back(child);
    find_tables(child, out);
  }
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

struct DocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

std::string charset_of(const std::string& content_type) {
  auto at = content_type.find("charset=");
  if (at == std::string::npos) return "UTF-8";
  std::string charset = content_type.substr(at + 8);
  charset = charset.substr(0, charset.find_first_of("; "));
  charset.erase(std::remove(charset.begin(), charset.end(), '"'), charset.end());
  return charset.empty() ? "UTF-8" : charset;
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

std::string valid_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    unsigned char c = s[i];
    std::size_t len = c < 0x80           ? 1
                      : (c >> 5) == 0x6  ? 2
                      : (c >> 4) == 0xE  ? 3
                      : (c >> 3) == 0x1E ? 4
                                         : 0;
    bool ok = len > 0 && i + len <= n;
    for (std::size_t k = 1; ok && k < len; ++k) ok = (s[i + k] & 0xC0) == 0x80;
    if (ok && len > 1) {
      // Reject overlong forms, surrogates and code points above U+10FFFF.
      unsigned cp = c & (0x7F >> len);
      for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
      static const unsigned min_for_len[] = {0, 0, 0x80, 0x800, 0x10000};
      ok = cp >= min_for_len[len] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    }
    if (ok) {
      out.append(text.substr(i, len));
      i += len;
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return out;
}

std::vector<ResultTable> parse_page_tables(std::string_view html, bool first_row_header,
                                           const char* encoding) {
  std::unique_ptr<xmlDoc, DocFree> doc(
      htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, encoding,
                     HTML_PARSE_NONET | HTML_PARSE_RECOVER | HTML_PARSE_NOERROR |
                         HTML_PARSE_NOWARNING | HTML_PARSE_COMPACT));
  std::vector<ResultTable> tables;
  if (!doc) return tables;
  std::vector<const xmlNode*> nodes;
  find_tables(reinterpret_cast<const xmlNode*>(doc.get()), nodes);
  tables.reserve(nodes.size());
  for (const xmlNode* node : nodes) tables.push_back(build_table(node, first_row_header));
  return tables;
}

std::vector<ResultTable> read_page_tables(const std::string& url, bool first_row_header) {
  HttpResponse response = http_get(url);
  std::vector<ResultTable> tables =
      parse_page_tables(response.body, first_row_header, charset_of(response.content_type).c_str());
  if (tables.empty()) throw FetchError(FetchError::Cause::NoTable, url, {});
  return tables;
}

std::string fetch_page_text(const std::string& url) {
  return valid_utf8(http_get(url).body);
}

}  // namespace metaweave
