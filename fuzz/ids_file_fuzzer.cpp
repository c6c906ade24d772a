// The reader of the user's IDs file: any bytes as CSV text, then as a file read for a column.
// It may refuse a file, with the errors it names, and must never give an empty or untrimmed
// accession.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "clients/core/csv.h"
#include "clients/core/error.h"
#include "clients/core/text.h"

namespace {

using namespace metaweave;

void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

// One file per fuzzing process, written again for every input.
const std::filesystem::path& ids_path() {
  static const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("metaweave-fuzz-ids-" + std::to_string(getpid()));
  return path;
}

const char* const kColumns[] = {"IDs", "IDs_HMDB", "IDs_LMDB", "IDs_YMDB", "IDs_T3DB", ""};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto records = parse_csv(text);
  for (const auto& record : records) require(!record.empty(), "a record without fields");

  {
    std::ofstream out(ids_path(), std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  // The column: one of the names the runs ask for, chosen by the size, or the first header
  // field as the file has it.
  std::string column = kColumns[size % (sizeof kColumns / sizeof kColumns[0])];
  if (column.empty() && !records.empty()) column = records[0][0];
  try {
    const auto ids = read_ids_file(ids_path(), column);
    require(!ids.empty(), "an empty list of accessions");
    for (const auto& id : ids) {
      require(!id.empty(), "an empty accession");
      require(trim_white_space(id) == id, "an accession with white space around it");
    }
  } catch (const ArgumentError&) {
  } catch (const FileError&) {
  }
  return 0;
}
