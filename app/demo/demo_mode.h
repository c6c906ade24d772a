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

/// A file or folder of the program's data (pictures in logo/, demo/ids.csv, the sample sites'
/// pages in sample_sites/fixtures/), by its path inside the data folder. Where
/// METAWEAVE_DATA_DIR is set, that folder is the only place looked in. Otherwise the first of:
/// share/metaweave as installed beside the executable's folder (PREFIX/bin/../share/metaweave);
/// the build folder's share/metaweave, one or two folders above the executable's; the working
/// directory. Nothing when none holds it.
std::optional<std::filesystem::path> find_data(const std::filesystem::path& relative);

/// The bundled sample IDs file (demo/ids.csv of the data folder), as an absolute path;
/// "demo/ids.csv" when no data folder holds one.
std::string demo_ids_file();

}  // namespace metaweave
