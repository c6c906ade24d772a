#include "charts/figure/ticks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace metaweave::charts {

bool Range::contains(double v) const {
  const double eps = std::abs(hi - lo) * 1e-6;
  return v >= std::min(lo, hi) - eps && v <= std::max(lo, hi) + eps;
}

std::vector<double> nice_ticks(const Range& range, int max_intervals, bool integers_only) {
  std::vector<double> out;
  const double lo = std::min(range.lo, range.hi), hi = std::max(range.lo, range.hi);
  const double span = hi - lo;
  if (!(span > 0) || !std::isfinite(span)) {
    if (std::isfinite(lo)) out.push_back(lo);
    return out;
  }
  max_intervals = std::max(1, max_intervals);
  const double raw = span / max_intervals;
  double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  double step = 0;
  for (;;) {
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0}) {
      const double candidate = m * magnitude;
      if (integers_only && candidate < 1.0) continue;
      if (integers_only && std::abs(candidate - std::round(candidate)) > 1e-9) continue;
      if (candidate >= raw * (1 - 1e-9)) {
        step = candidate;
        break;
      }
    }
    if (step > 0) break;
    magnitude *= 10;
  }
  // Index the ticks by whole multiples of the step so that 0 lands exactly on 0.
  const long long first = static_cast<long long>(std::ceil(lo / step - 1e-9));
  const long long last = static_cast<long long>(std::floor(hi / step + 1e-9));
  for (long long k = first; k <= last; ++k) out.push_back(static_cast<double>(k) * step);
  return out;
}

int tick_intervals_for(double axis_length_pt, double label_points) {
  // About three label heights between ticks keeps labels apart without crowding them.
  const int fit = static_cast<int>(axis_length_pt / (3.0 * std::max(1.0, label_points)));
  return std::clamp(fit, 2, 9);
}

std::string short_number(double v) {
  if (v == 0) return "0";
  char buf[64];
  // Fifteen significant digits hide the binary noise of sums such as 0.1 + 0.2.
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

std::vector<std::string> tick_labels(const std::vector<double>& ticks) {
  std::vector<std::string> out;
  if (ticks.empty()) return out;
  int decimals = 0;
  if (ticks.size() >= 2) {
    const double step = std::abs(ticks[1] - ticks[0]);
    // The fewest decimals that tell neighbouring ticks apart.
    for (decimals = 0; decimals < 10; ++decimals) {
      const double scaled = step * std::pow(10.0, decimals);
      if (std::abs(scaled - std::round(scaled)) < 1e-6 * std::max(1.0, scaled)) break;
    }
  } else {
    const std::string s = short_number(ticks[0]);
    out.push_back(s);
    return out;
  }
  for (double t : ticks) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, t);
    std::string s = buf;
    if (s.find_first_not_of("-0.") == std::string::npos && s.front() == '-') s.erase(0, 1);
    out.push_back(s);
  }
  return out;
}

Range padded_range(double lo, double hi, double margin, bool sticky_at_zero) {
  if (lo > hi) std::swap(lo, hi);
  if (hi - lo <= 0) {
    if (lo == 0) return {0.0, 1.0};
    return {lo - 0.5 * std::abs(lo), hi + 0.5 * std::abs(hi)};
  }
  const double pad = (hi - lo) * margin;
  Range r{lo - pad, hi + pad};
  // Bars grow from 0: the axis starts at the base line instead of a little before it.
  if (sticky_at_zero && lo == 0) r.lo = 0;
  if (sticky_at_zero && hi == 0) r.hi = 0;
  return r;
}

}  // namespace metaweave::charts
