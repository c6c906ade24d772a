#include "T3DP.h"

#include "metabolome_site.h"

namespace metaweave::T3DP {

Generator<ResultTable> Geninfo(std::vector<std::string> accessions) {
  return general_info_records(kT3dbSite, std::move(accessions));
}

}  // namespace metaweave::T3DP
