// Draws one sample chart and exits: the unit that `/usr/bin/time -v` measures for peak memory.
//   metaweave-draw-chart all_plot|lollplot|violin|new_bibarplot|bibarplot OUT.png [DPI [STYLE]]
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "bench/charts/sample_charts.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s CHART OUT.png|OUT.svg [DPI [STYLE]]\n", argv[0]);
    return 2;
  }
  const int dpi = argc > 3 ? std::atoi(argv[3]) : 600;
  try {
    const std::string style = argc > 4 ? argv[4] : "pastel";
    if (!metaweave::bench::draw_sample(argv[1], dpi, argv[2], style)) {
      std::fprintf(stderr, "unknown chart '%s'\n", argv[1]);
      return 2;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
