#pragma once
// The YMDB client: the yeast metabolome site.

#include <string>
#include <vector>

#include "clients/core/generator.h"
#include "clients/core/result_table.h"
#include "clients/spectrum_searches.h"

namespace metaweave::YMDB {

/// One general-information record per accession (its not-found record where the entry page
/// cannot be read), produced as the caller takes them.
Generator<ResultTable> Geninfo(std::vector<std::string> accessions);

// Entry-page sections: one table per accession, every row labelled with the accession, a
// placeholder row of "NA" where the section cannot be read.
Generator<ResultTable> ExpProp(
    std::vector<std::string> accessions);  // experimental properties (the property tables stand one
                                           // place earlier than on the other sites)
Generator<ResultTable> PredProp(std::vector<std::string> accessions);  // predicted properties

/// The YMDB accessions on the first results page of the site's text search for `query` (sent
/// as it is), each once; none where the page says it "returned no results". A page that cannot
/// be fetched fails with its FetchError.
std::vector<std::string> txtsearch(const std::string& query);

/// As HMDB::ChemQuery on the yeast site, without status filters: the records of the compounds
/// whose mass lies in [start, end].
Generator<ResultTable> ChemQuery(double start, double end, std::string search_type = "molecular");

/// The MS search (YMDB: "database" HMDB, as the site takes it; sorted by adduct, then mass): see ms_search.
ResultTable LCMS(const MsQuery& query);
/// The MS/MS search: see msms_search.
ResultTable LCMSMS(const MsMsQuery& query);

}  // namespace metaweave::YMDB
