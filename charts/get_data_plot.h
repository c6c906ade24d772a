#pragma once
// Chart data: one field of each entry page (the field fetchers), and how many of those fields
// name each category of a fixed list (the category counters). No Qt, no files, no drawing: the
// visualization runs chain a fetcher, a counter and plotDB::all_plot.

#include <string>
#include <utility>
#include <vector>

#include "clients/core/generator.h"
#include "clients/core/result_table.h"

namespace metaweave::get_data_plot {

/// (category name, count) pairs: every category of a counter's list, in list order, zero counts
/// included. The same type as plotDB::CategoryCounts, so the counts go to all_plot as they are.
using CategoryCounts = std::vector<std::pair<std::string, int>>;

// Field fetchers. For each accession in order, one field table, handed over as soon as its page
// has been read: the columns "col1" (the row's label, as text) and "col2" (its value, as text;
// missing where the page's cell is empty), one row for each row of the first table of the entry
// page whose label is `what_to_get` (whole text, same case). The first row is labelled with the
// accession; each later one with its 0-based row number in the page's table. An empty accession
// fails with ArgumentError at that point.

/// HMDB (hmdb_site + "/metabolites/" + accession). A page that cannot be read gives the
/// accession's not-found record (below) and is reported as unreadable; a page without a row
/// labelled `what_to_get` gives it too and is reported as laid out otherwise (HMDB's entries all
/// carry the charts' fields). The sequence goes on: one page never costs the others' charts.
Generator<ResultTable> Geninfo_HMDB(std::vector<std::string> accessions, std::string what_to_get);

// LMDB (lmdb_site + "/metabolites/"), YMDB (ymdb_site + "/compounds/") and T3DB (t3db_site +
// "/toxins/"). A page that cannot be read, or that has no row labelled `what_to_get`, gives the
// accession's not-found record instead: one row labelled with the accession, "col1" and "col2"
// both the text "NaN", and the sequence goes on. A page that cannot be read (or holds no
// label/value table) is reported to the run's page source as unreadable; an entry that simply
// lacks the field is not.
Generator<ResultTable> Geninfo_LMDB(std::vector<std::string> accessions, std::string what_to_get);
Generator<ResultTable> Geninfo_YMDB(std::vector<std::string> accessions, std::string what_to_get);
Generator<ResultTable> Geninfo_T3DB(std::vector<std::string> accessions, std::string what_to_get);

/// The "col2" column of stacked field tables, in row order, as the counters take it: text as
/// it is, a missing cell as "" (which names no category). No "col2" column: no texts.
std::vector<std::string> field_values(const ResultTable& field_tables);

// Category counters. Each counts, for every category of its list, how many of `texts` name it:
// a text adds 1 to each category whose name occurs in its searched part as a plain substring
// (same characters and case, also inside a longer word), at most 1 however often it occurs.
// The searched part is the whole text, or for the counters of the HMDB "Disposition" field:
//   Source section: from the first "Source" up to the first "Biological location" (to the end
//     when there is none); empty without "Source" or when "Biological location" comes first;
//   Location section: from the first "Biological location" to the end; empty without it.

CategoryCounts Route(const std::vector<std::string>& texts);    // whole text: route of exposure
CategoryCounts Source(const std::vector<std::string>& texts);   // Source section
CategoryCounts organC(const std::vector<std::string>& texts);   // Location section: organs
CategoryCounts subC(const std::vector<std::string>& texts);     // Location section: subcellular
CategoryCounts Cell(const std::vector<std::string>& texts);     // Location section: cells
CategoryCounts BioF(const std::vector<std::string>& texts);     // Location section: biofluids
CategoryCounts BioSloc(const std::vector<std::string>& texts);  // HMDB Biospecimen Locations
CategoryCounts Cellloc(const std::vector<std::string>& texts);  // HMDB Cellular Locations
CategoryCounts Tissloc(const std::vector<std::string>& texts);  // HMDB Tissue Locations
/// LMDB "Biofluid Locations and Tissue Locations".
CategoryCounts BioTissloc_LMDB(const std::vector<std::string>& texts);
CategoryCounts Cellloc_YMDB(const std::vector<std::string>& texts);  // YMDB Cellular Locations
CategoryCounts Cellloc_T3DB(const std::vector<std::string>& texts);  // T3DB: Cellloc's list
CategoryCounts Tissloc_T3DB(const std::vector<std::string>& texts);  // T3DB: Tissloc's list

}  // namespace metaweave::get_data_plot
