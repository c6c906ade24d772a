#pragma once

#include <QColor>
#include <QPointF>
#include <optional>
#include <string>
#include <vector>

#include "charts/figure/font_size.h"
#include "charts/figure/style.h"
#include "charts/figure/ticks.h"

namespace metaweave::charts {

enum class HAlign { left, center, right };
enum class VAlign { bottom, center, top };

/// Where a text's anchor is given: figure coordinates (0..1 from the left and bottom edges of the
/// whole image) or the data coordinates of the plot area that holds it.
enum class Coords { figure, data };

/// A text placed at an anchor point. Alignment applies to the box around the rotated text, so a
/// text rotated by 90 degrees with VAlign::bottom has its lower end on the anchor. With
/// `rotate_about_anchor` the text is aligned first and then turned about the anchor, so that a
/// slanted right-aligned text ends exactly on it.
struct Text {
  std::string text{};
  double x = 0.0;
  double y = 0.0;
  Coords coords = Coords::figure;
  HAlign ha = HAlign::center;
  VAlign va = VAlign::center;
  double rotation = 0.0;  ///< degrees, counter-clockwise
  FontSize size{};
  std::optional<QColor> color{};  ///< the style's text colour when empty
  bool rotate_about_anchor = false;
};

struct Tick {
  double pos = 0.0;
  std::string label{};  ///< empty: the tick has no label
};

/// One axis of a plot area. Only ticks inside the range are drawn.
struct Axis {
  Range range{};
  std::vector<Tick> ticks{};
  FontSize tick_size{};
  double tick_label_rotation = 0.0;  ///< degrees
  double tick_length_pt = 3.5;
  bool tick_labels_shown = true;
  std::string title{};
  FontSize title_size{};
  double title_pad_pt = 4.0;  ///< gap between the tick labels and the axis title
};

/// The four frame lines of a plot area. A frame line may be moved to a data position (the left
/// one to x = 0, the bottom one to y = 0); the tick labels of that axis follow it.
struct Frame {
  bool left = true;
  bool right = true;
  bool top = true;
  bool bottom = true;
  std::optional<double> left_at_x{};
  std::optional<double> bottom_at_y{};
};

/// A bar from 0 to `length` at `pos` along the category axis.
struct Bar {
  double pos = 0.0;
  double length = 0.0;
  double width = 0.8;
  QColor color{};
  /// The bar's own outline, which replaces the style's: a bar far thinner than a pixel shows
  /// only as its outline.
  std::optional<QColor> edge{};
  double edge_width_pt = 1.0;
};

/// A straight line in data coordinates, clipped to its plot area.
struct Line {
  QPointF from{};
  QPointF to{};
  QColor color{};
  double width_pt = 1.5;
};

/// A filled circle at a data point; `size_pt` is its diameter. Not clipped.
struct Marker {
  QPointF at{};
  double size_pt = 6.0;
  QColor color{};
};

/// A mirrored density with its box plot. Values along the value axis, half widths along the
/// category axis. A violin of zero spread has no outline and is drawn as a flat line at `median`.
struct Violin {
  double pos = 0.0;
  std::vector<double> values{};       ///< sample points of the density, ascending
  std::vector<double> half_widths{};  ///< half width of the violin at each sample point
  double q1 = 0.0, median = 0.0, q3 = 0.0;
  double whisker_lo = 0.0, whisker_hi = 0.0;
  double flat_half_width = 0.4;  ///< half length of the flat line for zero spread
  QColor color{};
};

struct LegendEntry {
  std::string label{};
  QColor patch{};
};

/// Corner of a plot area holding its legend.
enum class LegendPlace { upper_right, upper_left, lower_left, lower_right };

/// One plot area; `left`, `bottom`, `width`, `height` are figure coordinates.
struct Axes {
  double left = 0.125, bottom = 0.11, width = 0.775, height = 0.77;
  Axis x{};
  Axis y{};
  bool bars_horizontal = false;  ///< bars run along x, categories along y
  std::vector<Bar> bars{};
  std::vector<Line> lines{};
  std::vector<Violin> violins{};
  std::vector<Marker> markers{};
  std::vector<Text> texts{};  ///< usually in data coordinates; never clipped
  Frame frame{};
  bool grid = false;
  std::vector<LegendEntry> legend{};
  LegendPlace legend_place = LegendPlace::upper_right;
  std::string title{};
  FontSize title_size{};
  double title_pad_pt = 6.0;
};

/// A whole chart: size, resolution, style and the plot areas and free texts on it.
struct Figure {
  double width_in = 6.4;
  double height_in = 4.8;
  double dpi = 100.0;
  Style style = style_named(kPastelStyle);
  bool transparent = false;
  std::optional<QColor> face{};  ///< replaces the style's figure background
  std::vector<Axes> axes{};
  std::vector<Text> texts{};  ///< figure coordinates

  int pixel_width() const;
  int pixel_height() const;
};

}  // namespace metaweave::charts
