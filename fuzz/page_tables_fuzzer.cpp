// The HTML table reader on raw bytes: any page, read with or without the first row as the
// header, with a charset the answer declared or none. What comes out must be a well-formed
// table of valid, normalised UTF-8 text, whatever went in.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "clients/core/csv.h"
#include "clients/core/error.h"
#include "clients/core/html_tables.h"
#include "fuzz/fuzz_support.h"

namespace {

using metaweave::fuzz::require;

using namespace metaweave;

// The charsets an answer may declare: none, the two the sites use, their aliases, a few that
// libxml2 converts itself or through iconv, and names nobody knows.
const char* const kDeclared[] = {nullptr,      "",         "UTF-8",        "utf8",
                                 "ISO-8859-1", "US-ASCII", "windows-1252", "Shift_JIS",
                                 "UTF-16LE",   "UTF-16",   "EUC-JP",       "x-unknown"};
constexpr std::size_t kDeclaredCount = sizeof kDeclared / sizeof kDeclared[0];

void require_text(const std::string& text) {
  require(valid_utf8(text) == text, "text that is not valid UTF-8");
  require(normalise_cell_text(text) == text, "text that is not normalised");
}

void check(const ResultTable& table) {
  require(table.row_labels.size() == table.rows.size(), "a row label for every row");
  for (const auto& name : table.columns) {
    if (const auto* text = std::get_if<std::string>(&name)) require_text(*text);
    if (const auto* parts = std::get_if<std::vector<std::string>>(&name))
      for (const auto& part : *parts) require_text(part);
  }
  for (const auto& row : table.rows) {
    require(row.size() == table.columns.size(), "a cell for every column");
    for (const Cell& cell : row) {
      if (const auto* text = std::get_if<std::string>(&cell)) {
        require(!text->empty(), "an empty cell that is not missing");
        require_text(*text);
      } else if (const auto* number = std::get_if<Number>(&cell)) {
        require_text(number->text);
        require(parse_number(number->text) == number->value, "a number that is not its text");
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte chooses the reading and stays part of the page, so that a fixture is a
  // seed as it is.
  const unsigned choice = size ? data[0] : 0;
  const bool first_row_header = choice & 1;
  const char* declared = kDeclared[(choice >> 1) % kDeclaredCount];
  const std::string_view page(reinterpret_cast<const char*>(data), size);
  std::vector<ResultTable> tables;
  try {
    tables = parse_page_tables(page, first_row_header, declared);
  } catch (const LayoutError&) {
    return 0;  // a table too large to lay out is refused, not read
  }
  for (const ResultTable& table : tables) check(table);
  // Written row by row as they are laid out, the tables are the same bytes as when held.
  HttpResponse answer;
  answer.body = std::string(page);
  if (declared) answer.content_type = std::string("text/html; charset=") + declared;
  std::size_t written = 0;
  write_answer_tables_csv(answer, first_row_header, [&](std::size_t i, const TableCsv& csv) {
    std::string text;
    csv.write([&](std::string_view piece) { text += piece; });
    require(i < tables.size() && text == csv_text(tables[i]), "a table written otherwise");
    ++written;
  });
  require(written == tables.size(), "as many tables written as read");
  return 0;
}
