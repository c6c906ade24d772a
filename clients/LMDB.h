#pragma once
// The LMDB client: the livestock metabolome site.

#include <string>
#include <vector>

#include "clients/core/generator.h"
#include "clients/core/result_table.h"
#include "clients/spectrum_searches.h"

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

}  // namespace metaweave::LMDB
