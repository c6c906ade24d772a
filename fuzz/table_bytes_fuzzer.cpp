// Kept tables read back from any bytes: refused with Error, or tables that pack and read back
// as the same, bit for bit (a NaN is not equal to itself, its bytes are).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "clients/core/error.h"
#include "clients/core/table_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace metaweave;
  std::vector<ResultTable> tables;
  try {
    tables = unpack_tables(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const Error&) {
    return 0;
  }
  const std::string packed = pack_tables(tables);
  if (pack_tables(unpack_tables(packed)) != packed) {
    std::fprintf(stderr, "broken: tables that do not come back as they were\n");
    std::abort();
  }
  return 0;
}
