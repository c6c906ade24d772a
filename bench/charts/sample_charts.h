#pragma once

#include <string>

#include "charts/plotDB.h"

namespace metaweave::bench {

/// The three charts that the benchmark draws, with fixed made-up data of the usual size:
/// a 14 x 14 inch count chart of 31 categories, a lollipop chart of 40 values (13 x 16 inches)
/// and a 13 x 8 inch violin chart of two columns of 50 values.
plotDB::AllPlotParams sample_all_plot(int dpi, const std::string& path);
plotDB::LollParams sample_lollplot(int dpi, const std::string& path);
plotDB::ViolinParams sample_violin(int dpi, const std::string& path);
plotDB::NewBibarParams sample_new_bibarplot(int dpi, const std::string& path);
plotDB::BibarParams sample_bibarplot(int dpi, const std::string& path);

/// Draws the named sample ("all_plot", "all_plot_barh", "lollplot", "violin", "new_bibarplot",
/// "bibarplot") to
/// `path` in the named chart style. Returns false for an unknown chart name.
bool draw_sample(const std::string& name, int dpi, const std::string& path,
                 const std::string& style = "pastel");

}  // namespace metaweave::bench
