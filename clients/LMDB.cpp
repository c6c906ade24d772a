#include "LMDB.h"

#include "metabolome_site.h"

namespace metaweave::LMDB {

Generator<ResultTable> Geninfo(std::vector<std::string> accessions) {
  return general_info_records(kLmdbSite, std::move(accessions));
}

}  // namespace metaweave::LMDB
