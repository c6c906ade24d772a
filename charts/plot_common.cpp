/*
 * Shared layout steps for the chart renderers. A renderer calls check_before_drawing first and
 * builds its Figure with start_figure. It then adds its marks and ticks the axes with auto_ticks
 * or whole_number_ticks, sized by area_width_pt or area_height_pt. Finally it calls finish, which
 * writes the image only when save is set.
 */
#include "charts/plot_common.h"

#include "charts/figure/chart_error.h"
#include "charts/figure/image_file.h"
#include "charts/figure/layout.h"
#include "charts/figure/placement.h"

namespace plotDB::detail {

Figure start_figure(const std::string& style, std::pair<double, double> inches, int dpi,
                    bool transparent) {
  Figure fig;
  fig.style = style_named(style);
  fig.width_in = inches.first;
  fig.height_in = inches.second;
  fig.dpi = dpi;
  fig.transparent = transparent;
  return fig;
}

void check_before_drawing(bool save, std::pair<double, double> inches, int dpi) {
  // The size check runs only when saving, so a figure that is only returned is never refused for
  // its size.
  if (save) check_image_size(inches.first, inches.second, dpi);
}

void finish(const Figure& fig, bool save, const std::string& path) {
  if (save) save_figure(fig, path);
}

void fit_with_value_ticks(Figure& fig, Axes& ax) {
  fit_area_to_texts(fig, ax);
  // Tick count depends on the area height that the first fit left. The second fit then makes room
  // for the widths of the new tick labels.
  auto_ticks(ax.y, area_height_pt(fig, ax));
  fit_area_to_texts(fig, ax);
}

void auto_ticks(Axis& axis, double axis_length_pt, bool integers_only) {
  // The number of intervals comes from the axis length and the tick font size in points, so a
  // larger font on the same axis gets fewer ticks.
  const auto positions = nice_ticks(
      axis.range, tick_intervals_for(axis_length_pt, axis.tick_size.points()), integers_only);
  const auto labels = tick_labels(positions);
  axis.ticks.clear();
  for (size_t i = 0; i < positions.size(); ++i) axis.ticks.push_back({positions[i], labels[i]});
}

void whole_number_ticks(Axis& axis, long long from, long long to) {
  axis.ticks.clear();
  // Both ends are inclusive: 0..3 gives four ticks, and from above to gives none.
  for (long long v = from; v <= to; ++v)
    axis.ticks.push_back({static_cast<double>(v), std::to_string(v)});
}

double area_width_pt(const Figure& fig, const Axes& ax) {
  return area_rect_pt(fig, ax).width();
}
double area_height_pt(const Figure& fig, const Axes& ax) {
  return area_rect_pt(fig, ax).height();
}

HAlign parse_ha(const std::string& name) {
  if (name == "center") return HAlign::center;
  if (name == "left") return HAlign::left;
  if (name == "right") return HAlign::right;
  // An unknown name throws instead of falling back to a default alignment.
  throw ChartError("unknown horizontal alignment '" + name + "'");
}

VAlign parse_va(const std::string& name) {
  if (name == "center") return VAlign::center;
  if (name == "bottom") return VAlign::bottom;
  if (name == "top") return VAlign::top;
  throw ChartError("unknown vertical alignment '" + name + "'");
}

}  // namespace plotDB::detail
