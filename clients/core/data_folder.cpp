#include "clients/core/data_folder.h"

#include <cstdlib>
#include <system_error>
#include <vector>

// The data folder as installed, from the folder of the installed executables; the build sets
// it from its install layout.
#ifndef METAWEAVE_DATA_FROM_BIN
#define METAWEAVE_DATA_FROM_BIN "../share/metaweave"
#endif

namespace metaweave {

namespace fs = std::filesystem;

namespace {

// The executable's own folder. /proc/self/exe names the file with every link resolved, so a
// program started through a link (/usr/local/bin/metaweave-cli -> /opt/...) finds the data
// installed beside the file itself.
std::optional<fs::path> executable_folder() {
  std::error_code error;
  fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (error || exe.empty()) return std::nullopt;
  return exe.parent_path();
}

const char* set_folder() {
  const char* dir = std::getenv("METAWEAVE_DATA_DIR");
  return dir && *dir ? dir : nullptr;
}

}  // namespace

std::optional<fs::path> find_data(const fs::path& relative) {
  std::error_code error;
  if (const char* dir = set_folder()) {
    const fs::path path = fs::path(dir) / relative;
    if (fs::exists(path, error)) return fs::absolute(path, error).lexically_normal();
    return std::nullopt;
  }
  std::vector<fs::path> folders;
  if (const auto bin = executable_folder()) {
    folders.push_back(*bin / METAWEAVE_DATA_FROM_BIN);
    // The build folder holds share/metaweave at its top: one folder above build/app/Metaweave,
    // two above build/app/cli/metaweave-cli and the test programs in build/tests/<room>/.
    folders.push_back(bin->parent_path() / "share/metaweave");
    folders.push_back(bin->parent_path().parent_path() / "share/metaweave");
  }
  if (fs::path here = fs::current_path(error); !error) folders.push_back(here);
  for (const fs::path& folder : folders) {
    const fs::path path = folder / relative;
    if (fs::exists(path, error)) return path.lexically_normal();
  }
  return std::nullopt;
}

fs::path data_path(const fs::path& relative) {
  if (auto found = find_data(relative)) return *found;
  std::error_code error;
  if (const char* dir = set_folder())
    return fs::absolute(fs::path(dir) / relative, error).lexically_normal();
  return relative;
}

}  // namespace metaweave
