#include "clients/YMDB.h"

#include "clients/metabolome/browse.h"
#include "clients/metabolome/metabolome_site.h"
#include "clients/metabolome/searches.h"
#include "clients/metabolome/sections.h"
#include "clients/metabolome/spectrum_searches.h"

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

ResultTable BroComp(std::vector<std::string> strain, std::vector<std::string> status,
                    std::vector<std::string> compounds, std::vector<std::string> proteins,
                    std::vector<std::string> pathways, std::vector<std::string> reactions) {
  return compounds_table(browse_request(kYmdbCompounds,
                                        {{strain, kYmdbStrain}, {status, kYmdbStatus}},
                                        {{"compound", compounds},
                                         {"protein", proteins},
                                         {"pathway", pathways},
                                         {"reaction", reactions}}));
}

std::filesystem::path structures(const std::string& accession,
                                 const std::filesystem::path& folder) {
  return structure_image(kYmdbSite, accession, folder);
}

}  // namespace metaweave::YMDB
