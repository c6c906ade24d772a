#pragma once
// The T3DP client: the toxin and toxin-target site (T3DB).

#include <string>
#include <vector>

#include "clients/core/generator.h"
#include "clients/core/result_table.h"

namespace metaweave::T3DP {

/// One general-information record per accession (its not-found record where the entry page
/// cannot be read), produced as the caller takes them.
Generator<ResultTable> Geninfo(std::vector<std::string> accessions);

// Entry-page sections: one table per accession, every row labelled with the accession, a
// placeholder row of "NA" where the section cannot be read.
Generator<ResultTable> ExpProp(std::vector<std::string> accessions);   // experimental properties
Generator<ResultTable> PredProp(std::vector<std::string> accessions);  // predicted properties

}  // namespace metaweave::T3DP
