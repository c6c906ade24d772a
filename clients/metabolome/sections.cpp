/*
 * Reads the entry page of each accession and turns one of its tables into a result for a section,
 * pathway or full-record operation. Each reading goes through read_or_absorb with the page
 * address, a reader built on table_at, which picks a table by its position counted from 1, and a
 * second function that builds the result used in its place. The generators check each accession
 * with require_accession only when the caller takes that item, so an empty cell fails partway
 * through the list, after the earlier results have already been produced. The YMDB property rows
 * differ from the shared rows only in position.
 */
#include "clients/metabolome/sections.h"

#include "clients/core/error.h"
#include "clients/core/html_tables.h"
#include "clients/core/page_source.h"

namespace metaweave {

// operation, table position, columns kept (0: all), "Reference" renamed "Pubmed", placeholder
const SectionMember kSynonymsSection{"SynonymsData", 2, 0, false, {"Value", "Source"}};
const SectionMember kExpPropSection{"ExpProp", 3, 0, false, {"Property", "Value", "Reference"}};
const SectionMember kPredPropSection{"PredProp", 4, 0, false, {"Property", "Value", "Source"}};
// columns_kept 3 keeps only the first three columns, the same three that the placeholder names.
const SectionMember kSpectraSection{
    "Spectra", 5, 3, false, {"Spectrum Type", "Description", "Splash Key"}};
const SectionMember kYmdbExpPropSection{"ExpProp", 2, 0, false, {"Property", "Value", "Reference"}};
const SectionMember kYmdbPredPropSection{"PredProp", 3, 0, false, {"Property", "Value", "Source"}};

namespace {

// Builds a record from the member's placeholder column names, with each cell "NA", for the given
// accession.
ResultTable placeholder(const SectionMember& member, const std::string& accession) {
  return filled_record(
      std::vector<ColumnName>(member.placeholder_columns.begin(), member.placeholder_columns.end()),
      "NA", accession);
}

ResultTable table_at(const MetabolomeSite& site, const std::string& accession,
                     std::size_t position) {
  std::vector<ResultTable> tables = read_page_tables(site.entry_url(accession));
  // Positions count from 1. On a page of five tables, position 3 returns tables[2]. On a page of
  // two tables, position 3 throws MissingTableError carrying 2 and 3. The whole page is fetched
  // and parsed on every call.
  if (tables.size() < position)
    throw MissingTableError("the entry page of " + accession + " has " +
                                std::to_string(tables.size()) + " tables, not " +
                                std::to_string(position),
                            tables.size(), position);
  return std::move(tables[position - 1]);
}

}  // namespace

ResultTable section_table(const MetabolomeSite& site, const SectionMember& member,
                          const std::string& accession) {
  // Missing sections are common (most entries have no concentrations): the list goes on.
  ResultTable table = read_or_absorb(
      accession, site.entry_url(accession),
      [&] {
        ResultTable t = table_at(site, accession, member.position);
        // A columns_kept of 0 skips the cut, so every column is kept.
        if (member.columns_kept) t = first_columns(std::move(t), member.columns_kept);
        // The rename runs after the cut, so it touches "Reference" only when that column is among
        // the kept ones.
        if (member.reference_becomes_pubmed) t = rename_column(std::move(t), "Reference", "Pubmed");
        return t;
      },
      [&] { return placeholder(member, accession); });
  // Labelling also runs on the placeholder, so rows from both paths carry the accession.
  return label_rows(std::move(table), accession);
}

Generator<ResultTable> section_tables(const MetabolomeSite& site, const SectionMember& member,
                                      std::vector<std::string> accessions) {
  for (const std::string& accession : accessions) {
    // Because this check sits inside the coroutine loop, it runs only when the caller asks for
    // this item.
    require_accession(accession, member.operation);
    co_yield section_table(site, member, accession);
  }
}

Generator<ResultTable> pathway_columns(const MetabolomeSite& site,
                                       std::vector<std::string> accessions) {
  for (const std::string& accession : accessions) {
    require_accession(accession, "Pathways");
    co_yield read_or_absorb(
        accession, site.entry_url(accession),
        [&] {
          ResultTable table = first_columns(table_at(site, accession, 6), 1);
          // A page table with no columns leaves nothing after the cut, and that case is thrown as
          // LayoutError.
          if (table.column_count() != 1) throw LayoutError("the pathways table has no column");
          // Only the column name changes, to the accession; the rows keep the page's labels.
          table.columns[0] = accession;
          return table;
        },
        [&] { return filled_record({accession}, "NaN", 0LL); });
  }
}

Generator<ResultTable> full_records(const MetabolomeSite& site,
                                    std::vector<std::string> accessions) {
  for (const std::string& accession : accessions) {
    require_accession(accession, "AccData");
    ResultTable record = read_or_absorb(
        accession, site.entry_url(accession),
        [&] {
          // The first table is the entry's label/value list, and column 0 holds each row's label.
          ResultTable pairs = table_at(site, accession, 1);
          if (pairs.column_count() < 2)
            throw LayoutError("the entry table has fewer than two columns");
          // Drop the rows that the section operations cover, and the row right after the first
          // "Concentrations" row (the concentrations table's own row on the page).
          ResultTable kept;
          kept.columns = pairs.columns;
          // For example, take the labels Name, Concentrations, X, Concentrations, Y. The first
          // Concentrations is dropped as covered and raises the flag, X is dropped because it
          // follows, the second Concentrations is dropped as covered but raises no flag, and Y is
          // kept.
          bool after_concentrations = false, seen_concentrations = false;
          for (std::size_t r = 0; r < pairs.row_count(); ++r) {
            const std::string label = cell_text(pairs.rows[r][0]);
            const bool covered = label == "Synonyms" || label == "Experimental Properties" ||
                                 label == "Predicted Properties" || label == "Spectra" ||
                                 label == "Concentrations";
            const bool follows = after_concentrations;
            after_concentrations = false;
            if (label == "Concentrations" && !seen_concentrations) {
              seen_concentrations = true;
              after_concentrations = true;
            }
            if (covered || follows) continue;
            kept.add_row(pairs.row_labels[r], std::move(pairs.rows[r]));
          }
          // record_from_pairs turns the kept label/value rows into one record using the site's
          // id_label. remove_repeated_columns then keeps one column per repeated label.
          return remove_repeated_columns(record_from_pairs(kept, site.id_label));
        },
        [&] {
          // This is one row labelled by the accession with no cells, so the list still gives one
          // record per accession.
          ResultTable row_without_columns;
          row_without_columns.row_labels.push_back(accession);
          row_without_columns.rows.emplace_back();
          return row_without_columns;
        });
    co_yield std::move(record);
  }
}

}  // namespace metaweave
