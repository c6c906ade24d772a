#include "clients/YMDB.h"

#include "clients/metabolome_site.h"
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

}  // namespace metaweave::YMDB
