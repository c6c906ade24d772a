#pragma once
// The HMDB client: the human metabolome site.

#include <string>
#include <vector>

#include "clients/core/generator.h"
#include "clients/core/result_table.h"
#include "clients/metabolome/browse.h"
#include "clients/metabolome/spectrum_searches.h"

namespace metaweave::HMDB {

/// One general-information record per accession (its not-found record where the entry page
/// cannot be read), produced as the caller takes them.
Generator<ResultTable> Geninfo(std::vector<std::string> accessions);

// Entry-page sections: one table per accession, every row labelled with the accession, a
// placeholder row of "NA" where the section cannot be read.
Generator<ResultTable> SynonymsData(std::vector<std::string> accessions);  // synonyms
Generator<ResultTable> ExpProp(std::vector<std::string> accessions);   // experimental properties
Generator<ResultTable> PredProp(std::vector<std::string> accessions);  // predicted properties
Generator<ResultTable> Spectra(
    std::vector<std::string> accessions);  // spectra (first three columns)
Generator<ResultTable> NConcsData(
    std::vector<std::string>
        accessions);  // normal concentrations (first six columns, "Reference" as "Pubmed")
Generator<ResultTable> AConcsData(
    std::vector<std::string>
        accessions);  // abnormal concentrations (first six columns, "Reference" as "Pubmed")

/// The pathways of each accession: one column named by the accession ("NaN" where unreadable).
Generator<ResultTable> Pathways(std::vector<std::string> accessions);

/// The HMDB accessions on the first results page of the site's text search for `query` (sent
/// as it is), each once. `searcher`: "metabolites", "diseases", "pathways", "proteins" or
/// "reactions", else ArgumentError before any request. A page that cannot be fetched fails with
/// its FetchError.
std::vector<std::string> Search(const std::string& query, const std::string& searcher);

/// The general-information records of the metabolites whose mass lies in [start, end]
/// (`search_type` "molecular": average mass; "monoisotopic"), listed with the status `filters`
/// ("quantified", "detected", "expected") in order. Every listing page is read before it
/// returns; the records come as the caller takes them. ArgumentError before any request for a
/// range that is not finite with start below end, another search type, another filter.
Generator<ResultTable> ChemQuery(double start, double end, std::string search_type = "molecular",
                                 std::vector<std::string> filters = {});

/// The MS search (HMDB: "database" HMDB, sorted by adduct, then mass): see ms_search.
ResultTable LCMS(const MsQuery& query);
/// The MS/MS search: see msms_search.
ResultTable LCMSMS(const MsMsQuery& query);

// Browse catalogues. The filters take the values of their vocabulary (kHmdbStatus,
// kHmdbBiospecimen; ArgumentError with its message, before any request, checked in argument
// order); metabolite and disease are free lists of accessions or names.

/// The disease tables of the disease browser, each row labelled with its disease's heading, one
/// at a time; or the text kNoDiseasesFound alone. The page is read (once) when the first item is
/// asked for; a page that cannot be fetched fails then with its FetchError.
Generator<BrowseItem> BroDis(std::vector<std::string> status = {},
                             std::vector<std::string> biospecimen = {},
                             std::vector<std::string> metabolite = {},
                             std::vector<std::string> disease = {}, bool inborn_errors = false);

/// As BroDis, for the biofluid browser (without the inborn-error filter).
Generator<BrowseItem> Biospecimen(std::vector<std::string> status = {},
                                  std::vector<std::string> biospecimen = {},
                                  std::vector<std::string> metabolite = {},
                                  std::vector<std::string> disease = {});

/// The classification browser over all its pages: one table of its first five columns, each
/// named by its upper header cell; kNoDiseasesFound when the listing is empty. A page that
/// cannot be fetched, or holds no table, fails with its FetchError; a table without two header
/// rows with LayoutError.
BrowseItem Bioclass(std::vector<std::string> status = {},
                    std::vector<std::string> biospecimen = {});

}  // namespace metaweave::HMDB
