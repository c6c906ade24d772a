#include "YMDB.h"

#include "metabolome_site.h"
#include "sections.h"

namespace metaweave::YMDB {

namespace {
// operation, table position, columns kept (0: all), "Reference" renamed "Pubmed", placeholder
const SectionMember kExpProp{"ExpProp", 2, 0, false, {"Property", "Value", "Reference"}};
const SectionMember kPredProp{"PredProp", 3, 0, false, {"Property", "Value", "Source"}};
}  // namespace

Generator<ResultTable> Geninfo(std::vector<std::string> accessions) {
  return general_info_records(kYmdbSite, std::move(accessions));
}

Generator<ResultTable> ExpProp(std::vector<std::string> accessions) {
  return section_tables(kYmdbSite, kExpProp, std::move(accessions));
}

Generator<ResultTable> PredProp(std::vector<std::string> accessions) {
  return section_tables(kYmdbSite, kPredProp, std::move(accessions));
}

}  // namespace metaweave::YMDB
