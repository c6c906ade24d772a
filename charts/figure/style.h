#pragma once

#include <QColor>
#include <string>
#include <string_view>
#include <vector>

namespace metaweave::charts {

/// The look of a chart: colours, frame, grid and the colour cycle that bars take when the caller
/// names no colour. A plain value: a figure carries its own copy, so nothing is process-wide.
struct Style {
  std::string name{};
  QColor figure_face{};  ///< background of the whole image
  QColor axes_face{};    ///< background inside each plot area
  QColor frame_color{};  ///< frame lines of the plot areas
  double frame_width_pt = 0.8;
  QColor text_color{};  ///< titles, axis titles, tick labels
  QColor tick_color{};
  bool grid = false;  ///< grid lines at the major ticks
  QColor grid_color{};
  double grid_width_pt = 0.8;
  QColor bar_edge{};     ///< outline of bars; transparent for none
  QColor violin_edge{};  ///< outline of violins and their inner box
  QColor legend_face{};
  QColor legend_edge{};
  std::vector<QColor> cycle{};  ///< default colours, first one for single-colour charts
};

/// Name of the default style, a soft pastel look.
inline constexpr std::string_view kPastelStyle = "pastel";

/// The style of that name: "pastel", "classic", "whitegrid", "grayscale" or "dark_background".
/// Throws ChartError naming an unknown style.
const Style& style_named(std::string_view name);

/// Names of all known styles, default first.
std::vector<std::string> style_names();

/// ColorBrewer's Pastel1 palette, nine colours in its order.
const std::vector<QColor>& pastel1();

}  // namespace metaweave::charts
