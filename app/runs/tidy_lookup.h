#pragma once
// The tidy tables of an accession lookup, made from each section's table of each accession as
// its page gave it (not from the joined files): the accessions with their fates and general
// information, the properties, the concentrations, the synonyms and the pathways.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/runs/fates.h"
#include "app/runs/tidy_table.h"
#include "clients/core/result_table.h"

namespace metaweave {

class LookupTidy {
 public:
  /// One accession's table of the section whose files begin with `file_prefix` ("ExpProp_").
  void add(const std::string& file_prefix, const ResultTable& table);
  /// The tables, the accessions in the order of `fates` (one row each), read from `database`.
  /// What an accession's page itself holds beside its sections: its labelled lists ("Cellular
  /// Locations") item by item, and its tables, of which the pathways' gives their SMPDB and
  /// KEGG ids.
  void add_page(const std::string& accession,
                const std::vector<std::pair<std::string, std::vector<std::string>>>& lists,
                const std::vector<ResultTable>& tables);
  /// The gathered rows go with them.
  std::vector<TidyTable> tables(const std::vector<AccessionFate>& fates,
                                const std::string& database) &&;

 private:
  std::vector<std::string> info_columns_;  // the general information's, in page order
  std::map<std::string, std::map<std::string, std::string>> info_;  // accession -> column -> text
  TidyTable properties_ = properties_table();
  TidyTable concentrations_ = concentrations_table();
  TidyTable synonyms_ = synonyms_table();
  TidyTable pathways_ = pathways_table();
  TidyTable locations_ = locations_table();
  std::set<std::string> pathways_from_page_;  // accessions whose pathways carry their ids

  static TidyTable properties_table();
  static TidyTable concentrations_table();
  static TidyTable synonyms_table();
  static TidyTable pathways_table();
  static TidyTable locations_table();
};

}  // namespace metaweave
