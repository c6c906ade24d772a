#pragma once
// Tidy tables of the runs whose files are already one row per entry (a search's records, the
// MS matches, the KEGG and SMPDB pathways): each column typed as a lab computes with it, the
// masses numbers in daltons, the dates moments, identifiers and every other column text; the
// sites' words for "no value" missing.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/runs/tidy_table.h"
#include "clients/SMPDB.h"
#include "clients/core/result_table.h"

namespace metaweave {

/// What the sites write where an entry has no value: "NaN", "Not Available", "NA", blanks.
bool says_nothing(const std::string& text);
/// The text trimmed, or missing where it says nothing.
TidyCell tidy_text(const std::string& text);

/// The cells of a table's columns by their names, each column found once for the table.
class ColumnCells {
 public:
  explicit ColumnCells(const ResultTable& table) : table_(table) {}
  /// The cell of `column` in `row` as text; "" where the table has no such column.
  std::string operator()(std::size_t row, const char* column);

 private:
  const ResultTable& table_;
  std::map<std::string, std::optional<std::size_t>, std::less<>> positions_;
};

/// "Average Molecular Weight" -> "average_molecular_weight".
std::string tidy_field_name(const std::string& column);

/// The field a column of a page's table becomes.
TidyField tidy_field_of(const std::string& column);

/// A cell of that column: missing where the site writes "NaN", "Not Available" and the like
/// (or where a number or moment column holds none), else its text, number or moment.
TidyCell tidy_cell_of(const TidyField& field, const std::string& text);

/// One row per row of `table`: its row label as the first field, `label` (none: left out),
/// then a field per column.
TidyTable tidy_records(const std::string& name, const std::string& description,
                       const ResultTable& table, const std::optional<TidyField>& label);

/// The KEGG pathways of the accessions: accession, compound, pathway (trimmed of the flat
/// file's indentation), from Kegg_pathway.csv's table.
TidyTable tidy_kegg_pathways(const ResultTable& table, const std::vector<std::string>& map_ids);

/// SMPDB's pathways keyed by their id: the pathways, which accession each was found for, and
/// each pathway's members (so that two pathways of one name keep their own).
std::vector<TidyTable> tidy_smpdb(const ResultTable& rows,
                                  const std::vector<SMPDB::MemberMapping>& members,
                                  const std::vector<std::string>& member_ids);

/// ReSpect records as (record, field, position, value): a field the page repeats ("CH$ NAME",
/// written CH$ NAME_1, CH$ NAME_2 in the record's row) is one field at positions 1, 2, ….
TidyTable respect_fields_table();
void add_respect_record(TidyTable& fields, const ResultTable& record);

/// ReSpect peak lists as (record, mz, intensity, relative_intensity), numbers.
TidyTable respect_peaks_table();
void add_respect_peaks(TidyTable& peaks, const std::string& record, const ResultTable& list);

/// The numbers behind the counting charts: (chart, category, count, share of the accessions
/// that have the field), so that a chart can be drawn again elsewhere.
TidyTable chart_counts_table();
/// The values behind the other charts: (chart, accession, series, value, unit).
TidyTable chart_values_table();

}  // namespace metaweave
