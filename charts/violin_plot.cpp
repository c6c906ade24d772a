// violin_plot: the distribution of each column as a violin with a box plot inside.
#include <algorithm>

#include "charts/figure/chart_error.h"
#include "charts/figure/density.h"
#include "charts/figure/layout.h"
#include "charts/plotDB.h"
#include "charts/plot_common.h"

namespace plotDB {

using namespace metaweave::charts;
using namespace detail;

Figure violin_plot(const ViolinParams& p) {
  check_before_drawing(p.save, p.W_and_H, p.dpi);
  if (p.columns.empty()) throw ChartError("no columns to draw");
  for (const auto& [name, values] : p.columns)
    if (values.empty()) throw ChartError("no values to draw in column '" + name + "'");

  Figure fig = start_figure(p.style, p.W_and_H, p.dpi, p.transparent);
  Axes& ax = fig.axes.emplace_back();
  ax.grid = fig.style.grid;
  const auto& palette = pastel1();
  // Seeding with a real value lets the min/max scan start from data rather than from a guessed
  // bound.
  double lo = p.columns.front().second.front(), hi = lo;
  for (size_t i = 0; i < p.columns.size(); ++i) {
    const auto& [name, values] = p.columns[i];
    // Colours cycle through the palette. A column whose index equals the palette size reuses the
    // first colour.
    Violin v = make_violin(values, static_cast<double>(i), 0.4, palette[i % palette.size()]);
    // The vertical range covers the violin's own values when it holds any, otherwise the column's
    // raw values.
    for (double y : v.values.empty() ? values : v.values) {
      lo = std::min(lo, y);
      hi = std::max(hi, y);
    }
    ax.violins.push_back(std::move(v));
    ax.x.ticks.push_back({static_cast<double>(i), name});
  }
  // Columns sit at 0..n-1, with half a unit of space beyond the outer violins.
  ax.x.range = {-0.5, static_cast<double>(p.columns.size()) - 0.5};
  ax.y.range = padded_range(lo, hi, 0.05, /*sticky_at_zero=*/false);
  // Column names show under each violin without tick marks.
  ax.x.tick_length_pt = 0;
  ax.y.title = p.y_label;
  ax.title = p.title;
  ax.title_size = "large";
  fit_with_value_ticks(fig, ax);
  finish(fig, p.save, p.where_to_save);
  return fig;
}

}  // namespace plotDB
