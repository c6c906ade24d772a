#pragma once
// The T3DP client: the toxin and toxin-target site (T3DB).

#include <string>
#include <vector>

#include "clients/core/generator.h"
#include "clients/core/result_table.h"
#include "clients/metabolome/browse.h"
#include "clients/metabolome/spectrum_searches.h"

namespace metaweave::T3DP {

/// One general-information record per accession (its not-found record where the entry page
/// cannot be read), produced as the caller takes them.
Generator<ResultTable> Geninfo(std::vector<std::string> accessions);

// Entry-page sections: one table per accession, every row labelled with the accession, a
// placeholder row of "NA" where the section cannot be read.
Generator<ResultTable> ExpProp(std::vector<std::string> accessions);   // experimental properties
Generator<ResultTable> PredProp(std::vector<std::string> accessions);  // predicted properties

/// The T3DB accessions of the site's text search for `query` (sent as it is), pages in order
/// until one brings no new accession; each once a page, and a page that brings new ones keeps
/// the ones an earlier page gave too. A page that says it "returned no results" brings none. A
/// page that cannot be fetched fails with its FetchError, and a search whose page 1000 still
/// brings new accessions with Error; no partial list either way.
std::vector<std::string> txtsearch(const std::string& query);

/// As HMDB::ChemQuery on the toxin site, without status filters: the records of the compounds
/// whose mass lies in [start, end].
Generator<ResultTable> ChemQuery(double start, double end, std::string search_type = "molecular");

/// The MS search (T3DB: "database" HMDB, as the site takes it; sorted by adduct, then mass): see
/// ms_search.
ResultTable LCMS(const MsQuery& query);
/// The MS/MS search: see msms_search.
ResultTable LCMSMS(const MsMsQuery& query);

/// The category browser over all its pages, as one table without its column "Structure".
/// category takes the values of kT3dbCategory (ArgumentError before any request). A first page
/// without rows gives the empty table (no columns: there is no "Structure" to remove). Fails
/// with FetchError when a page cannot be fetched or holds no table, and with LayoutError when
/// the rows lack "Structure".
ResultTable BroCat(std::vector<std::string> category = {});

}  // namespace metaweave::T3DP
