#pragma once
// Demo mode: the sample sites, started inside the program on a free loopback port, for the
// runs whose settings point at them, so that every run works without a network. And where the
// program's data (its pictures, the sample pages and IDs file) is found.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "clients/core/sites.h"

namespace metaweave {

class DemoSites {
 public:
  /// Starts the sample sites.
  DemoSites();
  ~DemoSites();
  /// "http://127.0.0.1:<port>"
  std::string base() const;
  /// The seven sites at the sample sites, unpaced (they answer only us).
  Sites sites() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// The bundled sample IDs file (demo/ids.csv of the data folder), as an absolute path;
/// "demo/ids.csv" when no data folder holds one.
std::string demo_ids_file();

}  // namespace metaweave
