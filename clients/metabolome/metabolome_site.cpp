/*
 * Describes the four metabolome sites as data records and reads each accession's entry page into
 * one record of general-information labels. general_info_record turns a page it cannot read into a
 * record filled with "NaN" instead of failing. general_info_records checks each accession when it
 * reaches it, then reads it.
 */
#include "clients/metabolome/metabolome_site.h"

#include <set>

#include "clients/core/error.h"
#include "clients/core/html_tables.h"
#include "clients/core/page_source.h"
#include "clients/core/query.h"
#include "clients/core/sites.h"

namespace metaweave {

// YMDB and T3DB differ from HMDB and LMDB in the first flag, and T3DB alone differs in the second.
const MetabolomeSite kHmdbSite{"HMDB", hmdb_site, "/metabolites/", "HMDB ID", false, true};
const MetabolomeSite kLmdbSite{"LMDB", lmdb_site, "/metabolites/", "Lmdb", false, true};
const MetabolomeSite kYmdbSite{"YMDB", ymdb_site, "/compounds/", "YMDB ID", true, true};
const MetabolomeSite kT3dbSite{"T3DB", t3db_site, "/toxins/", "Accession Number", true, false};

std::string MetabolomeSite::entry_url(const std::string& accession) const {
  // The accession goes through encode_path_segment before it is appended to the entry path.
  return base_address() + entry_path + encode_path_segment(accession);
}

std::vector<std::string> entry_urls(const MetabolomeSite& site,
                                    const std::vector<std::string>& accessions) {
  std::vector<std::string> urls;
  for (const std::string& accession : accessions)
    if (!accession.empty()) urls.push_back(site.entry_url(accession));
  return urls;
}

std::vector<std::string> general_info_labels(const MetabolomeSite& site) {
  // One list serves both as the row filter of a read entry and as the columns of the not-found
  // record; only the fifth label comes from the site.
  return {"Version",
          "Status",
          "Creation Date",
          "Update Date",
          site.id_label,
          "Common Name",
          "Chemical Formula",
          "Average Molecular Weight",
          "Monoisotopic Molecular Weight",
          "IUPAC Name",
          "Traditional Name",
          "CAS Registry Number",
          "SMILES",
          "InChI Identifier",
          "InChI Key",
          "Kingdom",
          "Super Class",
          "Class",
          "Sub Class",
          "Direct Parent",
          "Molecular Framework",
          "Role",
          "State",
          "Cellular Locations",
          "Biospecimen Locations",
          "Tissue Locations",
          "DrugBank ID",
          "FoodDB ID",
          "Chemspider ID",
          "KEGG Compound ID",
          "ChEBI ID",
          "PubChem Compound"};
}

void require_accession(const std::string& accession, const char* operation) {
  if (accession.empty())
    throw ArgumentError(std::string(operation) + " cannot look up an empty accession");
}

namespace {

std::vector<ResultTable> read_entry_tables(const MetabolomeSite& site, const std::string& url) {
  try {
    return read_page_tables(url);
  } catch (const Error&) {
    // Only sites with the reread flag try again, reading the first row as header. `throw;` passes
    // the first error on with its own type, and a failing second read passes its own error.
    if (!site.reread_with_first_row_header) throw;
    return read_page_tables(url, /*first_row_header=*/true);
  }
}

ResultTable not_found_record(const MetabolomeSite& site, const std::string& accession) {
  const auto labels = general_info_labels(site);
  return filled_record(std::vector<ColumnName>(labels.begin(), labels.end()), "NaN", accession);
}

}  // namespace

ResultTable general_info_record(const MetabolomeSite& site, const std::string& accession) {
  const std::string url = site.entry_url(accession);
  // A page that cannot be read, or one of another layout, stands as "not found" so that a long
  // list of accessions goes on.
  return read_or_absorb(
      accession, url,
      [&] {
        std::vector<ResultTable> tables = read_entry_tables(site, url);
        if (tables.empty() || tables[0].column_count() < 2)
          throw LayoutError("the entry page of " + accession + " has no label/value table");
        const auto labels = general_info_labels(site);
        // Only rows whose label is in the list are kept; the page's other rows are left out.
        ResultTable pairs = keep_rows_labelled(std::move(tables[0]),
                                               std::set<std::string>(labels.begin(), labels.end()));
        ResultTable record = record_from_pairs(pairs, site.id_label);
        if (!site.keep_repeated_columns) record = remove_repeated_columns(std::move(record));
        return record;
      },
      [&] { return not_found_record(site, accession); });
}

Generator<ResultTable> general_info_records(const MetabolomeSite& site,
                                            std::vector<std::string> accessions) {
  for (const std::string& accession : accessions) {
    // Accessions are checked one at a time as the generator reaches them, so an empty one fails
    // only after the records before it were handed out.
    require_accession(accession, "Geninfo");
    co_yield general_info_record(site, accession);
  }
}

}  // namespace metaweave
