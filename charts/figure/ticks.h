#pragma once

#include <string>
#include <vector>

namespace metaweave::charts {

/// A closed interval of data values shown along one axis.
struct Range {
  double lo = 0.0;
  double hi = 1.0;
  double span() const { return hi - lo; }
  bool contains(double v) const;  ///< with a tolerance of a millionth of the span
  friend bool operator==(const Range&, const Range&) = default;
};

/// Tick positions for a range by the "nice numbers" rule: the step is 1, 2, 2.5 or 5 times a
/// power of ten, chosen as the smallest that gives at most `max_ticks` intervals; only positions
/// inside the range are returned. With `integers_only` the step is a whole number.
std::vector<double> nice_ticks(const Range& range, int max_intervals, bool integers_only = false);

/// How many tick intervals fit on an axis of that length for labels of that size.
int tick_intervals_for(double axis_length_pt, double label_points);

/// Label texts for evenly spaced ticks: every label has the decimals that the step needs
/// ("0.0", "0.5", "1.0"; "0", "10", "20"), and "-0" never appears.
std::vector<std::string> tick_labels(const std::vector<double>& ticks);

/// The shortest decimal text of a value ("0.045", "1500", "0.1").
std::string short_number(double v);

/// Range of data [lo, hi] widened by `margin` of its span on each side; a side that lies at
/// `sticky` (the base line of bars) is not widened. A zero span becomes a unit interval around it.
Range padded_range(double lo, double hi, double margin, bool sticky_at_zero = true);

}  // namespace metaweave::charts
