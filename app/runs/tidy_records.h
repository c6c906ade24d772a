#pragma once
// Tidy tables of the runs whose files are already one row per entry (a search's records, the
// MS matches, the KEGG and SMPDB pathways): each column typed as a lab computes with it, the
// masses numbers in daltons, the dates moments, identifiers and every other column text; the
// sites' words for "no value" missing.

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
TidyTable tidy_kegg_pathways(const ResultTable& table);

/// SMPDB's pathways keyed by their id: the pathways, which accession each was found for, and
/// each pathway's members (so that two pathways of one name keep their own).
std::vector<TidyTable> tidy_smpdb(const ResultTable& rows,
                                  const std::vector<SMPDB::MemberMapping>& members,
                                  const std::vector<std::string>& member_ids);

}  // namespace metaweave
