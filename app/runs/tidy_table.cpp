/*
 * Writes a run's tidy tables as CSV files and records them in a shared Frictionless Data
 * descriptor. tidy_csv_text turns one table into text, and write_tidy_tables writes each table
 * through AtomicFile into the tidy folder. It then reads any existing datapackage.json and drops
 * this run's earlier resources, found by their name prefix. It appends one resource per table,
 * built by resource_of, and writes the descriptor back. tidy_resource_name is shared by the
 * resource names and the foreign-key references, so a reference always names the resource that its
 * target table gets.
 */
#include "app/runs/tidy_table.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

#include "clients/core/atomic_file.h"
#include "clients/core/csv.h"
#include "clients/core/error.h"
#include "clients/core/result_table.h"

namespace metaweave {

namespace {

// The fallback after the switch covers an enum value outside the listed ones, which is then
// declared as text.
const char* type_name(TidyType type) {
  switch (type) {
    case TidyType::String:
      return "string";
    case TidyType::Number:
      return "number";
    case TidyType::Integer:
      return "integer";
    case TidyType::Boolean:
      return "boolean";
    case TidyType::Datetime:
      return "datetime";
  }
  return "string";
}

// A missing cell gives an empty field, which the schema's missingValues of [""] declares as
// missing, so readers do not take it as an empty string.
std::string cell_field(const TidyCell& cell) {
  if (const auto* text = std::get_if<std::string>(&cell)) return *text;
  if (const auto* number = std::get_if<double>(&cell)) return shortest_number_text(*number);
  if (const auto* whole = std::get_if<long long>(&cell)) return std::to_string(*whole);
  if (const auto* flag = std::get_if<bool>(&cell)) return *flag ? "true" : "false";
  return "";
}

QString q(const std::string& text) {
  return QString::fromStdString(text);
}

// Builds a table's resource: each field's Table Schema type and optional description and unit, the
// primary key, and the foreign keys. A foreign key's resource is named by tidy_resource_name, so
// it matches the name the referenced table's own resource gets.
QJsonObject resource_of(const std::string& prefix, const TidyTable& table) {
  QJsonArray fields;
  for (const TidyField& f : table.fields) {
    QJsonObject field{{"name", q(f.name)}, {"type", type_name(f.type)}};
    if (!f.description.empty()) field["description"] = q(f.description);
    if (!f.unit.empty()) field["unit"] = q(f.unit);
    fields.append(field);
  }
  QJsonObject schema{{"fields", fields}, {"missingValues", QJsonArray{""}}};
  if (!table.primary_key.empty()) {
    QJsonArray key;
    for (const std::string& name : table.primary_key) key.append(q(name));
    schema["primaryKey"] = key;
  }
  if (!table.foreign_keys.empty()) {
    QJsonArray keys;
    for (const TidyForeignKey& k : table.foreign_keys)
      keys.append(QJsonObject{
          {"fields", q(k.field)},
          {"reference", QJsonObject{{"resource", q(tidy_resource_name(prefix, k.table))},
                                    {"fields", q(k.table_field)}}}});
    schema["foreignKeys"] = keys;
  }
  // The path must equal the file name write_tidy_tables gives the table, with no folder, because
  // the descriptor sits in the same tidy folder.
  return QJsonObject{{"name", q(tidy_resource_name(prefix, table.name))},
                     {"path", q(prefix + "_" + table.name + ".csv")},
                     {"profile", "tabular-data-resource"},
                     {"format", "csv"},
                     {"mediatype", "text/csv"},
                     {"encoding", "utf-8"},
                     {"description", q(table.description)},
                     {"schema", schema}};
}

}  // namespace

// Every byte is lower-cased, and any byte outside a-z, 0-9, "-" and "." becomes "-", so "_",
// spaces and each byte of a non-ASCII character each give one "-". For example,
// "SearchUsingID_HMDB_ids" with "properties" gives "searchusingid-hmdb-ids-properties".
std::string tidy_resource_name(const std::string& prefix, const std::string& table) {
  std::string name = prefix + "-" + table;
  for (char& c : name) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool kept = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
    if (!kept) c = '-';
  }
  return name;
}

// A row shorter than the fields is padded with empty, missing fields, and cells beyond the last
// field are not written, so every line has one field per column.
std::string tidy_csv_text(const TidyTable& table) {
  std::string out;
  for (std::size_t i = 0; i < table.fields.size(); ++i) {
    if (i) out += ',';
    append_csv_field(out, table.fields[i].name);
  }
  out += '\n';
  for (const auto& row : table.rows) {
    for (std::size_t i = 0; i < table.fields.size(); ++i) {
      if (i) out += ',';
      append_csv_field(out, i < row.size() ? cell_field(row[i]) : std::string());
    }
    out += '\n';
  }
  return out;
}

// The CSV files are all committed before the descriptor is touched, so a descriptor failure leaves
// the new tables written.
void write_tidy_tables(const std::filesystem::path& folder, const std::string& prefix,
                       const std::vector<TidyTable>& tables) {
  const std::filesystem::path tidy = folder / "tidy";
  std::error_code error;
  std::filesystem::create_directories(tidy, error);
  if (error) throw FileError("cannot create the folder " + tidy.string() + ": " + error.message());
  for (const TidyTable& table : tables) {
    AtomicFile file(tidy / (prefix + "_" + table.name + ".csv"));
    file.write(tidy_csv_text(table));
    file.commit();
  }

  // The descriptor keeps the resources of the other runs that wrote here.
  const std::filesystem::path descriptor_path = tidy / "datapackage.json";
  QJsonObject descriptor;
  QFile existing(q(descriptor_path.string()));
  // When the descriptor cannot be opened, for example on the first run into this folder, the run
  // starts from an empty object.
  if (existing.open(QIODevice::ReadOnly)) {
    QJsonParseError parse{};
    const QJsonDocument read = QJsonDocument::fromJson(existing.readAll(), &parse);
    // A descriptor that is not ours to read is not ours to overwrite either.
    if (parse.error != QJsonParseError::NoError || !read.isObject())
      throw FileError(descriptor_path.string() + " is not a data package descriptor (" +
                      parse.errorString().toStdString() +
                      "): the tidy tables are written, "
                      "their descriptor is not");
    descriptor = read.object();
  }
  QJsonArray kept;
  // With an empty table name this is the run's name followed by "-", for example
  // "searchusingid-hmdb-ids-". Every earlier resource whose name starts with it is dropped,
  // including tables this run no longer writes.
  const std::string own = tidy_resource_name(prefix, "");
  for (const QJsonValue& resource : descriptor["resources"].toArray())
    if (!resource["name"].toString().toStdString().starts_with(own)) kept.append(resource);
  for (const TidyTable& table : tables) kept.append(resource_of(prefix, table));
  // An existing package name is kept. The profile is set on every write.
  if (!descriptor.contains("name")) descriptor["name"] = "metaweave-tidy-tables";
  descriptor["profile"] = "tabular-data-package";
  descriptor["resources"] = kept;
  // The descriptor is written whole through AtomicFile, as the CSV files are.
  AtomicFile file(descriptor_path);
  file.write(QJsonDocument(descriptor).toJson(QJsonDocument::Indented).toStdString());
  file.commit();
}

}  // namespace metaweave
