#pragma once
// The HMDB client: the human metabolome site.

#include <string>
#include <vector>

#include "core/generator.h"
#include "core/result_table.h"

namespace metaweave::HMDB {

/// One general-information record per accession (its not-found record where the entry page
/// cannot be read), produced as the caller takes them.
Generator<ResultTable> Geninfo(std::vector<std::string> accessions);

}  // namespace metaweave::HMDB
