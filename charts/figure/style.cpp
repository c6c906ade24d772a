/*
 * Builds the five named chart looks and one nine-colour palette. Each make_ function fills a Style
 * value, while whitegrid and grayscale start from classic and change only some fields, so the
 * fields they leave alone come from classic. all_styles builds the list once, in the order pastel,
 * classic, whitegrid, grayscale, dark. style_named and style_names both read that list, so lookups
 * return references into it and names come out in that order, default first.
 */
#include "charts/figure/style.h"

#include "charts/figure/chart_error.h"

namespace metaweave::charts {
namespace {

// Keeps the order given, since a style's cycle is taken from its first entry onwards.
std::vector<QColor> colors(std::initializer_list<const char*> hex) {
  std::vector<QColor> out;
  for (const char* h : hex) out.emplace_back(QColor::fromString(QString::fromLatin1(h)));
  return out;
}

Style make_pastel() {
  Style s;
  // Taken from kPastelStyle so the default's name and the header constant stay the same string.
  s.name = std::string(kPastelStyle);
  s.figure_face = QColor("#ffffff");
  s.axes_face = QColor("#f1f3f8");
  s.frame_color = QColor("#b9bfcc");
  s.text_color = QColor("#2b2f38");
  s.tick_color = QColor("#8a91a0");
  s.grid = true;
  s.grid_color = QColor("#ffffff");
  s.grid_width_pt = 1.0;
  // Alpha zero: bars are drawn with no outline.
  s.bar_edge = QColor(0, 0, 0, 0);
  s.violin_edge = QColor("#4a4f5c");
  s.legend_face = QColor(255, 255, 255, 220);
  s.legend_edge = QColor("#d3d7e0");
  s.cycle = colors({"#9ec5e8", "#f9bd92", "#9bd8b0", "#f2a5a8", "#c8b6e6", "#d9bfa5", "#f3b9dc",
                    "#cfd2d8", "#f0e6a0", "#a8dcdc"});
  return s;
}

Style make_classic() {
  Style s;
  s.name = "classic";
  s.figure_face = QColor("#ffffff");
  s.axes_face = QColor("#ffffff");
  s.frame_color = QColor("#000000");
  s.text_color = QColor("#000000");
  s.tick_color = QColor("#000000");
  // Grid off here, but grid_color is still set, and whitegrid copies this style and turns the grid
  // on.
  s.grid = false;
  s.grid_color = QColor("#b0b0b0");
  s.bar_edge = QColor(0, 0, 0, 0);
  s.violin_edge = QColor("#000000");
  s.legend_face = QColor("#ffffff");
  s.legend_edge = QColor("#000000");
  s.cycle = colors({"#1f5fa8", "#e0731c", "#2a9a3c", "#c8282c", "#8059b0", "#8a5547", "#d469b8",
                    "#7a7a7a", "#b0b22a", "#1ab0c2"});
  return s;
}

Style make_whitegrid() {
  // Starting from classic, figure_face, axes_face, bar_edge and legend_face stay classic's values.
  Style s = make_classic();
  s.name = "whitegrid";
  s.frame_color = QColor("#cccccc");
  s.text_color = QColor("#262626");
  s.tick_color = QColor("#262626");
  s.grid = true;
  s.grid_color = QColor("#e3e3e3");
  s.violin_edge = QColor("#3c3c3c");
  s.legend_edge = QColor("#cccccc");
  s.cycle = colors({"#4c72b0", "#dd8452", "#55a868", "#c44e52", "#8172b3", "#937860", "#da8bc3",
                    "#8c8c8c", "#ccb974", "#64b5cd"});
  return s;
}

Style make_grayscale() {
  // Keeps classic's grid off and its black frame, text and ticks; only the grid colour and the
  // cycle differ.
  Style s = make_classic();
  s.name = "grayscale";
  s.axes_face = QColor("#ffffff");
  s.grid_color = QColor("#bfbfbf");
  s.cycle = colors({"#404040", "#8c8c8c", "#bfbfbf", "#262626", "#737373", "#a6a6a6", "#d9d9d9"});
  return s;
}

Style make_dark() {
  Style s;
  s.name = "dark_background";
  s.figure_face = QColor("#1c1e24");
  s.axes_face = QColor("#1c1e24");
  s.frame_color = QColor("#d0d3da");
  s.text_color = QColor("#eceef2");
  s.tick_color = QColor("#d0d3da");
  s.grid = false;
  s.grid_color = QColor("#4a4e58");
  s.bar_edge = QColor(0, 0, 0, 0);
  s.violin_edge = QColor("#eceef2");
  s.legend_face = QColor("#2a2d35");
  s.legend_edge = QColor("#70747e");
  s.cycle = colors({"#8dd3c7", "#feffb3", "#bfbbd9", "#fa8174", "#81b1d2", "#fdb462", "#b3de69",
                    "#bc82bd", "#ccebc4", "#ffed6f"});
  return s;
}

// Built once on first use; the values are never changed afterwards, so reading them from
// several threads is safe.
const std::vector<Style>& all_styles() {
  // A static local, built on the first call; every later call returns this same list.
  static const std::vector<Style> styles{make_pastel(), make_classic(), make_whitegrid(),
                                         make_grayscale(), make_dark()};
  return styles;
}

}  // namespace

// Exact, case-sensitive match by linear search; the reference stays valid for the life of the
// program.
const Style& style_named(std::string_view name) {
  for (const Style& s : all_styles())
    if (s.name == name) return s;
  std::string known;
  // On a miss, joins every name with ", ", giving "pastel, classic, whitegrid, grayscale,
  // dark_background" for the message.
  for (const Style& s : all_styles()) known += (known.empty() ? "" : ", ") + s.name;
  throw ChartError("unknown chart style '" + std::string(name) + "': the styles are " + known);
}

std::vector<std::string> style_names() {
  std::vector<std::string> out;
  for (const Style& s : all_styles()) out.push_back(s.name);
  return out;
}

const std::vector<QColor>& pastel1() {
  // Built once on the first call, like the style list.
  static const std::vector<QColor> palette =
      colors({"#fbb4ae", "#b3cde3", "#ccebc5", "#decbe4", "#fed9a6", "#ffffcc", "#e5d8bd",
              "#fddaec", "#f2f2f2"});
  return palette;
}

}  // namespace metaweave::charts
