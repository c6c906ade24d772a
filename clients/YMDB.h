#pragma once
// The YMDB client: the yeast metabolome site.

#include <string>
#include <vector>

#include "clients/core/generator.h"
#include "clients/core/result_table.h"
#include "clients/metabolome/browse.h"
#include "clients/metabolome/spectrum_searches.h"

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

/// The MS search (YMDB: "database" HMDB, as the site takes it; sorted by adduct, then mass): see
/// ms_search.
ResultTable LCMS(const MsQuery& query);
/// The MS/MS search: see msms_search.
ResultTable LCMSMS(const MsMsQuery& query);

/// The first table of the compound browser, without its column "Structure", each "Formula
/// Weight" cell as "('FORMULA', 'WEIGHT')" (split_formula_weight). strain and status take the
/// values of kYmdbStrain and kYmdbStatus (ArgumentError before any request); compounds,
/// proteins, pathways and reactions are free lists. Fails as read_page_tables does, and with
/// LayoutError when the table lacks "Structure" or "Formula Weight".
ResultTable BroComp(std::vector<std::string> strain = {}, std::vector<std::string> status = {},
                    std::vector<std::string> compounds = {}, std::vector<std::string> proteins = {},
                    std::vector<std::string> pathways = {},
                    std::vector<std::string> reactions = {});

/// The structure image of one YMDB accession ("YMDB" and 5 digits, else ArgumentError before
/// any request) written to `folder` / (accession + ".png"), the working directory by default;
/// returns that path. A failed download fails with its FetchError and leaves an earlier file
/// of that name as it was.
std::filesystem::path structures(const std::string& accession,
                                 const std::filesystem::path& folder = {});

}  // namespace metaweave::YMDB
