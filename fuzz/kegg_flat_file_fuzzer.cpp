// The KEGG flat-file reader on any answer: its entries are pieces of the answer, in order and
// apart, none holding a "///" line; an entry's id and its pathway cells are single lines.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "clients/kegg_flat_file.h"
#include "fuzz/fuzz_support.h"

namespace {

using metaweave::fuzz::require;

// A line of "///" and blanks, a carriage return before its line feed allowed.
bool holds_end_line(std::string_view entry) {
  for (std::size_t at = 0; at <= entry.size();) {
    const std::size_t end = std::min(entry.find('\n', at), entry.size());
    std::string_view line = entry.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.substr(0, 3) == "///" && line.find_first_not_of(" \t", 3) == std::string_view::npos)
      return true;
    at = end + 1;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view answer(reinterpret_cast<const char*>(data), size);
  const char* next_free = answer.data();
  for (const std::string_view entry : metaweave::KEGG::flat_file_entries(answer)) {
    require(entry.data() >= next_free && entry.data() + entry.size() <= answer.data() + size,
            "an entry outside the answer, or overlapping the one before");
    next_free = entry.data() + entry.size();
    require(!holds_end_line(entry), "an entry holding a \"///\" line");
    require(metaweave::KEGG::entry_id(entry).find('\n') == std::string::npos,
            "an id of more than one line");
    for (const std::string& cell : metaweave::KEGG::pathway_cells(entry))
      require(cell.find('\n') == std::string::npos && !cell.empty(),
              "a pathway cell that is empty or of more than one line");
  }
  return 0;
}
