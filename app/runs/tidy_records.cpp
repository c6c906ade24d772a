/*
 * Turns the sites' tables into typed tidy tables and cells, and builds the fixed-shape tables for
 * the KEGG, SMPDB, ReSpect and chart outputs. Each cell goes through says_nothing, which makes the
 * sites' placeholder words missing cells, and then tidy_text or tidy_cell_of. tidy_cell_of reads a
 * number or a moment according to the field that tidy_field_of derived from the column's name.
 * ColumnCells finds columns by header once for each table and gives "" where one is absent, so the
 * builders can read cells by name without checking. The ReSpect and chart functions split into one
 * function that declares an empty table and others that append rows to it.
 */
#include "app/runs/tidy_records.h"

#include <map>
#include <regex>
#include <set>

#include "clients/core/text.h"

namespace metaweave {

namespace {

// The columns that hold quantities, with their units; every other column is text (an id such
// as ChEBI's 4167 is no quantity).
const std::map<std::string, std::string>& measures() {
  // Only these exact headers become number fields; the second entry is the unit the field records,
  // and "Adduct M/Z" is a number with no unit.
  static const std::map<std::string, std::string> units{{"Average Molecular Weight", "Da"},
                                                        {"Monoisotopic Molecular Weight", "Da"},
                                                        {"Monoisotopic Mass", "Da"},
                                                        {"Adduct M/Z", ""},
                                                        {"Delta (ppm)", "ppm"},
                                                        {"Molecular Weight", "Da"},
                                                        {"Exact Mass", "Da"}};
  return units;
}

bool is_moment(const std::string& column) {
  return column == "Creation Date" || column == "Update Date";
}

// "2005-11-16 15:48:42 UTC" -> "2005-11-16T15:48:42Z", the form of a Table Schema datetime.
std::optional<std::string> iso_moment(const std::string& text) {
  // The whole text must match, so any other format, or a zone other than UTC, gives no moment.
  static const std::regex form(R"((\d{4}-\d{2}-\d{2}) (\d{2}:\d{2}:\d{2}) UTC)");
  std::smatch parts;
  if (!std::regex_match(text, parts, form)) return std::nullopt;
  return parts[1].str() + "T" + parts[2].str() + "Z";
}

}  // namespace

// Trims first, so "  NA " counts; the comparison is case-sensitive, so "na" stays text.
bool says_nothing(const std::string& text) {
  const std::string trimmed = trim_white_space(text);
  return trimmed.empty() || trimmed == "NaN" || trimmed == "Not Available" || trimmed == "NA" ||
         trimmed == "Not Applicable" || trimmed == "N/A";
}

TidyCell tidy_text(const std::string& text) {
  if (says_nothing(text)) return std::monostate{};
  return trim_white_space(text);
}

std::string ColumnCells::operator()(std::size_t row, const char* column) {
  // Every name is looked up once, and a column the table lacks is cached as absent too, so
  // repeated calls cost one map search.
  auto [at, added] = positions_.try_emplace(column);
  if (added) at->second = table_.find_column(ColumnName(std::string(column)));
  const auto& position = at->second;
  // Returns "" for an absent column, a row past the end or a row shorter than the column's
  // position.
  if (!position || row >= table_.rows.size() || *position >= table_.rows[row].size()) return {};
  return cell_text(table_.rows[row][*position]);
}

// Runs of anything not a letter or digit become one underscore, and leading and trailing ones are
// dropped. For example, "Delta (ppm)" gives "delta_ppm" and "Adduct M/Z" gives "adduct_m_z".
std::string tidy_field_name(const std::string& column) {
  std::string name;
  for (char c : column) {
    if (std::isalnum(static_cast<unsigned char>(c)))
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    else if (!name.empty() && name.back() != '_')
      name += '_';
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}

TidyField tidy_field_of(const std::string& column) {
  const std::string description = "\"" + column + "\", as the page gives it";
  if (auto measure = measures().find(column); measure != measures().end())
    return {tidy_field_name(column), TidyType::Number, description, measure->second};
  if (is_moment(column)) return {tidy_field_name(column), TidyType::Datetime, description};
  return {tidy_field_name(column), TidyType::String, description};
}

TidyCell tidy_cell_of(const TidyField& field, const std::string& text) {
  const std::string trimmed = trim_white_space(text);
  // The order matters: placeholder words are caught before any parse, so "NaN" becomes missing in
  // every field type.
  if (says_nothing(trimmed)) return std::monostate{};
  if (field.type == TidyType::Number) {
    // Text in a number field that parse_finite_number rejects ("12 Da") becomes missing rather
    // than falling back to text.
    if (auto number = parse_finite_number(trimmed)) return *number;
    return std::monostate{};
  }
  if (field.type == TidyType::Datetime) {
    if (auto moment = iso_moment(trimmed)) return *moment;
    return std::monostate{};
  }
  return trimmed;
}

TidyTable tidy_records(const std::string& name, const std::string& description,
                       const ResultTable& table, const std::optional<TidyField>& label) {
  TidyTable tidy{.name = name, .description = description};
  // When a label field is given it comes first, and its name is reserved, so a column of the same
  // name is renamed.
  if (label) tidy.fields.push_back(*label);
  std::set<std::string> taken;
  if (label) taken.insert(label->name);
  for (const ColumnName& column : table.columns) {
    TidyField field = tidy_field_of(column_name_text(column));
    // A column whose name gives no letters or digits is named "column"; repeats become "column_",
    // "column__".
    if (field.name.empty()) field.name = "column";
    while (taken.count(field.name)) field.name += "_";
    taken.insert(field.name);
    tidy.fields.push_back(std::move(field));
  }
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    std::vector<TidyCell> row;
    // When a label is given, row_labels is expected to be at least as long as rows.
    if (label) row.push_back(tidy_text(row_label_text(table.row_labels[r])));
    for (std::size_t c = 0; c < table.columns.size(); ++c)
      row.push_back(tidy_cell_of(tidy.fields[c + (label ? 1 : 0)],
                                 c < table.rows[r].size() ? cell_text(table.rows[r][c]) : ""));
    tidy.rows.push_back(std::move(row));
  }
  return tidy;
}

TidyTable tidy_kegg_pathways(const ResultTable& table, const std::vector<std::string>& map_ids) {
  TidyTable tidy{.name = "kegg_pathways",
                 .description = "The KEGG pathways of each accession's compound, one a row",
                 .fields = {{"accession", TidyType::String, "the accession"},
                            {"kegg_compound_id", TidyType::String, "the KEGG compound (C00031)"},
                            {"pathway", TidyType::String, "the pathway's name"},
                            {"kegg_map_id", TidyType::String, "the pathway's map (map00010)"}}};
  ColumnCells cell(table);
  // map_ids are paired with rows by position, and a row past their end gets a missing map id.
  for (std::size_t r = 0; r < table.rows.size(); ++r)
    tidy.rows.push_back({tidy_text(row_label_text(table.row_labels[r])),
                         tidy_text(cell(r, "KEGG Compound ID")), tidy_text(cell(r, "Pathway")),
                         r < map_ids.size() ? tidy_text(map_ids[r]) : TidyCell{}});
  return tidy;
}

std::vector<TidyTable> tidy_smpdb(const ResultTable& rows,
                                  const std::vector<SMPDB::MemberMapping>& members,
                                  const std::vector<std::string>& member_ids) {
  TidyTable found{.name = "smpdb_accession_pathways",
                  .description = "Each accession with each SMPDB pathway found for it",
                  .fields = {{"accession", TidyType::String, "the HMDB accession"},
                             {"common_name", TidyType::String, "its common name"},
                             {"smpdb_id", TidyType::String, "the pathway (SMP0000055)"}},
                  .foreign_keys = {{"smpdb_id", "smpdb_pathways", "smpdb_id"}}};
  TidyTable pathways{.name = "smpdb_pathways",
                     .description = "The SMPDB pathways found, by their id",
                     .fields = {{"smpdb_id", TidyType::String, "the pathway (SMP0000055)"},
                                {"pathway", TidyType::String, "its name"}},
                     .primary_key = {"smpdb_id"}};
  ColumnCells cell(rows);
  std::set<std::string> listed;
  // Every input row gives a row in found, even one without an SMPDB id.
  for (std::size_t r = 0; r < rows.rows.size(); ++r) {
    const TidyCell smpdb = tidy_text(cell(r, "SMPDB id"));
    found.rows.push_back({tidy_text(cell(r, "HMDB id")), tidy_text(cell(r, "Common Name")), smpdb});
    // A pathway is listed once, under the name from the first row that carries its id; rows with a
    // missing id add no pathway.
    if (const auto* text = std::get_if<std::string>(&smpdb); text && listed.insert(*text).second)
      pathways.rows.push_back({smpdb, tidy_text(cell(r, "Pathway"))});
  }
  // The pathways table comes before the tables that point at it; the members table is added only
  // when member ids are given.
  std::vector<TidyTable> tables{std::move(pathways), std::move(found)};
  if (!member_ids.empty()) {
    TidyTable listed_members{.name = "smpdb_members",
                             .description = "The small molecules of each pathway, by its id",
                             .fields = {{"smpdb_id", TidyType::String, "the pathway"},
                                        {"member", TidyType::String, "a small molecule's name"}},
                             .foreign_keys = {{"smpdb_id", "smpdb_pathways", "smpdb_id"}}};
    // Mappings and ids are paired by index up to the shorter list. The id is stored as given, and
    // only member names are tidied.
    for (std::size_t i = 0; i < members.size() && i < member_ids.size(); ++i)
      for (const std::string& member : members[i].metabolites)
        if (TidyCell m = tidy_text(member); !std::holds_alternative<std::monostate>(m))
          listed_members.rows.push_back({member_ids[i], m});
    tables.push_back(std::move(listed_members));
  }
  return tables;
}

// The count is an integer field and the share a number field.
TidyTable chart_counts_table() {
  return {.name = "chart_counts",
          .description =
              "The bars of each counting chart: each category, how many of the "
              "accessions name it, and their share of those that have the field",
          .fields = {{"chart", TidyType::String, "the chart's file"},
                     {"category", TidyType::String, "the bar's category, as the pages name it"},
                     {"count", TidyType::Integer, "how many accessions name it"},
                     {"share", TidyType::Number,
                      "count over the accessions that have the chart's field (from 0 to 1; "
                      "an accession may name several categories)"}}};
}

TidyTable chart_values_table() {
  return {.name = "chart_values",
          .description = "The values each chart of values draws, one a row",
          .fields = {{"chart", TidyType::String, "the chart's file"},
                     {"accession", TidyType::String, "the accession"},
                     {"series", TidyType::String, "what is drawn (\"Water Solubility\")"},
                     {"value", TidyType::Number, "the value drawn"},
                     {"unit", TidyType::String, "its unit, where it has one"}}};
}

// The record, the field and the position together form the key, one row for each value of a field.
TidyTable respect_fields_table() {
  return {.name = "respect_fields",
          .description =
              "The fields of each ReSpect record, one a row, a repeated field at "
              "each of its positions",
          .fields = {{"record", TidyType::String, "the record's accession"},
                     {"field", TidyType::String, "the field's tag (\"CH$ NAME\")"},
                     {"position", TidyType::Integer,
                      "1 for the field's first value, 2 for its "
                      "second, …"},
                     {"value", TidyType::String, "the value as the record gives it"}},
          .primary_key = {"record", "field", "position"}};
}

void add_respect_record(TidyTable& fields, const ResultTable& record) {
  // .+ is greedy, so only the last underscore and digits split off. For example, "CH$ NAME_2"
  // gives field "CH$ NAME" at position 2, and "A_1_3" gives "A_1" at 3.
  static const std::regex repeated(R"((.+)_(\d+))");
  for (std::size_t r = 0; r < record.rows.size(); ++r) {
    const std::string accession = row_label_text(record.row_labels[r]);
    // Stops at the shorter of the columns and the row, so a short row yields fewer fields.
    for (std::size_t c = 0; c < record.columns.size() && c < record.rows[r].size(); ++c) {
      const TidyCell value = tidy_text(cell_text(record.rows[r][c]));
      // Empty values are skipped, so a repeated field can have gaps in its positions.
      if (std::holds_alternative<std::monostate>(value)) continue;
      std::string field = column_name_text(record.columns[c]);
      // A column without a numbered suffix is its field's only value, at position 1.
      long long position = 1;
      std::smatch parts;
      if (std::regex_match(field, parts, repeated)) {
        field = parts[1].str();
        position = std::stoll(parts[2].str());
      }
      fields.rows.push_back({accession, field, position, value});
    }
  }
}

TidyTable respect_peaks_table() {
  return {.name = "respect_peaks",
          .description = "The peaks of each ReSpect record's spectrum, one a row",
          .fields = {{"record", TidyType::String, "the record's accession"},
                     {"mz", TidyType::Number, "the peak's m/z"},
                     {"intensity", TidyType::Number, "its intensity"},
                     {"relative_intensity", TidyType::Number, "its relative intensity (of 999)"}}};
}

// Every row of the list becomes one peak row for `record`, even if none of its cells are numbers.
void add_respect_peaks(TidyTable& peaks, const std::string& record, const ResultTable& list) {
  ColumnCells cell(list);
  const auto number = [&](std::size_t r, const char* column) -> TidyCell {
    // A column that is absent or holds no number gives a missing cell.
    if (auto value = parse_finite_number(trim_white_space(cell(r, column)))) return *value;
    return std::monostate{};
  };
  for (std::size_t r = 0; r < list.rows.size(); ++r)
    peaks.rows.push_back(
        {record, number(r, "m/z"), number(r, "Intensity"), number(r, "Relative intensity")});
}

}  // namespace metaweave
