#pragma once

#include <string>
#include <utility>
#include <vector>

#include "charts/figure/figure.h"
#include "charts/figure/font_size.h"

/// The program's chart renderers. Each one builds its chart as a figure (returned, so callers and
/// tests can read what was drawn) and, when `save` is set, writes it to `where_to_save` as PNG or
/// SVG by the name's extension. Every figure carries its own style, so renderers may run on
/// several threads at once. Failures throw metaweave::charts::ChartError.
namespace plotDB {

using metaweave::charts::Figure;
using metaweave::charts::FontSize;

/// Ordered (category name, count) pairs with unique names.
using CategoryCounts = std::vector<std::pair<std::string, int>>;
/// Ordered (accession, value) pairs with unique accessions.
using ValuesByAccession = std::vector<std::pair<std::string, double>>;
/// An image size in inches, (width, height).
using Inches = std::pair<double, double>;

inline const std::string kPastel = "pastel";

struct AllPlotParams {
  CategoryCounts plot_data_dict{};
  std::string title{};
  std::string x_name{};
  FontSize font_font = 14;
  std::string y_name = "Count";
  std::string y_label{};
  std::string x_label{};
  std::string color = "blue";
  int dpi = 600;
  bool transparent = false;
  std::string style = kPastel;
  bool legend = false;
  double rot = 0;
  bool save = false;
  std::string where_to_save = "fig.png";
  Inches W_and_H = {14, 14};
  std::string kind = "bar";  ///< "bar" or "barh"
  std::string ha = "center";
  std::string va = "bottom";
  FontSize fontsize_text = 12;
  std::string scales = "on";  ///< "on_x", "on_y", or anything else for automatic ticks
};

/// Bar chart of category counts with each non-zero bar's share of the total written at its end.
Figure all_plot(const AllPlotParams& p);

/// Parameters of the two pKa bar charts; they differ only in the default image height.
template <int DefaultHeight>
struct PkaBarParams {
  std::vector<double> x_num{};  ///< bar positions 1..n
  std::vector<double> y_num{};  ///< bar heights, negative allowed
  std::vector<std::string> IDs_label{};
  std::string x_label{};
  std::string title{};
  FontSize fontsizey_label = 20;
  std::string styles = kPastel;
  int dpi = 600;
  bool transparent = false;
  bool save = false;
  Inches W_and_H = {20, DefaultHeight};
  std::string where_to_save = "fig.png";
};
using BibarParams = PkaBarParams<13>;
using NewBibarParams = PkaBarParams<15>;

/// One bar per metabolite with its accession over (or under) the bar, axes crossing at 0.
/// Throws ChartError "no bars to draw" for empty lists.
Figure bibarplot(const BibarParams& p);

/// The second variant: narrower bars, a padded vertical range, a line at 0 for negative values.
Figure new_bibarplot(const NewBibarParams& p);

struct LollParams {
  ValuesByAccession plot_data_dict{};
  std::string title{};
  std::string xlabel{};
  std::string ylabel{};
  std::string where_to_save = "fig.png";
  std::string style = kPastel;
  std::string color_plot = "skyblue";
  double markersize_ = 4;
  FontSize fontsize_ = 15;
  std::string legend_label{};
  bool save = false;
  bool transparent = false;
  int dpi = 600;
  Inches W_and_H = {13, 11};  ///< used for more than 30 values; 13 x 16 otherwise
};

/// Lollipop chart of values spread over six solubility classes drawn as one broken axis.
/// Values of 0.0009 or less are left out.
Figure lollplot(const LollParams& p);

/// One (column name, values) pair per violin.
using Columns = std::vector<std::pair<std::string, std::vector<double>>>;

struct ViolinParams {
  Columns columns{};
  std::string title{};
  std::string y_label = "pKa";
  std::string style = kPastel;
  int dpi = 600;
  bool transparent = false;
  bool save = false;
  std::string where_to_save = "fig.png";
  Inches W_and_H = {13, 8};
};

/// Violins of the columns, in order, coloured from the Pastel1 palette, each with a box plot.
/// Throws ChartError when there is no column or a column has no value.
Figure violin_plot(const ViolinParams& p);

/// The share text of `count` out of `total`: percent rounded to three decimals, an exact half
/// to the even digit, trailing zeros dropped but one decimal kept ("33.333%", "50.0%").
std::string share_text(long long count, long long total);

}  // namespace plotDB
