#pragma once
// The HMDB client: the human metabolome site.

#include <string>
#include <vector>

#include "clients/core/generator.h"
#include "clients/core/result_table.h"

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

}  // namespace metaweave::HMDB
