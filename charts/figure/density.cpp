/*
 * Builds the box and density of a violin plot from raw values. make_violin sorts its own copy,
 * reads the quartiles from it through quantile, picks the whiskers and asks scott_bandwidth for a
 * kernel width. With a positive width it samples a Gaussian sum over the data range widened by two
 * widths on each side, then scales the widest sample to max_half_width. With no spread it returns
 * the box figures and leaves both density vectors empty.
 */
#include "charts/figure/density.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "charts/figure/chart_error.h"

namespace metaweave::charts {

double quantile(const std::vector<double>& sorted, double q) {
  // With five sorted values and q = 0.25, at = 1.0, so i = 1 and the result is sorted[1] exactly;
  // q = 1 gives i = 4, which the check below catches.
  const double at = q * static_cast<double>(sorted.size() - 1);
  const size_t i = static_cast<size_t>(std::floor(at));
  if (i + 1 >= sorted.size()) return sorted.back();
  return sorted[i] + (at - static_cast<double>(i)) * (sorted[i + 1] - sorted[i]);
}

double scott_bandwidth(const std::vector<double>& values) {
  const size_t n = values.size();
  if (n < 2) return 0.0;
  const double mean = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(n);
  double ss = 0;
  for (double v : values) ss += (v - mean) * (v - mean);
  const double sd = std::sqrt(ss / static_cast<double>(n - 1));
  return sd * std::pow(static_cast<double>(n), -0.2);
}

Violin make_violin(std::vector<double> values, double pos, double max_half_width, QColor color,
                   int samples) {
  if (values.empty()) throw ChartError("a violin needs at least one value");
  std::sort(values.begin(), values.end());
  Violin v;
  v.pos = pos;
  v.color = color;
  v.flat_half_width = max_half_width;
  v.q1 = quantile(values, 0.25);
  v.median = quantile(values, 0.5);
  v.q3 = quantile(values, 0.75);
  const double iqr = v.q3 - v.q1;
  v.whisker_lo = *std::lower_bound(values.begin(), values.end(), v.q1 - 1.5 * iqr);
  // One below upper_bound is the largest value at or under the upper fence; the fence is at least
  // q3, which is never below the first value, so this never steps before begin.
  v.whisker_hi = *(std::upper_bound(values.begin(), values.end(), v.q3 + 1.5 * iqr) - 1);

  const double bw = scott_bandwidth(values);
  // No spread, no density: the caller draws a flat line at the value instead of dividing by 0.
  if (!(bw > 0)) return v;

  const double lo = values.front() - 2 * bw, hi = values.back() + 2 * bw;
  // Two samples at least, so the division by samples - 1 below never divides by zero.
  samples = std::max(samples, 2);
  v.values.resize(static_cast<size_t>(samples));
  v.half_widths.resize(static_cast<size_t>(samples));
  double peak = 0;
  for (int i = 0; i < samples; ++i) {
    const double y = lo + (hi - lo) * i / (samples - 1);
    double d = 0;
    for (double x : values) {
      const double z = (y - x) / bw;
      // The kernel's normalising constant is left out, since the scaling by peak below cancels it.
      d += std::exp(-0.5 * z * z);
    }
    v.values[static_cast<size_t>(i)] = y;
    v.half_widths[static_cast<size_t>(i)] = d;
    peak = std::max(peak, d);
  }
  for (double& w : v.half_widths) w *= max_half_width / peak;
  return v;
}

}  // namespace metaweave::charts
