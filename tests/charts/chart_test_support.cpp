/*
 * Helpers for the chart tests: they pick an area's texts by content, list an axis's tick labels
 * and positions, and find which data-coordinate texts end up outside the plot frame, using the
 * placement routines `area_texts` and `data_map`. They also give a temporary folder that is
 * removed with its object, and a whole-file reader.
 */
#include "tests/charts/chart_test_support.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <random>

#include "charts/figure/placement.h"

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

std::vector<std::string> texts_over_the_frame(const Figure& fig, const Axes& ax) {
  const std::vector<PlacedText> placed = area_texts(fig, ax);
  const QRectF frame = data_map(fig, ax).area;
  std::vector<std::string> out;
  // The area's own texts are placed last, in their order.
  const std::size_t first = placed.size() - ax.texts.size();
  for (std::size_t i = 0; i < ax.texts.size(); ++i)
    if (ax.texts[i].coords == Coords::data && !frame.contains(placed[first + i].box))
      out.push_back(ax.texts[i].text);
  return out;
}

TempDir::TempDir() {
  // The shared counter, together with a random number, makes each folder name unique within the
  // process and unlikely to clash across processes.
  static std::atomic<int> counter{0};
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() /
          ("metaweave_charts_" + std::to_string(rd()) + "_" + std::to_string(counter++));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error-code overload keeps the destructor from throwing when removal fails.
  std::filesystem::remove_all(path_, ec);
}

std::string read_file(const std::string& path) {
  // Opened in binary mode so the bytes come back as stored; a file that cannot be opened gives an
  // empty string.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace metaweave::charts::testing
