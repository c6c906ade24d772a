// The reader of the user's IDs file: any bytes as CSV text, then as a file read for a column.
// It may refuse a file, with the errors it names, and must never give an empty or untrimmed
// accession.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "clients/core/csv.h"
#include "clients/core/error.h"
#include "clients/core/text.h"
#include "fuzz/fuzz_support.h"

namespace {

using metaweave::fuzz::require;

using namespace metaweave;

// The file the reader reads: one per fuzzing process, taken out of its folder at once and
// reached through /proc while the process lives, so that nothing is left behind however the
// fuzzer ends.
int ids_file() {
  static const int fd = [] {
    std::string name =
        (std::filesystem::temp_directory_path() / "metaweave-fuzz-ids-XXXXXX").string();
    const int opened = mkstemp(name.data());
    require(opened >= 0, "a temporary file");
    unlink(name.c_str());
    return opened;
  }();
  return fd;
}

std::filesystem::path write_ids_file(std::string_view text) {
  const int fd = ids_file();
  require(ftruncate(fd, 0) == 0, "an emptied temporary file");
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
    require(n > 0, "a written temporary file");
    done += static_cast<std::size_t>(n);
  }
  return "/proc/self/fd/" + std::to_string(fd);
}

const char* const kColumns[] = {"IDs", "IDs_HMDB", "IDs_LMDB", "IDs_YMDB", "IDs_T3DB", ""};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto records = parse_csv(text);
  for (const auto& record : records) require(!record.empty(), "a record without fields");

  const std::filesystem::path path = write_ids_file(text);
  // The column: one of the names the runs ask for, chosen by the size, or the first header
  // field as the file has it.
  std::string column = kColumns[size % (sizeof kColumns / sizeof kColumns[0])];
  if (column.empty() && !records.empty()) column = records[0][0];
  try {
    const auto ids = read_ids_file(path, column);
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
