// bibarplot and new_bibarplot: the two pKa bar charts.
#include <algorithm>
#include <cmath>

#include "charts/figure/chart_error.h"
#include "charts/figure/fonts.h"
#include "charts/figure/layout.h"
#include "charts/plotDB.h"
#include "charts/plot_common.h"

namespace plotDB {

using namespace metaweave::charts;
using namespace detail;

namespace {

// Serves both PkaBarParams instantiations, since it reads only x_num, y_num and IDs_label. Both
// renderers index all three by the same i, so the lengths must match. The message then lists the
// three sizes, e.g. "3, 3, 2".
template <typename Params>
void check_bars(const Params& p) {
  if (p.x_num.empty() || p.y_num.empty()) throw ChartError("no bars to draw");
  if (p.x_num.size() != p.y_num.size() || p.x_num.size() != p.IDs_label.size())
    throw ChartError(
        "bar positions, heights and labels differ in number: " + std::to_string(p.x_num.size()) +
        ", " + std::to_string(p.y_num.size()) + ", " + std::to_string(p.IDs_label.size()));
}

// The accession over a bar (under it when negative), turned upwards, centred on the bar.
Text bar_label(const std::string& id, double pos, double height, double gap, FontSize size) {
  Text t;
  t.text = id;
  t.coords = Coords::data;
  t.x = pos;
  // The gap is in data units. With gap 0.1, a bar of height 5 gets its label at 5.1 and a bar of
  // -3 at -3.1. The alignment below anchors the end nearest the bar, so the text grows away from
  // it.
  t.y = height >= 0 ? height + gap : height - gap;
  t.va = height >= 0 ? VAlign::bottom : VAlign::top;
  t.ha = HAlign::center;
  t.rotation = 90;
  t.size = size;
  t.color = QColor(Qt::black);
  return t;
}

// Widens the vertical range until every bar label fits inside the area: a label's length is
// fixed in points, so the range has to grow by what it covers at the area's scale.
void make_room_for_labels(const Figure& fig, Axes& ax) {
  const double h_pt = area_height_pt(fig, ax);
  const double margin_pt = 4;
  // The rounds repeat because lowering lo for a negative bar's label changes the scale the upward
  // labels were sized against, and the reverse. Four rounds is a fixed cap, not a convergence
  // test.
  for (int round = 0; round < 4; ++round) {
    Range& r = ax.y.range;
    double hi = r.hi, lo = r.lo;
    for (const Text& t : ax.texts) {
      const double len = text_size_pt(t.text, t.size.points()).width() + margin_pt;
      // A label taking 80% or more of the area height would need an unbounded or huge range, so it
      // is skipped.
      if (len >= h_pt * 0.8) continue;  // cannot fit; leave the range alone
      // The range must satisfy hi - lo >= (y - lo) * h_pt / (h_pt - len). For example, h_pt 400
      // and len 100 give f = 4/3. A label at 6 over lo 0 then needs hi 8, so the label fills the
      // top quarter, which is 100 of 400 points.
      const double f = h_pt / (h_pt - len);
      // Bottom-aligned labels belong to bars of height 0 or more and extend upwards, so they raise
      // hi. Top-aligned labels lower lo instead.
      if (t.va == VAlign::bottom)
        hi = std::max(hi, r.lo + (t.y - r.lo) * f);
      else
        lo = std::min(lo, r.hi - (r.hi - t.y) * f);
    }
    // Each round measures against the range left by the previous round, because r is read inside
    // the loop while the new bounds collect in hi and lo.
    r = {lo, hi};
  }
}

}  // namespace

Figure bibarplot(const BibarParams& p) {
  check_before_drawing(p.save, p.W_and_H, p.dpi);
  check_bars(p);
  Figure fig = start_figure(p.styles, p.W_and_H, p.dpi, p.transparent);
  fig.face = QColor(Qt::white);
  Axes& ax = fig.axes.emplace_back();
  // Every bar takes the first colour of the style's cycle.
  const QColor color = fig.style.cycle.front();
  for (size_t i = 0; i < p.x_num.size(); ++i) {
    ax.bars.push_back({p.x_num[i], p.y_num[i], 0.8, color});
    ax.texts.push_back(bar_label(p.IDs_label[i], p.x_num[i], p.y_num[i], 0.1, "small"));
  }
  ax.y.title = "pKa";
  ax.y.title_size = p.fontsizey_label;
  const double largest_pos = *std::max_element(p.x_num.begin(), p.x_num.end());
  // With positions 1..n, the first bar (width 0.8) spans 0.6..1.4, inside the left edge at 0.5.
  ax.x.range = {0.5, largest_pos + 1};
  const auto [lo, hi] = std::minmax_element(p.y_num.begin(), p.y_num.end());
  // Zero is always inside the range, so the bars rise from the axis even when all heights are
  // positive, e.g. 2..9 is padded from 0..9.
  ax.y.range = padded_range(std::min(0.0, *lo), std::max(0.0, *hi), 0.05);

  ax.title = p.title;
  ax.title_size = 15;
  ax.title_pad_pt = 0.9;
  // The x label is a figure text at 48% of the width and 4% of the height, not an axis title.
  fig.texts.push_back(
      {p.x_label, 0.48, 0.04, Coords::figure, HAlign::left, VAlign::center, 0, 15, std::nullopt});

  ax.x.tick_size = 15;
  ax.y.tick_size = 20;
  ax.grid = false;
  // The left and bottom frame lines cross at the data origin, where the bars start.
  ax.frame.left_at_x = 0.0;
  ax.frame.bottom_at_y = 0.0;
  ax.frame.top = ax.frame.right = false;

  const bool few = p.x_num.size() <= 40;
  if (!few) ax.x.tick_size = "small";

  // Two rounds are needed because fitting the area to the texts changes its size. That changes the
  // tick count and the tick labels the next fit measures. The fit after the loop covers the last
  // ticks.
  for (int round = 0; round < 2; ++round) {
    fit_area_to_texts(fig, ax);
    make_room_for_labels(fig, ax);
    auto_ticks(ax.y, area_height_pt(fig, ax));
    if (few) {
      whole_number_ticks(ax.x, 0, static_cast<long long>(std::floor(largest_pos)));
      // Ticks start at 0, so this blanks the label at the origin where the axes cross.
      ax.x.ticks.front().label.clear();
    } else {
      auto_ticks(ax.x, area_width_pt(fig, ax));
    }
  }
  fit_area_to_texts(fig, ax);
  finish(fig, p.save, p.where_to_save);
  return fig;
}

Figure new_bibarplot(const NewBibarParams& p) {
  check_before_drawing(p.save, p.W_and_H, p.dpi);
  check_bars(p);
  Figure fig = start_figure(p.styles, p.W_and_H, p.dpi, p.transparent);
  Axes& ax = fig.axes.emplace_back();
  ax.grid = fig.style.grid;
  const size_t n = p.x_num.size();
  const QColor color = fig.style.cycle.front();
  // Thirty or fewer bars get large accession labels, more get small ones.
  const FontSize id_size = n <= 30 ? FontSize("large") : FontSize("small");
  for (size_t i = 0; i < n; ++i) {
    ax.bars.push_back({p.x_num[i], p.y_num[i], 0.4, color});
    ax.texts.push_back(bar_label(p.IDs_label[i], p.x_num[i], p.y_num[i], 0.08, id_size));
  }
  ax.y.title = "pKa";
  ax.x.title = p.x_label;
  ax.x.title_size = ax.y.title_size = p.fontsizey_label;
  ax.x.title_pad_pt = ax.y.title_pad_pt = 10;
  ax.title = p.title;
  ax.title_size = 17;
  ax.title_pad_pt = 10;

  const auto [lo, hi] = std::minmax_element(p.y_num.begin(), p.y_num.end());
  const bool negative = *lo < 0;
  // Padding is a fixed 4 pKa units. For example, heights -2..10 give -6..14, and heights 3..10
  // give 0..14.
  ax.y.range = negative ? Range{*lo - 4, *hi + 4} : Range{0, *hi + 4};
  const double largest_pos = *std::max_element(p.x_num.begin(), p.x_num.end());
  ax.x.range = {0, largest_pos + 1};
  // The frame does not cross at 0 here, so a black line across the full x range marks zero
  // whenever a bar goes below it.
  if (negative)
    ax.lines.push_back({{ax.x.range.lo, 0}, {ax.x.range.hi, 0}, QColor(Qt::black), 1.0});

  // For example, 8 bars get x-large ticks, 25 get large and 50 get medium.
  const FontSize tick_size = n <= 10   ? FontSize("x-large")
                             : n <= 30 ? FontSize("large")
                                       : FontSize("medium");
  ax.x.tick_size = ax.y.tick_size = tick_size;

  for (int round = 0; round < 2; ++round) {
    fit_area_to_texts(fig, ax);
    auto_ticks(ax.y, area_height_pt(fig, ax));
    auto_ticks(ax.x, area_width_pt(fig, ax), /*integers_only=*/true);
    // The labels at both ends of each axis stay empty.
    for (Axis* axis : {&ax.x, &ax.y}) {
      auto& ticks = axis->ticks;
      // An axis whose auto_ticks produced no ticks is skipped, since front() and back() need at
      // least one.
      if (ticks.empty()) continue;
      ticks.front().label.clear();
      ticks.back().label.clear();
    }
  }
  fit_area_to_texts(fig, ax);
  finish(fig, p.save, p.where_to_save);
  return fig;
}

}  // namespace plotDB
