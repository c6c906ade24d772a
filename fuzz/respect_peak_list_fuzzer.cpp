// The ReSpect peak list on any "Data" text: no peaks, or a header of three names and rows of
// three values, none empty or holding a blank; a short last group fails as a page of another
// layout.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "clients/core/error.h"
#include "clients/core/result_table.h"
#include "clients/respectDB.h"
#include "fuzz/fuzz_support.h"

using metaweave::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const metaweave::ResultTable peaks = metaweave::respectDB::parse_peak_list(text, "PR010001");
    require(peaks.column_count() == 0 || peaks.column_count() == 3, "a header not of three");
    require(peaks.column_count() == 3 || peaks.row_count() == 0, "rows without a header");
    for (const auto& row : peaks.rows) {
      require(row.size() == 3, "a peak not of three values");
      for (const auto& cell : row) {
        const std::string value = metaweave::cell_text(cell);
        require(!value.empty() && value.find(' ') == std::string::npos,
                "a value that is empty or holds a blank");
      }
    }
  } catch (const metaweave::LayoutError&) {
    // A short last group: the record is named as unreadable.
  }
  return 0;
}
