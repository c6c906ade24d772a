#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <string>
#include <vector>

#include "charts/figure/figure.h"

namespace metaweave::charts {

/// Everything about where things go, in points measured from the top-left corner of the figure
/// (y grows downwards). Painting and automatic layout both use it, so what the layout makes room
/// for is exactly what gets drawn.

/// The rectangle of a plot area.
QRectF area_rect_pt(const Figure& fig, const Axes& ax);

/// Maps data coordinates of an area to points.
struct DataMap {
  QRectF area;
  Range x, y;
  double to_x(double v) const { return area.left() + (v - x.lo) / x.span() * area.width(); }
  double to_y(double v) const { return area.bottom() - (v - y.lo) / y.span() * area.height(); }
  QPointF to(QPointF p) const { return {to_x(p.x()), to_y(p.y())}; }
};
DataMap data_map(const Figure& fig, const Axes& ax);

/// Positions of the two frame lines that carry the ticks: the x of the left one and the y of the
/// bottom one, in points.
double left_spine_pt(const DataMap& map, const Axes& ax);
double bottom_spine_pt(const DataMap& map, const Axes& ax);

/// A text ready to draw: its anchor in points and its resolved size and colour.
struct PlacedText {
  std::string text;
  QPointF anchor;
  double points = 10.0;
  double rotation = 0.0;
  HAlign ha = HAlign::center;
  VAlign va = VAlign::center;
  QColor color;
  bool rotate_about_anchor = false;
  QRectF box;  ///< the rotated, aligned box, for layout and overlap checks
};

/// Tick labels, axis titles, the area title and the area's own texts, placed.
std::vector<PlacedText> area_texts(const Figure& fig, const Axes& ax);

/// The figure's free texts, placed.
std::vector<PlacedText> figure_texts(const Figure& fig);

/// The legend box of an area and the size of one line of it, in points; empty when the area has
/// no legend entries.
struct LegendBox {
  QRectF box;
  double line_pt = 0.0;
  double patch_w = 0.0;
  double pad = 0.0;
  double font_pt = 10.0;
};
LegendBox legend_box(const Figure& fig, const Axes& ax);

}  // namespace metaweave::charts
