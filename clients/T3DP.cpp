#include "T3DP.h"

#include "metabolome_site.h"
#include "sections.h"

namespace metaweave::T3DP {

namespace {
// operation, table position, columns kept (0: all), "Reference" renamed "Pubmed", placeholder
const SectionMember kExpProp{"ExpProp", 3, 0, false, {"Property", "Value", "Reference"}};
const SectionMember kPredProp{"PredProp", 4, 0, false, {"Property", "Value", "Source"}};
}  // namespace

Generator<ResultTable> Geninfo(std::vector<std::string> accessions) {
  return general_info_records(kT3dbSite, std::move(accessions));
}

Generator<ResultTable> ExpProp(std::vector<std::string> accessions) {
  return section_tables(kT3dbSite, kExpProp, std::move(accessions));
}

Generator<ResultTable> PredProp(std::vector<std::string> accessions) {
  return section_tables(kT3dbSite, kPredProp, std::move(accessions));
}

}  // namespace metaweave::T3DP
