/*
 * Binds the generic metabolome operations to HMDB. Each function passes kHmdbSite, kHmdbSearches
 * or an HMDB browse catalogue, along with the caller's arguments, to a shared routine. It returns
 * that routine's generator or table as is, so laziness, placeholders and errors come from those
 * routines.
 */
#include "clients/HMDB.h"

#include "clients/metabolome/browse.h"
#include "clients/metabolome/metabolome_site.h"
#include "clients/metabolome/searches.h"
#include "clients/metabolome/sections.h"
#include "clients/metabolome/spectrum_searches.h"

namespace metaweave::HMDB {

namespace {
// operation, table position, columns kept (0: all), "Reference" renamed "Pubmed", placeholder
const SectionMember kNConcsData{
    "ConcsData", 7, 6, true, {"Biospecimen", "Status", "Value", "Age", "Sex", "Condition"}};
// The only difference from kNConcsData is the table position, 8 instead of 7, on the same entry
// page.
const SectionMember kAConcsData{
    "ConcsData", 8, 6, true, {"Biospecimen", "Status", "Value", "Age", "Sex", "Condition"}};
}  // namespace

Generator<ResultTable> Geninfo(std::vector<std::string> accessions) {
  // The accession list is moved into the generator, which reads each entry page only as the caller
  // takes its record.
  return general_info_records(kHmdbSite, std::move(accessions));
}

Generator<ResultTable> SynonymsData(std::vector<std::string> accessions) {
  return section_tables(kHmdbSite, kSynonymsSection, std::move(accessions));
}

Generator<ResultTable> ExpProp(std::vector<std::string> accessions) {
  return section_tables(kHmdbSite, kExpPropSection, std::move(accessions));
}

Generator<ResultTable> PredProp(std::vector<std::string> accessions) {
  return section_tables(kHmdbSite, kPredPropSection, std::move(accessions));
}

Generator<ResultTable> Spectra(std::vector<std::string> accessions) {
  return section_tables(kHmdbSite, kSpectraSection, std::move(accessions));
}

Generator<ResultTable> NConcsData(std::vector<std::string> accessions) {
  return section_tables(kHmdbSite, kNConcsData, std::move(accessions));
}

Generator<ResultTable> AConcsData(std::vector<std::string> accessions) {
  return section_tables(kHmdbSite, kAConcsData, std::move(accessions));
}

Generator<ResultTable> Pathways(std::vector<std::string> accessions) {
  return pathway_columns(kHmdbSite, std::move(accessions));
}

std::vector<std::string> Search(const std::string& query, const std::string& searcher) {
  return text_search(kHmdbSearches, query, searcher);
}

Generator<ResultTable> ChemQuery(double start, double end, std::string search_type,
                                 std::vector<std::string> filters) {
  // The filters are passed as they are; their vocabulary and the mass range are checked by
  // mass_search.
  return mass_search(kHmdbSearches, start, end, search_type, filters);
}

ResultTable LCMS(const MsQuery& query) {
  return ms_search(kHmdbSearches, query);
}

ResultTable LCMSMS(const MsMsQuery& query) {
  return msms_search(kHmdbSearches, query);
}

Generator<BrowseItem> BroDis(std::vector<std::string> status, std::vector<std::string> biospecimen,
                             std::vector<std::string> metabolite, std::vector<std::string> disease,
                             bool inborn_errors) {
  // The request is built from three groups in order. First come the vocabulary-checked filters
  // paired with their vocabularies, then the free lists named "metabolite" and "disease". Last are
  // the extra fields, which hold inborn_error=1 only when inborn_errors is true.
  return headed_tables(
      browse_request(kHmdbDiseases, {{status, kHmdbStatus}, {biospecimen, kHmdbBiospecimen}},
                     {{"metabolite", metabolite}, {"disease", disease}},
                     inborn_errors ? QueryFields{{"inborn_error", "1"}} : QueryFields{}));
}

Generator<BrowseItem> Biospecimen(std::vector<std::string> status,
                                  std::vector<std::string> biospecimen,
                                  std::vector<std::string> metabolite,
                                  std::vector<std::string> disease) {
  // Same request shape as BroDis against the biofluid catalogue, with no extra fields.
  return headed_tables(browse_request(kHmdbBiofluids,
                                      {{status, kHmdbStatus}, {biospecimen, kHmdbBiospecimen}},
                                      {{"metabolite", metabolite}, {"disease", disease}}));
}

BrowseItem Bioclass(std::vector<std::string> status, std::vector<std::string> biospecimen) {
  // Only the two vocabulary filters apply. The listing is turned into a single classification
  // table instead of a generator.
  return classification_table(
      browse_request(kHmdbClasses, {{status, kHmdbStatus}, {biospecimen, kHmdbBiospecimen}}));
}

}  // namespace metaweave::HMDB
