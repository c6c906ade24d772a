#pragma once
// Entry-page sections: for each accession, one table taken by its position on the entry page,
// every row labelled with the accession; a placeholder where the section cannot be read.

#include <cstddef>
#include <string>
#include <vector>

#include "clients/core/generator.h"
#include "clients/core/result_table.h"
#include "clients/metabolome/metabolome_site.h"

namespace metaweave {

/// One section operation of one site, as data.
struct SectionMember {
  const char* operation;          // "ExpProp": names the operation in failures
  std::size_t position;           // the section's table on the entry page, counted from 1
  std::size_t columns_kept;       // the first n columns; 0 keeps them all
  bool reference_becomes_pubmed;  // a kept "Reference" column is renamed "Pubmed"
  std::vector<const char*> placeholder_columns;
};

// The members that stand at the same place on the HMDB, LMDB and T3DB entry pages.
extern const SectionMember kSynonymsSection;  // 2nd table
extern const SectionMember kExpPropSection;   // 3rd table
extern const SectionMember kPredPropSection;  // 4th table
extern const SectionMember kSpectraSection;   // 5th table, first three columns
// On the yeast site, which has no synonyms table, the property tables stand one place earlier.
extern const SectionMember kYmdbExpPropSection;   // 2nd table
extern const SectionMember kYmdbPredPropSection;  // 3rd table

/// The section table of one accession, or its placeholder table.
ResultTable section_table(const MetabolomeSite& site, const SectionMember& member,
                          const std::string& accession);

/// The section table of each accession in turn, produced as the caller takes them. An empty
/// accession fails at that point.
Generator<ResultTable> section_tables(const MetabolomeSite& site, const SectionMember& member,
                                      std::vector<std::string> accessions);

/// HMDB pathways: the first column of the 6th table, named by the accession, rows keeping the
/// page's labels; one "NaN" cell where it cannot be read.
Generator<ResultTable> pathway_columns(const MetabolomeSite& site,
                                       std::vector<std::string> accessions);

/// LMDB full record: the label/value list without the rows covered by the section operations,
/// repeated labels kept once; a row without columns where it cannot be read.
Generator<ResultTable> full_records(const MetabolomeSite& site,
                                    std::vector<std::string> accessions);

}  // namespace metaweave
