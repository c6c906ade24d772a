#include "app/demo/demo_mode.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "clients/core/data_folder.h"
#include "sample_sites/sample_sites.h"

namespace metaweave {

namespace fs = std::filesystem;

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

DemoSites::DemoSites() : impl_(std::make_unique<Impl>(demo_options())) {}

DemoSites::~DemoSites() = default;

std::string DemoSites::base() const {
  return impl_->sites.base();
}

Sites DemoSites::sites() const {
  return impl_->sites.sites();
}

std::string demo_ids_file() {
  if (auto found = find_data("demo/ids.csv")) return found->string();
  return "demo/ids.csv";
}

}  // namespace metaweave
