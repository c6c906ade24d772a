#include "clients/YMDB.h"

#include "clients/metabolome_site.h"
#include "clients/searches.h"
#include "clients/spectrum_searches.h"
#include "clients/sections.h"

namespace metaweave::YMDB {

Generator<ResultTable> Geninfo(std::vector<std::string> accessions) {
  return general_info_records(kYmdbSite, std::move(accessions));
}

Generator<ResultTable> ExpProp(std::vector<std::string> accessions) {
  return section_tables(kYmdbSite, kYmdbExpPropSection, std::move(accessions));
}

Generator<ResultTable> PredProp(std::vector<std::string> accessions) {
  return section_tables(kYmdbSite, kYmdbPredPropSection, std::move(accessions));
}

std::vector<std::string> txtsearch(const std::string& query) {
  return text_search(kYmdbSearches, query);
}

Generator<ResultTable> ChemQuery(double start, double end, std::string search_type) {
  return mass_search(kYmdbSearches, start, end, search_type);
}

ResultTable LCMS(const MsQuery& query) {
  return ms_search(kYmdbSearches, query);
}

ResultTable LCMSMS(const MsMsQuery& query) {
  return msms_search(kYmdbSearches, query);
}

}  // namespace metaweave::YMDB
