/*
 * Offers the LMDB operations by forwarding each one to a shared metabolome routine, together with
 * the LMDB site, search or browse constants. Beyond picking those constants, the functions only
 * set, for the browsers, which filters go into the query and in which order. The concentrations
 * section is the one section described here rather than by a shared constant.
 */
#include "clients/LMDB.h"

#include "clients/metabolome/browse.h"
#include "clients/metabolome/metabolome_site.h"
#include "clients/metabolome/searches.h"
#include "clients/metabolome/sections.h"
#include "clients/metabolome/spectrum_searches.h"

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
  // Uses the file-local kConcsData, which keeps six columns and renames "Reference" to "Pubmed",
  // rather than a shared section constant.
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
  // filters go through as given, so the status filters are listed in the caller's order.
  return mass_search(kLmdbSearches, start, end, search_type, filters);
}

ResultTable LCMS(const MsQuery& query) {
  return ms_search(kLmdbSearches, query);
}

ResultTable LCMSMS(const MsMsQuery& query) {
  return msms_search(kLmdbSearches, query);
}

Generator<ResultTable> BioBro(std::vector<std::string> status, std::vector<std::string> biofluid,
                              std::vector<std::string> metabolite_list,
                              std::vector<std::string> disease_list) {
  // status and biofluid are filters checked against their vocabularies. metabolite_list and
  // disease_list go out as free named lists. all_tables yields every table of the page.
  return all_tables(browse_request(kLmdbBiofluids,
                                   {{status, kLmdbStatus}, {biofluid, kLmdbBiofluid}},
                                   {{"metabolite", metabolite_list}, {"disease", disease_list}}));
}

ResultTable MetaboBro(std::vector<std::string> biofluid, std::vector<std::string> species) {
  // listing_rows joins the rows of all the listing's pages into one table.
  return listing_rows(browse_request(
      kLmdbMetabolites, {{biofluid, kLmdbMetaboliteBiofluid}, {species, kLmdbSpecies}}));
}

BrowseItem ClassBro(std::vector<std::string> status, std::vector<std::string> biofluid) {
  // Status is checked first, so a bad status is reported before a bad biofluid, although the query
  // itself sends the biofluids first.
  check_filter({status, kLmdbStatus});  // the arguments' order, not the query's
  // first_table_or gives kNoDataAvailable when the first table has no rows.
  return first_table_or(
      browse_request(kLmdbClasses, {{biofluid, kLmdbBiofluid}, {status, kLmdbStatus}}),
      kNoDataAvailable);
}

std::filesystem::path structures(const std::string& accession,
                                 const std::filesystem::path& folder) {
  return structure_image(kLmdbSite, accession, folder);
}

}  // namespace metaweave::LMDB
