#pragma once
// The program's one CSV output format, and the reader of the user's IDs file.

#include <filesystem>
#include <string>
#include <vector>

#include "clients/core/result_table.h"

namespace metaweave {

/// The table as CSV text: a header row (the row-label name or an empty field, then the column
/// names), then one line per row (label, then cells). A missing cell is an empty field; a field
/// holding ",", a double quote or a line break is quoted with inner quotes doubled. Lines end
/// in "\n".
std::string csv_text(const ResultTable& table);

/// Appends one field as csv_text writes it: quoted where it holds ",", a double quote or a line
/// break, inner quotes doubled.
void append_csv_field(std::string& out, const std::string& field);

/// Writes csv_text(table) to `path`, whole: nothing is left half-written if it fails.
void write_csv(const ResultTable& table, const std::filesystem::path& path);

/// Parses CSV text (quoted fields, CRLF or LF, a leading UTF-8 byte-order mark) into records.
std::vector<std::vector<std::string>> parse_csv(std::string_view text);

/// The cells of column `column` of the CSV file at `path`, in row order. Each cell is trimmed
/// of surrounding white space; empty cells are skipped (a file listing several databases has
/// columns of different lengths). Fails with FileError when the file cannot be read and with
/// ArgumentError, naming the column and the file, when the header has no such column.
std::vector<std::string> read_ids_file(const std::filesystem::path& path,
                                       const std::string& column);

}  // namespace metaweave
