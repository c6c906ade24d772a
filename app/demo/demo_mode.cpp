#include "app/demo/demo_mode.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "sample_sites/sample_sites.h"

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

}  // namespace

std::optional<fs::path> find_data(const fs::path& relative) {
  std::error_code error;
  if (const char* dir = std::getenv("METAWEAVE_DATA_DIR"); dir && *dir) {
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

struct DemoSites::Impl {
  sample_sites::Server sites;
  explicit Impl(sample_sites::Server::Options options) : sites(std::move(options)) {}
};

namespace {
sample_sites::Server::Options demo_options() {
  sample_sites::Server::Options options;
  options.keep_alive = true;
  if (const char* dir = std::getenv("METAWEAVE_SAMPLE_FIXTURES"); dir && *dir) {
    options.fixtures = dir;
  } else if (auto found = find_data("sample_sites/fixtures")) {
    options.fixtures = *found;
  } else {
    // Sites without their pages would answer every request "not found", which a run takes for
    // the site's own answer: say what is missing instead of pretending to run.
    throw std::runtime_error(
        "the demo's sample pages (sample_sites/fixtures) are not in the program's data folder; "
        "set METAWEAVE_DATA_DIR to the folder that holds them");
  }
  return options;
}
}  // namespace

DemoSites::DemoSites() : impl_(std::make_unique<Impl>(demo_options())) {
  impl_->sites.point_settings_here();
}

DemoSites::~DemoSites() = default;

std::string DemoSites::base() const {
  return impl_->sites.base();
}

std::string demo_ids_file() {
  if (auto found = find_data("demo/ids.csv")) return found->string();
  return "demo/ids.csv";
}

}  // namespace metaweave
