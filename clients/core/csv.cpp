/*
 * Turns a ResultTable into CSV text and writes it through AtomicFile, and reads CSV back to get
 * the user's IDs. csv_text builds every field with append_csv_field, and write_csv hands the
 * finished text to AtomicFile before committing it. read_ids_file reads the whole file and rejects
 * UTF-16 and invalid UTF-8. It then parses the text with parse_csv, finds the named column in the
 * first record, and collects the trimmed, non-empty cells of the records after it.
 */
#include "clients/core/csv.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "clients/core/atomic_file.h"
#include "clients/core/charset.h"
#include "clients/core/error.h"
#include "clients/core/text.h"

namespace metaweave {

void append_csv_field(std::string& out, const std::string& field) {
  // A field with no comma, quote, CR or LF goes out bare, so an empty field adds nothing between
  // its commas.
  if (field.find_first_of(",\"\n\r") == std::string::npos) {
    out += field;
    return;
  }
  out += '"';
  for (char c : field) {
    // Each inner quote is written twice: a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

namespace {}  // namespace

std::string csv_text(const ResultTable& table) {
  std::string out;
  append_csv_field(out, table.row_label_name.value_or(std::string()));
  for (const auto& name : table.columns) {
    out += ',';
    append_csv_field(out, column_name_text(name));
  }
  out += '\n';
  // Each row takes its label from row_labels at the same index, so row_labels must hold at least
  // as many entries as rows.
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    append_csv_field(out, row_label_text(table.row_labels[r]));
    for (const auto& cell : table.rows[r]) {
      out += ',';
      append_csv_field(out, cell_text(cell));
    }
    out += '\n';
  }
  return out;
}

void write_csv(const ResultTable& table, const std::filesystem::path& path) {
  AtomicFile file(path);
  // The whole text is built before the write, and commit comes only after it.
  file.write(csv_text(table));
  file.commit();
}

std::vector<std::vector<std::string>> parse_csv(std::string_view text) {
  // A leading UTF-8 byte-order mark is dropped so it does not become part of the first header
  // name.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record;
  std::string field;
  // field_started records that the field already has text or an opening quote, so a quote met
  // after that is an ordinary character.
  bool quoted = false, field_started = false;
  auto end_field = [&] {
    // The field is cleared after the move because a moved-from string has no guaranteed contents.
    record.push_back(std::move(field));
    field.clear();
    field_started = false;
  };
  auto end_record = [&] {
    end_field();
    records.push_back(std::move(record));
    record.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quoted) {
      if (c == '"') {
        // Inside quotes, a doubled quote is one literal quote; a single quote ends the quoted
        // part, and later text is appended to the same field.
        if (i + 1 < text.size() && text[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          quoted = false;
        }
      } else {
        field += c;
      }
    } else if (c == '"' && !field_started) {
      quoted = true;
      field_started = true;
    } else if (c == ',') {
      end_field();
    } else if (c == '\n' || c == '\r') {
      // CRLF counts as one record end; a lone CR or LF each end a record, so a blank line gives a
      // record with one empty field.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      end_record();
    } else {
      field += c;
      field_started = true;
    }
  }
  // The last record is closed only when it holds something, so text ending in a line break adds no
  // empty record and empty text gives no records; a lone "" still gives one record with one empty
  // field.
  if (field_started || !field.empty() || !record.empty()) end_record();
  return records;
}

namespace {

std::string read_whole_file(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec))
    throw FileError("cannot read the IDs file " + path.string() + ": it is a folder");
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw FileError("cannot read the IDs file " + path.string() + ": " + std::strerror(errno));
  std::ostringstream buffer;
  // bad() catches a failed read; reaching end of file is not a failure here.
  buffer << in.rdbuf();
  if (in.bad())
    throw FileError("cannot read the IDs file " + path.string() + ": " + std::strerror(errno));
  return buffer.str();
}

// Why a header without the column may not be a comma-separated header at all.
std::string header_hint(const std::vector<std::string>& header) {
  // Only a header that parsed as a single field gets a hint: "id;name" holds no comma, so it is
  // one field, and its semicolon names the separator.
  if (header.size() != 1) return {};
  const std::string& line = header[0];
  const char* kind = line.find(';') != std::string::npos    ? "semicolon"
                     : line.find('\t') != std::string::npos ? "tab"
                                                            : nullptr;
  if (!kind) return {};
  return "; it looks " + std::string(kind) + "-separated (columns are separated by \",\"), its " +
         "header reads \"" + line + "\"";
}

// An IDs file must be UTF-8 text: raw bytes of another encoding would be copied into every
// output file, which no CSV reader would then open.
void require_utf8(const std::filesystem::path& path, const std::string& text) {
  if (text.size() >= 2 &&
      ((text[0] == '\xFF' && text[1] == '\xFE') || (text[0] == '\xFE' && text[1] == '\xFF')))
    throw FileError("the IDs file " + path.string() +
                    " is UTF-16 text; save it as UTF-8 (CSV UTF-8) and choose it again");
  const std::string checked = valid_utf8(text);
  if (checked == text) return;
  std::size_t at = 0;
  while (at < text.size() && text[at] == checked[at]) ++at;
  const std::size_t line = 1 + std::count(text.begin(), text.begin() + at, '\n');
  throw FileError("the IDs file " + path.string() + " is not UTF-8 text (line " +
                  std::to_string(line) + "); save it as UTF-8 (CSV UTF-8) and choose it again");
}

}  // namespace

std::vector<std::string> read_ids_file(const std::filesystem::path& path,
                                       const std::string& column) {
  const std::string text = read_whole_file(path);
  require_utf8(path, text);
  auto records = parse_csv(text);

  std::optional<std::size_t> position;
  // Header cells are compared after trimming, and the first match wins when the name stands twice.
  if (!records.empty())
    for (std::size_t i = 0; i < records[0].size() && !position; ++i)
      if (trim_white_space(records[0][i]) == column) position = i;
  if (!position)
    throw ArgumentError("the IDs file " + path.string() + " has no column \"" + column + "\"" +
                        (records.empty() ? std::string() : header_hint(records[0])));

  std::vector<std::string> ids;
  for (std::size_t r = 1; r < records.size(); ++r) {
    // A record shorter than the column's position has no cell there and is skipped.
    if (*position >= records[r].size()) continue;
    std::string id = trim_white_space(records[r][*position]);
    if (!id.empty()) ids.push_back(std::move(id));
  }
  // A header with the column but no non-blank cell below it is an error, not an empty list.
  if (ids.empty())
    throw ArgumentError("the column " + column + " of the IDs file " + path.string() +
                        " holds no accession");
  return ids;
}

}  // namespace metaweave
