#include "LMDB.h"

#include "metabolome_site.h"
#include "sections.h"

namespace metaweave::LMDB {

namespace {
// operation, table position, columns kept (0: all), "Reference" renamed "Pubmed", placeholder
const SectionMember kSynonymsData{"SynonymsData", 2, 0, false, {"Value", "Source"}};
const SectionMember kExpProp{"ExpProp", 3, 0, false, {"Property", "Value", "Reference"}};
const SectionMember kPredProp{"PredProp", 4, 0, false, {"Property", "Value", "Source"}};
const SectionMember kSpectra{
    "Spectra", 5, 3, false, {"Spectrum Type", "Description", "Splash Key"}};
const SectionMember kConcsData{
    "ConcsData", 6, 6, true, {"Biofluid", "Status", "Value", "Condition", "Species", "Pubmed"}};
}  // namespace

Generator<ResultTable> Geninfo(std::vector<std::string> accessions) {
  return general_info_records(kLmdbSite, std::move(accessions));
}

Generator<ResultTable> SynonymsData(std::vector<std::string> accessions) {
  return section_tables(kLmdbSite, kSynonymsData, std::move(accessions));
}

Generator<ResultTable> ExpProp(std::vector<std::string> accessions) {
  return section_tables(kLmdbSite, kExpProp, std::move(accessions));
}

Generator<ResultTable> PredProp(std::vector<std::string> accessions) {
  return section_tables(kLmdbSite, kPredProp, std::move(accessions));
}

Generator<ResultTable> Spectra(std::vector<std::string> accessions) {
  return section_tables(kLmdbSite, kSpectra, std::move(accessions));
}

Generator<ResultTable> ConcsData(std::vector<std::string> accessions) {
  return section_tables(kLmdbSite, kConcsData, std::move(accessions));
}

Generator<ResultTable> AccData(std::vector<std::string> accessions) {
  return full_records(kLmdbSite, std::move(accessions));
}

}  // namespace metaweave::LMDB
