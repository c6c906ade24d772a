/*
 * Offers the T3DB operations by forwarding each one to a shared metabolome routine with the T3DB
 * site, search or browse constants. Only ChemQuery and BroCat differ from the other clients, and
 * only in the arguments they pass on.
 */
#include "clients/T3DP.h"

#include "clients/metabolome/browse.h"
#include "clients/metabolome/metabolome_site.h"
#include "clients/metabolome/searches.h"
#include "clients/metabolome/sections.h"
#include "clients/metabolome/spectrum_searches.h"

namespace metaweave::T3DP {

Generator<ResultTable> Geninfo(std::vector<std::string> accessions) {
  return general_info_records(kT3dbSite, std::move(accessions));
}

Generator<ResultTable> ExpProp(std::vector<std::string> accessions) {
  return section_tables(kT3dbSite, kExpPropSection, std::move(accessions));
}

Generator<ResultTable> PredProp(std::vector<std::string> accessions) {
  return section_tables(kT3dbSite, kPredPropSection, std::move(accessions));
}

std::vector<std::string> txtsearch(const std::string& query) {
  return text_search(kT3dbSearches, query);
}

// No status filters are passed, unlike the LMDB ChemQuery.
Generator<ResultTable> ChemQuery(double start, double end, std::string search_type) {
  return mass_search(kT3dbSearches, start, end, search_type);
}

ResultTable LCMS(const MsQuery& query) {
  return ms_search(kT3dbSearches, query);
}

ResultTable LCMSMS(const MsMsQuery& query) {
  return msms_search(kT3dbSearches, query);
}

ResultTable BroCat(std::vector<std::string> category) {
  // category is checked against kT3dbCategory. listing_rows joins all pages into one table and
  // drops the "Structure" column.
  return listing_rows(browse_request(kT3dbCategories, {{category, kT3dbCategory}}), {"Structure"});
}

}  // namespace metaweave::T3DP
