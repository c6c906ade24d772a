#include "clients/LMDB.h"

#include "clients/metabolome_site.h"
#include "clients/searches.h"
#include "clients/spectrum_searches.h"
#include "clients/sections.h"

namespace metaweave::LMDB {

namespace {
// operation, table position, columns kept (0: all), "Reference" renamed "Pubmed", placeholder
const SectionMember kConcsData{
    "ConcsData", 6, 6, true, {"Biofluid", "Status", "Value", "Condition", "Species", "Pubmed"}};
}  // namespace

Generator<ResultTable> Geninfo(std::vector<std::string> accessions) {
  return general_info_records(kLmdbSite, std::move(accessions));
}

Generator<ResultTable> SynonymsData(std::vector<std::string> accessions) {
  return section_tables(kLmdbSite, kSynonymsSection, std::move(accessions));
}

Generator<ResultTable> ExpProp(std::vector<std::string> accessions) {
  return section_tables(kLmdbSite, kExpPropSection, std::move(accessions));
}

Generator<ResultTable> PredProp(std::vector<std::string> accessions) {
  return section_tables(kLmdbSite, kPredPropSection, std::move(accessions));
}

Generator<ResultTable> Spectra(std::vector<std::string> accessions) {
  return section_tables(kLmdbSite, kSpectraSection, std::move(accessions));
}

Generator<ResultTable> ConcsData(std::vector<std::string> accessions) {
  return section_tables(kLmdbSite, kConcsData, std::move(accessions));
}

Generator<ResultTable> AccData(std::vector<std::string> accessions) {
  return full_records(kLmdbSite, std::move(accessions));
}

std::vector<std::string> txtsearch(const std::string& query) {
  return text_search(kLmdbSearches, query);
}

Generator<ResultTable> ChemQuery(double start, double end, std::string search_type,
                                 std::vector<std::string> filters) {
  return mass_search(kLmdbSearches, start, end, search_type, filters);
}

ResultTable LCMS(const MsQuery& query) {
  return ms_search(kLmdbSearches, query);
}

ResultTable LCMSMS(const MsMsQuery& query) {
  return msms_search(kLmdbSearches, query);
}

}  // namespace metaweave::LMDB
