#include "app/demo/demo_mode.h"

#include <cstdlib>
#include <filesystem>

#include "sample_sites/sample_sites.h"

namespace metaweave {

struct DemoSites::Impl {
  sample_sites::Server sites;
  explicit Impl(sample_sites::Server::Options options) : sites(std::move(options)) {}
};

namespace {
sample_sites::Server::Options demo_options() {
  sample_sites::Server::Options options;
  options.keep_alive = true;
  if (const char* dir = std::getenv("METAWEAVE_SAMPLE_FIXTURES"); dir && *dir)
    options.fixtures = dir;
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
  const std::filesystem::path candidates[] = {
      "demo/ids.csv",
#ifdef METAWEAVE_SOURCE_DEMO
      std::filesystem::path(METAWEAVE_SOURCE_DEMO) / "ids.csv",
#endif
  };
  for (const auto& path : candidates)
    if (std::filesystem::exists(path)) return std::filesystem::absolute(path).string();
  return "demo/ids.csv";
}

}  // namespace metaweave
