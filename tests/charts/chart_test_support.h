#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "charts/figure/figure.h"

namespace metaweave::charts::testing {

/// The texts of an area with exactly that content.
std::vector<const Text*> texts_named(const std::vector<Text>& texts, const std::string& content);

/// Tick labels of an axis, in order, empty labels included.
std::vector<std::string> tick_labels_of(const Axis& axis);
std::vector<double> tick_positions_of(const Axis& axis);

/// The texts an area places in data coordinates whose drawn box leaves its plot frame.
std::vector<std::string> texts_over_the_frame(const Figure& fig, const Axes& ax);

/// A fresh empty folder under the system's temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

/// The whole content of a file.
std::string read_file(const std::string& path);

}  // namespace metaweave::charts::testing
