#include "charts/figure/placement.h"

#include <algorithm>
#include <cmath>

#include "charts/figure/fonts.h"

namespace metaweave::charts {
namespace {

constexpr double kTickLabelPadPt = 3.5;
constexpr double kLegendFontPt = kBaseFontPoints;

PlacedText place(const std::string& text, QPointF anchor, double points, double rotation, HAlign ha,
                 VAlign va, QColor color, bool about_anchor = false) {
  PlacedText t{text, anchor, points, rotation, ha, va, color, about_anchor, {}};
  const QSizeF size = text_size_pt(text, points);
  t.box = about_anchor ? rotated_about_anchor(anchor, anchored_rect(size, ha, va), rotation)
                       : aligned_box(anchor, size, rotation, ha, va);
  return t;
}

bool visible(const Axis& axis, const Tick& tick) {
  return axis.range.contains(tick.pos);
}

// How the tick labels of the horizontal axis hang from their tick: straight labels and labels
// turned a quarter hang centred; slanted ones end at their tick, so that long names read
// towards the bar they name.
HAlign x_label_align(double rotation) {
  const double r = std::fmod(std::abs(rotation), 180.0);
  if (r < 1e-9 || std::abs(r - 90.0) < 1e-9) return HAlign::center;
  return rotation > 0 ? HAlign::right : HAlign::left;
}

}  // namespace

QRectF area_rect_pt(const Figure& fig, const Axes& ax) {
  const double w = fig.width_in * 72.0, h = fig.height_in * 72.0;
  return {ax.left * w, (1.0 - ax.bottom - ax.height) * h, ax.width * w, ax.height * h};
}

DataMap data_map(const Figure& fig, const Axes& ax) {
  return {area_rect_pt(fig, ax), ax.x.range, ax.y.range};
}

double left_spine_pt(const DataMap& map, const Axes& ax) {
  return ax.frame.left_at_x ? map.to_x(*ax.frame.left_at_x) : map.area.left();
}

double bottom_spine_pt(const DataMap& map, const Axes& ax) {
  return ax.frame.bottom_at_y ? map.to_y(*ax.frame.bottom_at_y) : map.area.bottom();
}

std::vector<PlacedText> area_texts(const Figure& fig, const Axes& ax) {
  std::vector<PlacedText> out;
  const DataMap map = data_map(fig, ax);
  const QColor ink = fig.style.text_color;

  // Horizontal axis: labels under the bottom frame line, the title under the labels.
  const double base_y = bottom_spine_pt(map, ax) + ax.x.tick_length_pt + kTickLabelPadPt;
  double lowest = base_y;
  if (ax.x.tick_labels_shown) {
    const HAlign ha = x_label_align(ax.x.tick_label_rotation);
    const bool slanted = ha != HAlign::center;
    for (const Tick& t : ax.x.ticks) {
      if (!visible(ax.x, t) || t.label.empty()) continue;
      // A slanted label is centred on its middle line and turned about its end at the tick.
      out.push_back(place(t.label, {map.to_x(t.pos), base_y}, ax.x.tick_size.points(),
                          ax.x.tick_label_rotation, ha, slanted ? VAlign::center : VAlign::top, ink,
                          slanted));
      if (slanted) {
        // Its end must clear the frame line by the usual pad: move it down by half its height.
        PlacedText& placed = out.back();
        const double drop = text_size_pt(t.label, placed.points).height() / 2 *
                            std::cos(ax.x.tick_label_rotation * M_PI / 180.0);
        placed.anchor.ry() += drop;
        placed.box.translate(0, drop);
      }
      lowest = std::max(lowest, out.back().box.bottom());
    }
  }
  if (!ax.x.title.empty())
    out.push_back(place(ax.x.title, {map.area.center().x(), lowest + ax.x.title_pad_pt},
                        ax.x.title_size.points(), 0, HAlign::center, VAlign::top, ink));

  // Vertical axis: labels left of the left frame line, the title turned upwards left of them.
  const double base_x = left_spine_pt(map, ax) - ax.y.tick_length_pt - kTickLabelPadPt;
  double leftmost = base_x;
  if (ax.y.tick_labels_shown) {
    for (const Tick& t : ax.y.ticks) {
      if (!visible(ax.y, t) || t.label.empty()) continue;
      out.push_back(place(t.label, {base_x, map.to_y(t.pos)}, ax.y.tick_size.points(),
                          ax.y.tick_label_rotation, HAlign::right, VAlign::center, ink));
      leftmost = std::min(leftmost, out.back().box.left());
    }
  }
  if (!ax.y.title.empty())
    out.push_back(place(ax.y.title, {leftmost - ax.y.title_pad_pt, map.area.center().y()},
                        ax.y.title_size.points(), 90, HAlign::right, VAlign::center, ink));

  if (!ax.title.empty())
    out.push_back(place(ax.title, {map.area.center().x(), map.area.top() - ax.title_pad_pt},
                        ax.title_size.points(), 0, HAlign::center, VAlign::bottom, ink));

  for (const Text& t : ax.texts) {
    const QPointF anchor = t.coords == Coords::data
                               ? map.to({t.x, t.y})
                               : QPointF(t.x * fig.width_in * 72, (1 - t.y) * fig.height_in * 72);
    out.push_back(place(t.text, anchor, t.size.points(), t.rotation, t.ha, t.va,
                        t.color.value_or(ink), t.rotate_about_anchor));
  }
  return out;
}

std::vector<PlacedText> figure_texts(const Figure& fig) {
  std::vector<PlacedText> out;
  const double w = fig.width_in * 72.0, h = fig.height_in * 72.0;
  for (const Text& t : fig.texts) {
    QPointF anchor(t.x * w, (1.0 - t.y) * h);
    if (t.coords == Coords::data && !fig.axes.empty())
      anchor = data_map(fig, fig.axes.front()).to({t.x, t.y});
    out.push_back(place(t.text, anchor, t.size.points(), t.rotation, t.ha, t.va,
                        t.color.value_or(fig.style.text_color), t.rotate_about_anchor));
  }
  return out;
}

LegendBox legend_box(const Figure& fig, const Axes& ax) {
  LegendBox lb;
  if (ax.legend.empty()) return lb;
  lb.font_pt = kLegendFontPt;
  lb.line_pt = text_size_pt("Xg", lb.font_pt).height() * 1.25;
  lb.patch_w = 2.0 * lb.font_pt;
  lb.pad = 0.5 * lb.font_pt;
  double text_w = 0;
  for (const LegendEntry& e : ax.legend)
    text_w = std::max(text_w, text_size_pt(e.label, lb.font_pt).width());
  const double w = lb.pad * 3 + lb.patch_w + text_w;
  const double h = lb.pad * 2 + lb.line_pt * static_cast<double>(ax.legend.size());
  const QRectF area = area_rect_pt(fig, ax);
  const double gap = 0.5 * lb.font_pt;
  const bool right =
      ax.legend_place == LegendPlace::upper_right || ax.legend_place == LegendPlace::lower_right;
  const bool upper =
      ax.legend_place == LegendPlace::upper_right || ax.legend_place == LegendPlace::upper_left;
  // A legend wider than its area keeps its right edge inside the area and reaches out leftwards,
  // over the gap to the neighbouring area rather than off the figure.
  const double left =
      right || w + 2 * gap > area.width() ? area.right() - gap - w : area.left() + gap;
  const double top = upper ? area.top() + gap : area.bottom() - gap - h;
  lb.box = QRectF(left, top, w, h);
  return lb;
}

}  // namespace metaweave::charts
