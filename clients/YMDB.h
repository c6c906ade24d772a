#pragma once
// The YMDB client: the yeast metabolome site.

#include <string>
#include <vector>

#include "clients/core/generator.h"
#include "clients/core/result_table.h"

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

}  // namespace metaweave::YMDB
