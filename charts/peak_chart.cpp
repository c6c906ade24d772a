// The ReSpect peak chart.
#include "charts/peak_chart.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <numeric>

#include "charts/figure/chart_error.h"
#include "charts/figure/image_file.h"
#include "charts/figure/layout.h"
#include "charts/plot_common.h"
#include "clients/core/error.h"
#include "clients/respectDB.h"

namespace plotDB {

using namespace metaweave::charts;
using namespace detail;
using metaweave::LayoutError;
using metaweave::ResultTable;

namespace {

// A whole number as the page may write it: sign and digits only, no point.
bool written_whole(const std::string& text) {
  std::size_t i = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
  if (i == text.size()) return false;
  for (; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

// The digits of a whole number written that way, without sign "+" and leading zeros.
std::string whole_text(const std::string& text) {
  const bool negative = text[0] == '-';
  std::string digits = text.substr(text[0] == '+' || negative ? 1 : 0);
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
  return (negative && digits != "0" ? "-" : "") + digits;
}

// A decimal number in the shortest digits that read back the same, in fixed notation with at
// least one digit after the point from 1e-4 up to 1e16 and in exponent notation outside:
// 56.0, 12.5, 0.0001, 1e-05, 1e+16.
std::string decimal_text(double value) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  const std::string sci(buf, end);  // "-1.2345e+02"
  const auto e_at = sci.find('e');
  const int exponent = std::atoi(sci.c_str() + e_at + 1);
  const bool negative = sci[0] == '-';
  std::string digits;
  for (std::size_t i = negative ? 1 : 0; i < e_at; ++i)
    if (sci[i] != '.') digits += sci[i];
  const int n = static_cast<int>(digits.size());
  std::string out = negative ? "-" : "";
  if (exponent < -4 || exponent >= 16) {
    out += digits.substr(0, 1);
    if (n > 1) out += "." + digits.substr(1);
    const int magnitude = std::abs(exponent);
    out += std::string(exponent < 0 ? "e-" : "e+") + (magnitude < 10 ? "0" : "") +
           std::to_string(magnitude);
  } else if (exponent < 0) {
    out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else if (exponent + 1 >= n) {
    out += digits + std::string(static_cast<std::size_t>(exponent + 1 - n), '0') + ".0";
  } else {
    out += digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
  }
  return out;
}

// One column of the peak table as numbers, and each as the chart prints it: whole numbers when
// every cell of the column is written as one, decimals otherwise (56 then prints as 56.0).
struct NumberColumn {
  std::vector<double> values;
  std::vector<std::string> texts;
};

NumberColumn number_column(const ResultTable& peaks, const std::string& name,
                           const std::string& accession) {
  const auto column = peaks.find_column(name);
  if (!column) throw LayoutError(accession + ": the peak list has no column \"" + name + "\"");
  NumberColumn out;
  bool all_whole = true;
  std::vector<std::string> written;
  for (const auto& row : peaks.rows) {
    const std::string text = metaweave::cell_text(row[*column]);
    // "1e999" is written as a number but has no value to draw: refused like any non-number.
    const auto value = metaweave::parse_finite_number(text);
    if (!value)
      throw LayoutError(accession + ": the peak value \"" + text + "\" (" + name +
                        ") is not a number");
    out.values.push_back(*value);
    all_whole = all_whole && written_whole(text);
    written.push_back(text);
  }
  for (std::size_t i = 0; i < written.size(); ++i)
    out.texts.push_back(all_whole ? whole_text(written[i]) : decimal_text(out.values[i]));
  return out;
}

// The top of the intensity axis: a little above the tallest peak, the usual full scales of
// 100 and 1000 given a margin of a tenth.
double axis_top(double tallest) {
  if (tallest == 100) return 110;
  if (tallest == 1000) return 1100;
  return tallest + 20;
}

}  // namespace

Figure peak_chart(const PeakChartParams& p) {
  check_before_drawing(p.save, p.W_and_H, p.dpi);
  if (p.peaks.column_count() == 0) throw LayoutError(p.accession + ": no peak list");
  if (p.peaks.row_count() == 0) throw LayoutError(p.accession + ": the peak list holds no peaks");
  const NumberColumn mz = number_column(p.peaks, "m/z", p.accession);
  const NumberColumn relative = number_column(p.peaks, "Relative intensity", p.accession);

  std::vector<std::size_t> order(mz.values.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return mz.values[a] < mz.values[b]; });

  Figure fig = start_figure(p.style, p.W_and_H, p.dpi, p.transparent);
  Axes& ax = fig.axes.emplace_back();
  ax.grid = fig.style.grid;
  QColor blue(Qt::blue);
  blue.setAlphaF(0.6);
  double tallest = relative.values[order.front()];
  for (std::size_t pos = 0; pos < order.size(); ++pos) {
    const std::size_t i = order[pos];
    const double x = static_cast<double>(pos);
    const double height = relative.values[i];
    tallest = std::max(tallest, height);
    // A thousandth of the spacing wide: each peak shows as the line of its outline.
    ax.bars.push_back({x, height, 0.001, blue, blue, 1.0});
    ax.x.ticks.push_back({x, mz.texts[i]});
    Text t;
    t.text = relative.texts[i];
    t.coords = Coords::data;
    t.x = x - 0.01;
    t.y = height + 1;
    t.ha = HAlign::left;
    t.va = VAlign::bottom;
    t.rotation = 40;
    t.color = QColor(Qt::blue);
    ax.texts.push_back(std::move(t));
  }
  ax.x.tick_label_rotation = 90;
  ax.x.range = {-0.5, static_cast<double>(order.size()) - 0.5};
  ax.y.range = {0, axis_top(tallest)};

  fig.texts.push_back(
      {"MSn spectra", 0.5, 0.98, Coords::figure, HAlign::center, VAlign::top, 0, 20, std::nullopt});
  ax.title = "ID: " + p.accession;
  ax.title_size = "large";
  ax.x.title = "m/z";
  ax.x.title_size = 18;
  ax.y.title = "Relative intensity";
  ax.y.title_size = 16;

  widen_to_hold_texts(fig, ax, true, true);
  fit_with_value_ticks(fig, ax);
  finish(fig, p.save, p.where_to_save);
  return fig;
}

}  // namespace plotDB

namespace metaweave::respectDB {

std::filesystem::path peak_chart_path(const std::filesystem::path& folder,
                                      const std::string& accession) {
  require_respect_accession(accession, "draw_peak");
  return folder / (accession + ".png");
}

charts::Figure draw_peak(const std::string& accession, const DrawPeakOptions& options) {
  require_respect_accession(accession, "draw_peak");
  plotDB::PeakChartParams p;
  p.accession = accession;
  p.style = options.style;
  p.dpi = options.dpi;
  p.transparent = options.transparent;
  if (options.save_in_folder) {
    p.save = true;
    p.where_to_save = peak_chart_path(*options.save_in_folder, accession).string();
  }
  // A size the chart cannot be written at fails before the page is asked for.
  if (p.save) charts::check_image_size(p.W_and_H.first, p.W_and_H.second, p.dpi);
  p.peaks = read_spectrum(accession).peaks;
  return plotDB::peak_chart(p);
}

}  // namespace metaweave::respectDB
