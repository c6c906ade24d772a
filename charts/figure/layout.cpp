#include "charts/figure/layout.h"

#include <algorithm>

#include <QLineF>
#include "charts/figure/figure.h"

#include "charts/figure/placement.h"

namespace metaweave::charts {

void fit_area_to_texts(Figure& fig, Axes& ax) {
  const double fig_w = fig.width_in * 72.0, fig_h = fig.height_in * 72.0;
  const double gap = 6.0;  // points between the outermost text and the image edge
  ax.left = kLeftMargin;
  ax.width = 1 - kLeftMargin - kRightMargin;
  ax.bottom = kBottomMargin;
  ax.height = 1 - kBottomMargin - kTopMargin;
  // Texts move with the area, so two rounds settle the margins closely enough.
  for (int round = 0; round < 3; ++round) {
    const QRectF area = area_rect_pt(fig, ax);
    double need_left = 0, need_right = 0, need_top = 0, need_bottom = 0;
    for (const PlacedText& t : area_texts(fig, ax)) {
      need_left = std::max(need_left, area.left() - t.box.left());
      need_right = std::max(need_right, t.box.right() - area.right());
      need_top = std::max(need_top, area.top() - t.box.top());
      need_bottom = std::max(need_bottom, t.box.bottom() - area.bottom());
    }
    const double left = std::max(kLeftMargin, (need_left + gap) / fig_w);
    const double right = std::max(kRightMargin, (need_right + gap) / fig_w);
    const double top = std::max(kTopMargin, (need_top + gap) / fig_h);
    const double bottom = std::max(kBottomMargin, (need_bottom + gap) / fig_h);
    // Never squeeze the plot area below a third of the figure, whatever the texts ask.
    const double w = std::max(1.0 / 3, 1 - left - right), h = std::max(1.0 / 3, 1 - top - bottom);
    ax.left = std::min(left, 1 - w);
    ax.width = w;
    ax.bottom = std::min(bottom, 1 - h);
    ax.height = h;
  }
}

namespace {

// The upper end that keeps a text reaching `reach` points beyond its anchor at `value` a small
// gap short of the frame, on an axis of `length` points; a text half as long as the axis cannot
// be held and is left alone.
double end_holding(const Range& range, double value, double reach, double length) {
  constexpr double kGapPt = 2.0;
  if (reach <= 0 || value <= range.lo) return range.hi;
  reach += kGapPt;
  if (reach >= length / 2) return range.hi;
  return std::max(range.hi, range.lo + (value - range.lo) * length / (length - reach));
}

}  // namespace

void widen_to_hold_texts(Figure& fig, Axes& ax, bool along_x, bool along_y) {
  // Widening moves the tick labels and so the margins: a few rounds settle it.
  for (int round = 0; round < 3; ++round) {
    fit_area_to_texts(fig, ax);
    const std::vector<PlacedText> placed = area_texts(fig, ax);
    const QRectF area = data_map(fig, ax).area;
    // The area's own texts come last, in their order.
    const std::size_t first = placed.size() - ax.texts.size();
    Range x = ax.x.range, y = ax.y.range;
    for (std::size_t i = 0; i < ax.texts.size(); ++i) {
      const Text& t = ax.texts[i];
      if (t.coords != Coords::data) continue;
      const PlacedText& p = placed[first + i];
      if (along_x) x.hi = end_holding(x, t.x, p.box.right() - p.anchor.x(), area.width());
      if (along_y) y.hi = end_holding(y, t.y, p.anchor.y() - p.box.top(), area.height());
    }
    if (x.hi == ax.x.range.hi && y.hi == ax.y.range.hi) return;
    ax.x.range = x;
    ax.y.range = y;
  }
  fit_area_to_texts(fig, ax);
}

}  // namespace metaweave::charts

namespace metaweave::charts {

void place_legend(const Figure& fig, Axes& ax) {
  if (ax.legend.empty()) return;
  const DataMap map = data_map(fig, ax);
  int best_score = -1;
  LegendPlace best = LegendPlace::upper_right;
  for (LegendPlace place : {LegendPlace::upper_right, LegendPlace::upper_left,
                            LegendPlace::lower_left, LegendPlace::lower_right}) {
    ax.legend_place = place;
    // Room around the box counts too: a legend that merely touches the data reads badly.
    const LegendBox lb = legend_box(fig, ax);
    const QRectF box = lb.box.adjusted(-lb.line_pt, -lb.line_pt, lb.line_pt, lb.line_pt);
    int score = 0;
    for (const Marker& m : ax.markers) score += box.contains(map.to(m.at)) ? 1 : 0;
    for (const Line& l : ax.lines) {
      const QLineF seg(map.to(l.from), map.to(l.to));
      // A line crosses the box when either end or its middle lies inside.
      score += (box.contains(seg.p1()) || box.contains(seg.p2()) || box.contains(seg.center()) ||
                (seg.p1().y() >= box.top() && seg.p1().y() <= box.bottom() &&
                 std::min(seg.p1().x(), seg.p2().x()) <= box.right() &&
                 std::max(seg.p1().x(), seg.p2().x()) >= box.left()))
                   ? 1
                   : 0;
    }
    for (const Bar& b : ax.bars) {
      const QRectF r = ax.bars_horizontal
                           ? QRectF(QPointF(map.to_x(0), map.to_y(b.pos + b.width / 2)),
                                    QPointF(map.to_x(b.length), map.to_y(b.pos - b.width / 2)))
                           : QRectF(QPointF(map.to_x(b.pos - b.width / 2), map.to_y(b.length)),
                                    QPointF(map.to_x(b.pos + b.width / 2), map.to_y(0)));
      score += r.normalized().intersects(box) ? 1 : 0;
    }
    if (best_score < 0 || score < best_score) {
      best_score = score;
      best = place;
    }
  }
  ax.legend_place = best;
}

}  // namespace metaweave::charts
