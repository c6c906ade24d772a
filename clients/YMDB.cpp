#include "YMDB.h"

#include "metabolome_site.h"

namespace metaweave::YMDB {

Generator<ResultTable> Geninfo(std::vector<std::string> accessions) {
  return general_info_records(kYmdbSite, std::move(accessions));
}

}  // namespace metaweave::YMDB
