#pragma once
// Demo mode: the sample sites, started inside the program on a free loopback port, with every
// site setting pointed at them, so that every run works without a network. And where the
// program's data (its pictures, the sample pages and IDs file) is found.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace metaweave {

class DemoSites {
 public:
  /// Starts the sample sites and points the site settings at them.
  DemoSites();
  ~DemoSites();
  /// "http://127.0.0.1:<port>"
  std::string base() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// The bundled sample IDs file (demo/ids.csv of the data folder), as an absolute path;
/// "demo/ids.csv" when no data folder holds one.
std::string demo_ids_file();

}  // namespace metaweave
