#include "clients/T3DP.h"

#include "clients/metabolome_site.h"
#include "clients/sections.h"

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

}  // namespace metaweave::T3DP
