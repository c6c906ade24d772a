#pragma once
// One engine serves the four metabolome sites (HMDB, LMDB, YMDB, T3DB); each site is a row of
// data below, and the modules HMDB, LMDB, YMDB and T3DP read like the rows that describe them.

#include <string>
#include <vector>

#include "clients/core/generator.h"
#include "clients/core/result_table.h"

namespace metaweave {

struct MetabolomeSite {
  const char* name;                   // "HMDB"
  std::string (*base_address)();      // the site setting, read at each request
  const char* entry_path;             // "/metabolites/"
  const char* id_label;               // label of the identifier row of the entry table
  bool reread_with_first_row_header;  // a failed first reading is tried again that way
  bool keep_repeated_columns;         // false: a record keeps the first column of each name

  /// The entry page of an accession, the accession made safe as one path segment.
  std::string entry_url(const std::string& accession) const;
};

extern const MetabolomeSite kHmdbSite;
extern const MetabolomeSite kLmdbSite;
extern const MetabolomeSite kYmdbSite;
extern const MetabolomeSite kT3dbSite;

/// The entry pages of `accessions` (empty cells left out), in list order: the pages that the
/// list operations read.
std::vector<std::string> entry_urls(const MetabolomeSite& site,
                                    const std::vector<std::string>& accessions);

/// The 32 labels that a general-information record keeps, in list order.
std::vector<std::string> general_info_labels(const MetabolomeSite& site);

/// The general-information record of each accession, or its not-found record, one at a time.
/// An empty accession (a missing cell) fails at that point with ArgumentError.
Generator<ResultTable> general_info_records(const MetabolomeSite& site,
                                            std::vector<std::string> accessions);

/// The record of one accession, or its not-found record.
ResultTable general_info_record(const MetabolomeSite& site, const std::string& accession);

/// Fails with ArgumentError when an accession is empty (a missing cell of an IDs file).
void require_accession(const std::string& accession, const char* operation);

}  // namespace metaweave
