#include "HMDB.h"

#include "metabolome_site.h"

namespace metaweave::HMDB {

Generator<ResultTable> Geninfo(std::vector<std::string> accessions) {
  return general_info_records(kHmdbSite, std::move(accessions));
}

}  // namespace metaweave::HMDB
