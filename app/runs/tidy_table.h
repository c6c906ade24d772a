#pragma once
// Long, typed tables beside the files a run writes: one row per fact, missing as an empty cell,
// numbers apart from their units, identifiers as text, and a Frictionless Data descriptor
// (tidy/datapackage.json) that gives each table's fields, types, units and keys, so that
// pandas, readr and the frictionless libraries read them typed with no reshaping.

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace metaweave {

/// The Table Schema types the tables use.
enum class TidyType { String, Number, Integer, Boolean, Datetime };

struct TidyField {
  std::string name;
  TidyType type = TidyType::String;
  std::string description = {};
  std::string unit = {};  // where the whole column holds one
};

/// Missing, text, a number, a whole number, or true/false.
using TidyCell = std::variant<std::monostate, std::string, double, long long, bool>;

/// `field` of a table names a row of another table of the same run by its `table_field`.
struct TidyForeignKey {
  std::string field;
  std::string table;
  std::string table_field;
};

struct TidyTable {
  std::string name = {};  // "properties": the last part of its file's and resource's name
  std::string description = {};
  std::vector<TidyField> fields = {};
  std::vector<std::string> primary_key = {};
  std::vector<TidyForeignKey> foreign_keys = {};
  std::vector<std::vector<TidyCell>> rows = {};
};

/// The table as CSV: a header row of its field names, then its rows; missing is an empty field,
/// a number its shortest text that reads back to it, true and false as written.
std::string tidy_csv_text(const TidyTable& table);

/// Writes each table into `folder`/tidy as "<prefix>_<name>.csv" (written whole), and its
/// resource into tidy/datapackage.json: the resources of other runs there stay, this run's
/// earlier ones (the same prefix) are replaced. `prefix` names the run and its IDs file, as the
/// run's own files do ("SearchUsingID_HMDB_ids"). Fails with FileError.
void write_tidy_tables(const std::filesystem::path& folder, const std::string& prefix,
                       const std::vector<TidyTable>& tables);

/// "searchusingid-hmdb-ids-properties": a resource's name as the descriptor gives it
/// (lower case letters, digits, "-", "." and "_" turned "-").
std::string tidy_resource_name(const std::string& prefix, const std::string& table);

}  // namespace metaweave
