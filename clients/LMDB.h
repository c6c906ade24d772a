#pragma once
// The LMDB client: the livestock metabolome site.

#include <string>
#include <vector>

#include "clients/core/generator.h"
#include "clients/core/result_table.h"
#include "clients/metabolome/browse.h"
#include "clients/metabolome/spectrum_searches.h"

namespace metaweave::LMDB {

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
Generator<ResultTable> ConcsData(
    std::vector<std::string>
        accessions);  // concentrations (first six columns, "Reference" as "Pubmed")

/// The whole label/value list of each entry page, less the sections read by the operations
/// above; a row without columns where it cannot be read.
Generator<ResultTable> AccData(std::vector<std::string> accessions);

/// The LMDB accessions on the first results page of the site's text search for `query` (sent as
/// it is), each once; none where the page says it "returned no results". A page that cannot be
/// fetched fails with its FetchError.
std::vector<std::string> txtsearch(const std::string& query);

/// As HMDB::ChemQuery, on the livestock site: the records of the metabolites whose mass lies in
/// [start, end], listed with the status `filters` in order.
Generator<ResultTable> ChemQuery(double start, double end, std::string search_type = "molecular",
                                 std::vector<std::string> filters = {});

/// The MS search (LMDB: "database" LMDB, sorted by mass alone): see ms_search.
ResultTable LCMS(const MsQuery& query);
/// The MS/MS search: see msms_search.
ResultTable LCMSMS(const MsMsQuery& query);

// Browse catalogues. The filters take the values of their vocabulary (kLmdbStatus,
// kLmdbBiofluid, kLmdbMetaboliteBiofluid, kLmdbSpecies; ArgumentError with its message, before
// any request, checked in argument order); metabolite_list and disease_list are free lists.

/// Every table of the biofluid browser, in page order and unchanged, one at a time. The page is
/// read when the first table is asked for; it fails then as read_page_tables does.
Generator<ResultTable> BioBro(std::vector<std::string> status, std::vector<std::string> biofluid,
                              std::vector<std::string> metabolite_list = {},
                              std::vector<std::string> disease_list = {});

/// The metabolite browser over all its pages, as one table; the empty table when its first page
/// has no rows. Fails with FetchError when a page cannot be fetched or holds no table.
ResultTable MetaboBro(std::vector<std::string> biofluid = {},
                      std::vector<std::string> species = {});

/// The first table of the classification browser, or kNoDataAvailable when it has no rows.
/// (The page's query sends the biofluids before the statuses.)
BrowseItem ClassBro(std::vector<std::string> status = {}, std::vector<std::string> biofluid = {});

/// The structure image of one LMDB accession ("LMDB" and 5 digits, else ArgumentError before
/// any request) written to `folder` / (accession + ".png"), the working directory by default;
/// returns that path. A failed download fails with its FetchError and leaves an earlier file
/// of that name as it was.
std::filesystem::path structures(const std::string& accession,
                                 const std::filesystem::path& folder = {});

}  // namespace metaweave::LMDB
