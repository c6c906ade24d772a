// all_plot and the share texts; the other renderers live in pka_bars.cpp, lollplot.cpp and
// violin_plot.cpp.
#include "charts/plotDB.h"

#include <algorithm>
#include <numeric>

#include "charts/figure/chart_error.h"
#include "charts/figure/color.h"
#include "charts/figure/layout.h"
#include "charts/plot_common.h"

namespace plotDB {

using namespace metaweave::charts;
using namespace detail;

std::string share_text(long long count, long long total) {
  if (total <= 0) throw ChartError("a share needs a total above 0");
  // Thousandths of a percent, in whole numbers, so that an exact half is seen as one: 1 of 1600
  // is 0.0625%, which in doubles is a hair above or below the half depending on the operations.
  const long long scaled = count * 100000;
  long long q = scaled / total;
  const long long r = scaled % total;
  if (2 * r > total || (2 * r == total && q % 2 != 0)) ++q;
  std::string digits = std::to_string(q % 1000);
  digits.insert(0, 3 - digits.size(), '0');
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  return std::to_string(q / 1000) + "." + digits + "%";
}

Figure all_plot(const AllPlotParams& p) {
  check_before_drawing(p.save, p.W_and_H, p.dpi);
  const bool horizontal = p.kind == "barh";
  if (!horizontal && p.kind != "bar") throw ChartError("unknown bar chart kind '" + p.kind + "'");
  const QColor bar_color = parse_color(p.color);
  const HAlign ha = parse_ha(p.ha);
  const VAlign va = parse_va(p.va);

  Figure fig = start_figure(p.style, p.W_and_H, p.dpi, p.transparent);
  Axes& ax = fig.axes.emplace_back();
  ax.grid = fig.style.grid;
  ax.bars_horizontal = horizontal;
  Axis& cat_axis = horizontal ? ax.y : ax.x;
  Axis& count_axis = horizontal ? ax.x : ax.y;

  long long total = 0;
  int largest = 0;
  for (size_t i = 0; i < p.plot_data_dict.size(); ++i) {
    const auto& [name, count] = p.plot_data_dict[i];
    ax.bars.push_back({static_cast<double>(i), static_cast<double>(count), 0.8, bar_color});
    cat_axis.ticks.push_back({static_cast<double>(i), name});
    total += count;
    largest = std::max(largest, count);
  }
  cat_axis.tick_label_rotation = p.rot;
  if (p.legend) ax.legend.push_back({p.y_name, bar_color});

  ax.title = p.title;
  ax.title_size = p.font_font;
  ax.y.title = p.y_label.empty() ? p.y_name : p.y_label;
  ax.x.title = p.x_label.empty() ? p.x_name : p.x_label;
  ax.x.title_size = ax.y.title_size = p.font_font;
  ax.x.tick_size = ax.y.tick_size = p.font_font;

  if (total > 0) {
    for (const Bar& b : ax.bars) {
      if (b.length == 0) continue;
      Text t;
      t.text = share_text(static_cast<long long>(b.length), total);
      t.coords = Coords::data;
      t.size = p.fontsize_text;
      t.color = QColor(Qt::black);
      if (horizontal) {
        t.x = b.length;
        t.y = b.pos;
        t.ha = HAlign::left;
        t.va = VAlign::center;
      } else {
        t.x = b.pos;
        t.y = b.length;
        t.ha = ha;
        t.va = va;
      }
      ax.texts.push_back(std::move(t));
    }
  }

  // The automatic fit: categories half a step beyond the outer bars, counts from 0 to a
  // twentieth beyond the longest bar.
  const double n = static_cast<double>(p.plot_data_dict.size());
  cat_axis.range = {-0.5, std::max(0.5, n - 0.5)};
  count_axis.range = largest > 0 ? Range{0, largest * 1.05} : Range{0, 1};

  widen_to_hold_texts(fig, ax, horizontal, !horizontal);
  const bool forced = (p.scales == "on_x" || p.scales == "on_y") && largest < 40;
  Axis& forced_axis = p.scales == "on_x" ? ax.x : ax.y;
  const double count_len = horizontal ? area_width_pt(fig, ax) : area_height_pt(fig, ax);
  auto_ticks(count_axis, count_len);
  if (forced) {
    whole_number_ticks(forced_axis, 0, largest + 2);
    // Ticks beyond the fitted range are not drawn.
    std::erase_if(forced_axis.ticks,
                  [&](const Tick& t) { return !forced_axis.range.contains(t.pos); });
  }
  fit_area_to_texts(fig, ax);
  place_legend(fig, ax);
  finish(fig, p.save, p.where_to_save);
  return fig;
}

}  // namespace plotDB
