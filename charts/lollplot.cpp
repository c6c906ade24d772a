// lollplot: values over six solubility classes, drawn as one broken horizontal axis.
#include <algorithm>
#include <array>
#include <cmath>

#include "charts/figure/chart_error.h"
#include "charts/figure/color.h"
#include "charts/figure/layout.h"
#include "charts/plotDB.h"
#include "charts/plot_common.h"

namespace plotDB {

using namespace metaweave::charts;
using namespace detail;

namespace {

// One panel of the broken axis: its own x range, the first tick_count entries of ticks as fixed
// tick positions, and its class name placed at figure x text_x.
struct SolubilityClass {
  double lowest;  // smallest value of the class
  Range range;
  std::array<double, 4> ticks;
  int tick_count;
  const char* text;
  double text_x;
  HAlign text_align;
};

// The pharmacopoeial descriptive terms, in g/L. A value between two classes belongs to the lower
// one, since each class runs up to the next bound.
const std::array<SolubilityClass, 6> kClasses{{
    {0.0, {0.0, 0.13}, {0, 0.045, 0.09}, 3, "Partially insoluble", 0.128, HAlign::left},
    {0.1, {0.091, 1.2}, {0.1, 0.5, 1}, 3, "Very slightly Soluble", 0.26, HAlign::left},
    {1.1, {1.01, 12}, {1.1, 5.5, 10}, 3, "Slightly Soluble", 0.44, HAlign::center},
    {10.1, {9.8, 34.5}, {10.1, 21.5, 33}, 3, "Sparingly Soluble", 0.573, HAlign::center},
    {33.1, {32.8, 106.5}, {33.1, 66.5, 100}, 3, "Soluble", 0.71, HAlign::center},
    {100.1, {100.05, 1500}, {100.1, 500, 1000, 1500}, 4, "Freely Soluble", 0.845, HAlign::center},
}};

// Values at or below this are left out before sorting, so they get neither a row nor a stem.
constexpr double kDropAtOrBelow = 0.0009;
constexpr double kLeft = 0.125, kRight = 0.9, kBottom = 0.11, kTop = 0.88;
constexpr double kGapOfWidth = 0.1;

// Returns the last class whose lowest is at or below value, so 10.05 gives class 2 (1.1 ≤ 10.05 <
// 10.1). A value below 0 stays in class 0.
size_t class_of(double value) {
  size_t k = 0;
  for (size_t i = 0; i < kClasses.size(); ++i)
    if (kClasses[i].lowest <= value) k = i;
  return k;
}

}  // namespace

Figure lollplot(const LollParams& p) {
  ValuesByAccession kept;
  for (const auto& pair : p.plot_data_dict)
    if (pair.second > kDropAtOrBelow) kept.push_back(pair);
  // The stable sort puts the smallest value on row 1, and equal values keep their input order.
  std::stable_sort(kept.begin(), kept.end(),
                   [](const auto& a, const auto& b) { return a.second < b.second; });
  const size_t n = kept.size();
  // Up to 30 kept values always use 13 x 16 inches, and p.W_and_H is used only above that.
  const Inches size = n <= 30 ? Inches{13, 16} : p.W_and_H;
  check_before_drawing(p.save, size, p.dpi);
  const QColor stem_color = parse_color(p.color_plot);

  Figure fig = start_figure(p.style, size, p.dpi, p.transparent);
  const double dot = n > 30 ? 3.0 : p.markersize_;
  const FontSize label_size = n <= 15 ? FontSize("large") : n <= 40 ? FontSize("medium") : 4;
  // Six panels and five gaps of a tenth of a panel share 0.775 of the figure width: 0.775 / 6.5 ≈
  // 0.119 each.
  const double width = (kRight - kLeft) / (6 + 5 * kGapOfWidth);

  for (size_t a = 0; a < kClasses.size(); ++a) {
    const SolubilityClass& cls = kClasses[a];
    Axes& ax = fig.axes.emplace_back();
    // For a = 1 the panel starts at 0.125 + 0.119 × 1.1 ≈ 0.256.
    ax.left = kLeft + static_cast<double>(a) * width * (1 + kGapOfWidth);
    ax.width = width;
    ax.bottom = kBottom;
    ax.height = kTop - kBottom;
    ax.grid = fig.style.grid;
    ax.x.range = cls.range;
    for (int t = 0; t < cls.tick_count; ++t)
      ax.x.ticks.push_back({cls.ticks[t], short_number(cls.ticks[t])});
    ax.x.tick_label_rotation = 90;
    // Rows sit at 1 … n with half a row of space at each end. max(n, 1) keeps the span nonzero
    // when every value was dropped.
    ax.y.range = {0.5, static_cast<double>(std::max<size_t>(n, 1)) + 0.5};
    ax.y.tick_length_pt = 0;
    ax.y.tick_size = label_size;
    // Only the first panel shows row labels, and only the outer panels show their outer frame
    // sides, so the six read as one axis.
    ax.y.tick_labels_shown = a == 0;
    for (size_t i = 0; i < n; ++i)
      ax.y.ticks.push_back({static_cast<double>(i + 1), kept[i].first});
    ax.frame.right = a == kClasses.size() - 1;
    ax.frame.left = a == 0;

    for (size_t i = 0; i < n; ++i) {
      const double height = static_cast<double>(i + 1), value = kept[i].second;
      // Every panel gets each row's stem, but the dot goes only into the panel of the value's
      // class.
      ax.lines.push_back({{0, height}, {value, height}, stem_color, 1.5});
      // Values beyond the last class keep their dot at the end of its range.
      if (class_of(value) == a)
        ax.markers.push_back({{std::min(value, cls.range.hi), height}, dot, QColor(Qt::black)});
    }
    fig.texts.push_back({cls.text, cls.text_x, 0.038, Coords::figure, cls.text_align,
                         VAlign::center, 0, 11, std::nullopt});
  }

  // The title sits 6 points above the top of the panels, converted to a figure fraction: 6 / (16 ×
  // 72) ≈ 0.0052 at 16 inches.
  const double title_pad = 6.0 / (fig.height_in * 72.0);
  fig.texts.push_back({p.title, (kLeft + kRight) / 2, kTop + title_pad, Coords::figure,
                       HAlign::center, VAlign::bottom, 0, p.fontsize_, std::nullopt});
  fig.texts.push_back({p.xlabel, 0.5, 0.015, Coords::figure, HAlign::center, VAlign::center, 0,
                       p.fontsize_, std::nullopt});
  fig.texts.push_back({p.ylabel, 0.5, 0.04, Coords::figure, HAlign::center, VAlign::center, 0,
                       p.fontsize_, std::nullopt});

  Axes& last = fig.axes.back();
  // The legend, when asked for, belongs to the last panel.
  if (!p.legend_label.empty()) {
    last.legend.push_back({p.legend_label, stem_color});
    place_legend(fig, last);
  }
  finish(fig, p.save, p.where_to_save);
  return fig;
}

}  // namespace plotDB
