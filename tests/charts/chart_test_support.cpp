#include "tests/charts/chart_test_support.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <random>

namespace metaweave::charts::testing {

std::vector<const Text*> texts_named(const std::vector<Text>& texts, const std::string& content) {
  std::vector<const Text*> out;
  for (const Text& t : texts)
    if (t.text == content) out.push_back(&t);
  return out;
}

std::vector<std::string> tick_labels_of(const Axis& axis) {
  std::vector<std::string> out;
  for (const Tick& t : axis.ticks) out.push_back(t.label);
  return out;
}

std::vector<double> tick_positions_of(const Axis& axis) {
  std::vector<double> out;
  for (const Tick& t : axis.ticks) out.push_back(t.pos);
  return out;
}

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() /
          ("metaweave_charts_" + std::to_string(rd()) + "_" + std::to_string(counter++));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace metaweave::charts::testing
