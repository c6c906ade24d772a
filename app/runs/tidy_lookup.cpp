/*
 * Collects one lookup's section tables and page contents into tidy tables, accession by accession,
 * and hands them out with an accessions table that is built last. add sorts each section table by
 * its file prefix: general information goes into a map keyed by accession, and properties,
 * concentrations, synonyms and pathways go into rows. add_page fills the locations, and where a
 * page has its own pathways table it replaces that accession's pathways with rows that carry ids.
 * Both methods check pathways_from_page_, so an accession's pathways come from only one source
 * whichever call comes first. tables() moves every table out, so it has to be the last call.
 */
#include "app/runs/tidy_lookup.h"

#include <algorithm>

#include "app/runs/tidy_records.h"
#include "clients/core/quantity.h"
#include "clients/core/text.h"

namespace metaweave {

namespace {

// Ties a table's "accession" field to the "accessions" table's "accession" key; every table built
// here except locations and the accessions table itself carries it.
const TidyForeignKey kOfAnAccession{"accession", "accessions", "accession"};

// Puts an absent number into an empty cell rather than a zero, so a value the page doesn't give
// stays missing.
TidyCell number_or_missing(const std::optional<double>& number) {
  if (!number) return std::monostate{};
  return *number;
}

// Gives "" for a row past the end of the row labels rather than indexing out of range.
std::string label_of(const ResultTable& table, std::size_t row) {
  return row < table.row_labels.size() ? row_label_text(table.row_labels[row]) : std::string();
}

// The parts of a value cell: its number, spread, range, unit, qualifier, condition, and text.
void add_quantity(std::vector<TidyCell>& row, const std::string& text) {
  // Pushes exactly eight cells, in the order quantity_fields lists them, so each caller's row
  // stays aligned with its table's fields.
  const Quantity q = read_quantity(text);
  row.push_back(number_or_missing(q.value));
  row.push_back(number_or_missing(q.plus_minus));
  row.push_back(number_or_missing(q.low));
  row.push_back(number_or_missing(q.high));
  row.push_back(tidy_text(q.unit));
  row.push_back(tidy_text(q.qualifier));
  row.push_back(tidy_text(q.condition));
  // The page's own text is kept even where no number was read from it, unless read_quantity marked
  // the value missing.
  row.push_back(q.missing ? TidyCell{} : TidyCell{q.text});
}

// The eight fields that add_quantity fills; the properties and concentrations tables both splice
// them in after their own leading fields.
std::vector<TidyField> quantity_fields() {
  return {{"value", TidyType::Number,
           "the number the page gives; missing where it gives a range "
           "alone, or text that is no number"},
          {"plus_minus", TidyType::Number, "the spread after \"+/-\""},
          {"low", TidyType::Number, "the low end of the range the page gives"},
          {"high", TidyType::Number, "the high end of the range the page gives"},
          {"unit", TidyType::String, "the unit as the page writes it"},
          {"qualifier", TidyType::String, "\"<\", \">\", \"~\" and the like, before the number"},
          {"condition", TidyType::String, "what the page says after the unit (\"at 30 °C\")"},
          {"text", TidyType::String, "the page's own text of the value"}};
}

}  // namespace

// The fields come out as accession, property, kind, the eight quantity fields, then source: twelve
// in all, matching the rows that add builds for "ExpProp_" and "PredProp_".
TidyTable LookupTidy::properties_table() {
  TidyTable t{.name = "properties",
              .description =
                  "The experimental and predicted properties of each accession, one "
                  "a row, the value apart from its unit",
              .fields = {{"accession", TidyType::String, "the accession"},
                         {"property", TidyType::String, "the property as the page names it"},
                         {"kind", TidyType::String, "experimental or predicted"}}};
  for (TidyField& f : quantity_fields()) t.fields.push_back(std::move(f));
  t.fields.push_back({"source", TidyType::String, "the reference or the method the page names"});
  t.foreign_keys = {kOfAnAccession};
  return t;
}

// There are seventeen fields: four leading ones, eight quantity fields and five trailing ones. The
// trailing field "condition_of_subjects" keeps its name apart from the quantity's own "condition"
// field.
TidyTable LookupTidy::concentrations_table() {
  TidyTable t{.name = "concentrations",
              .description =
                  "The concentrations the page lists for each accession, one a row, "
                  "the value apart from its unit and range",
              .fields = {{"accession", TidyType::String, "the accession"},
                         {"kind", TidyType::String,
                          "normal or abnormal (HMDB's two lists); empty for a site with one"},
                         {"biospecimen", TidyType::String, "the biospecimen or biofluid"},
                         {"status", TidyType::String, "as the page gives it"}}};
  for (TidyField& f : quantity_fields()) t.fields.push_back(std::move(f));
  for (const char* other : {"age", "sex", "condition_of_subjects", "species", "reference"})
    t.fields.push_back({other, TidyType::String, "as the page gives it"});
  // The last field pushed is "reference", so only its description is replaced.
  t.fields.back().description = "the reference or PubMed id the page gives";
  t.foreign_keys = {kOfAnAccession};
  return t;
}

TidyTable LookupTidy::synonyms_table() {
  return {.name = "synonyms",
          .description = "The synonyms of each accession, one a row",
          .fields = {{"accession", TidyType::String, "the accession"},
                     {"synonym", TidyType::String, "the synonym"},
                     {"source", TidyType::String, "where the page says it comes from"}},
          .foreign_keys = {kOfAnAccession}};
}

TidyTable LookupTidy::pathways_table() {
  return {.name = "pathways",
          .description = "The pathways the page of each accession names, one a row",
          .fields = {{"accession", TidyType::String, "the accession"},
                     {"pathway", TidyType::String, "the pathway's name as the page gives it"},
                     {"smpdb_id", TidyType::String,
                      "its SMPDB (PathWhiz) id, where the page "
                      "gives one"},
                     {"kegg_map_id", TidyType::String, "its KEGG map, where the page gives one"}},
          .foreign_keys = {kOfAnAccession}};
}

TidyTable LookupTidy::locations_table() {
  return {.name = "locations",
          .description = "Where each accession is found, item by item as its page lists them",
          .fields = {{"accession", TidyType::String, "the accession"},
                     {"list", TidyType::String,
                      "the page's list (\"Cellular Locations\", \"Biospecimen Locations\", "
                      "\"Tissue Locations\")"},
                     {"location", TidyType::String, "one item of the list"}},
          .foreign_keys = {kOfAnAccession}};
}

// A page's lists and tables are read apart from its section files; the order of add and add_page
// calls doesn't change the pathways that result.
void LookupTidy::add_page(
    const std::string& accession,
    const std::vector<std::pair<std::string, std::vector<std::string>>>& lists,
    const std::vector<ResultTable>& tables) {
  for (const auto& [label, items] : lists) {
    // Only lists whose label contains "Location" are kept, each item becoming one row under that
    // label.
    if (label.find("Location") == std::string::npos) continue;
    for (const std::string& item : items) locations_.rows.push_back({accession, label, item});
  }
  // The pathways' own table: their names with their ids.
  for (const ResultTable& table : tables) {
    const auto name = table.find_column(ColumnName(std::string("Name")));
    std::optional<std::size_t> smpdb = table.find_column(ColumnName(std::string("SMPDB/Pathwhiz")));
    // Falls back to a plain "SMPDB" header where the page doesn't use the longer one.
    if (!smpdb) smpdb = table.find_column(ColumnName(std::string("SMPDB")));
    const auto kegg = table.find_column(ColumnName(std::string("KEGG")));
    // A table counts as the pathways' only if it has a Name column and at least one id column.
    if (!name || (!smpdb && !kegg)) continue;
    const auto cell = [](const std::vector<Cell>& row, const std::optional<std::size_t>& at) {
      return at && *at < row.size() ? tidy_text(cell_text(row[*at])) : TidyCell{};
    };
    // Drops any rows an earlier "Pathways_" section added for this accession, since they carry no
    // ids.
    std::erase_if(pathways_.rows, [&](const std::vector<TidyCell>& row) {
      return std::get<std::string>(row[0]) == accession;
    });
    for (const auto& row : table.rows)
      if (TidyCell pathway = cell(row, name); !std::holds_alternative<std::monostate>(pathway))
        pathways_.rows.push_back({accession, pathway, cell(row, smpdb), cell(row, kegg)});
    // Returns after the first matching table, so a page with two such tables contributes only the
    // first. The mark makes later "Pathways_" sections skip this accession.
    pathways_from_page_.insert(accession);
    return;
  }
}

// Rows are appended in call order; a prefix that matches none of the branches is ignored.
void LookupTidy::add(const std::string& file_prefix, const ResultTable& table) {
  if (file_prefix == "Geninfo_") {
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
      // A row label seen again reuses the same map, so a later table overwrites earlier text for
      // the same column.
      auto& info = info_[label_of(table, r)];
      for (std::size_t c = 0; c < table.columns.size(); ++c) {
        const std::string column = column_name_text(table.columns[c]);
        // Columns are recorded once, in the order they are first seen across all accessions; this
        // order becomes the field order of the accessions table.
        if (std::find(info_columns_.begin(), info_columns_.end(), column) == info_columns_.end())
          info_columns_.push_back(column);
        info[column] = c < table.rows[r].size() ? cell_text(table.rows[r][c]) : std::string();
      }
    }
  } else if (file_prefix == "ExpProp_" || file_prefix == "PredProp_") {
    ColumnCells cell(table);
    const bool experimental = file_prefix == "ExpProp_";
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
      const std::string property = cell(r, "Property");
      // Rows are read in the order their fields were declared: label, trimmed property, kind,
      // quantity, then Reference for experimental rows or Source for predicted ones.
      if (says_nothing(trim_white_space(property))) continue;  // a not-found accession's row
      std::vector<TidyCell> row{label_of(table, r), trim_white_space(property),
                                std::string(experimental ? "experimental" : "predicted")};
      add_quantity(row, cell(r, "Value"));
      row.push_back(tidy_text(cell(r, experimental ? "Reference" : "Source")));
      properties_.rows.push_back(std::move(row));
    }
  } else if (file_prefix == "AConcsData_" || file_prefix == "NConcsData_" ||
             file_prefix == "ConcsData_") {
    ColumnCells cell(table);
    // For example, "NConcsData_" gives "normal", and "ConcsData_" gives "", which the row stores
    // as a missing cell.
    const std::string kind = file_prefix == "AConcsData_"   ? "abnormal"
                             : file_prefix == "NConcsData_" ? "normal"
                                                            : "";
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
      std::string where = cell(r, "Biospecimen");
      // Sites name this column either Biospecimen or Biofluid; the second is tried only where the
      // first is empty or absent.
      if (where.empty()) where = cell(r, "Biofluid");
      const std::string value = cell(r, "Value");
      // A row is dropped only when both the place and the value say nothing; one of them alone
      // keeps it.
      if (says_nothing(trim_white_space(where)) && says_nothing(trim_white_space(value))) continue;
      std::vector<TidyCell> row{label_of(table, r), kind.empty() ? TidyCell{} : TidyCell{kind},
                                tidy_text(where), tidy_text(cell(r, "Status"))};
      add_quantity(row, value);
      for (const char* column : {"Age", "Sex", "Condition", "Species"})
        row.push_back(tidy_text(cell(r, column)));
      std::string reference = cell(r, "Reference");
      // A reference falls back to the Pubmed column the same way, filling the single "reference"
      // field.
      if (reference.empty()) reference = cell(r, "Pubmed");
      row.push_back(tidy_text(reference));
      concentrations_.rows.push_back(std::move(row));
    }
  } else if (file_prefix == "SynonymsData_") {
    ColumnCells cell(table);
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
      const TidyCell synonym = tidy_text(cell(r, "Value"));
      // A row without a synonym is skipped even if it names a source.
      if (std::holds_alternative<std::monostate>(synonym)) continue;
      synonyms_.rows.push_back({label_of(table, r), synonym, tidy_text(cell(r, "Source"))});
    }
  } else if (file_prefix == "Pathways_") {
    // One column, named after its accession, of the pathways' names.
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
      const std::string accession = column_name_text(table.columns[c]);
      for (const auto& cells : table.rows) {
        // Placed inside the row loop, this break skips the whole column. For example, if add_page
        // already stored pathways with ids for the accession, none of its names are added here.
        if (pathways_from_page_.count(accession)) break;  // its page's own table holds them
        // A row shorter than the column count gives an empty name, which is then skipped.
        const TidyCell name = tidy_text(c < cells.size() ? cell_text(cells[c]) : "");
        if (!std::holds_alternative<std::monostate>(name))
          pathways_.rows.push_back({accession, name, TidyCell{}, TidyCell{}});
      }
    }
  }
}

// Builds the accessions table, one row per fate in order, and moves out the five gathered tables;
// the object is left empty afterwards.
std::vector<TidyTable> LookupTidy::tables(const std::vector<AccessionFate>& fates,
                                          const std::string& database) && {
  TidyTable accessions{.name = "accessions",
                       .description =
                           "Each accession asked for, once, with what became of it and the general "
                           "information its page gives",
                       .fields = {{"accession", TidyType::String, "the accession as asked"},
                                  {"database", TidyType::String, "the database it was asked of"},
                                  {"fate", TidyType::String,
                                   "read, not found, could not be read, or laid out otherwise"}},
                       .primary_key = {"accession"}};
  std::vector<TidyField> info_fields;  // the general information's, typed
  for (const std::string& column : info_columns_) {
    // The type comes from the column's name, so a known mass column is typed as a number and the
    // creation and update dates as datetimes.
    TidyField field = tidy_field_of(column);
    // Renaming keeps the page's columns from clashing with the three fixed fields. For example, a
    // column "Accession" becomes "page_accession", and one whose name has no letters or digits
    // becomes "page_".
    if (field.name.empty() || field.name == "accession" || field.name == "database" ||
        field.name == "fate")
      field.name = "page_" + field.name;
    // Trailing underscores are added until the name is unique among the fields so far; two columns
    // "A b" and "A-b" give "a_b" and "a_b_".
    while (std::any_of(accessions.fields.begin(), accessions.fields.end(),
                       [&](const TidyField& f) { return f.name == field.name; }))
      field.name += "_";
    accessions.fields.push_back(field);
    // info_fields stays in step with info_columns_ (one entry for each column), so index c picks
    // the field that types column c.
    info_fields.push_back(std::move(field));
  }
  for (const AccessionFate& fate : fates) {
    // A fate's own database takes precedence; the argument is used only where that is empty.
    std::vector<TidyCell> row{fate.accession, fate.database.empty() ? database : fate.database,
                              std::string(fate_text(fate.fate))};
    const auto info = info_.find(fate.accession);
    for (std::size_t c = 0; c < info_columns_.size(); ++c) {
      const std::string& column = info_columns_[c];
      // An accession the result lacks has no general information, whatever its row holds.
      if (lacking(fate.fate) || info == info_.end() || !info->second.count(column))
        row.emplace_back();
      else
        row.push_back(tidy_cell_of(info_fields[c], info->second.at(column)));
    }
    accessions.rows.push_back(std::move(row));
  }
  std::vector<TidyTable> all;
  // The accessions table is first, then the five others in a fixed order.
  all.reserve(6);
  for (TidyTable* table :
       {&accessions, &properties_, &concentrations_, &synonyms_, &pathways_, &locations_})
    all.push_back(std::move(*table));
  return all;
}

}  // namespace metaweave
