#pragma once

#include <vector>

#include "charts/figure/figure.h"

namespace metaweave::charts {

/// Quartiles by linear interpolation between the sorted values (the common "type 7" rule).
/// `sorted` must be ascending and not empty.
double quantile(const std::vector<double>& sorted, double q);

/// Bandwidth of a Gaussian kernel by Scott's rule: standard deviation (n - 1 in the divisor)
/// times n^(-1/5). Zero when the values have no spread or there is only one.
double scott_bandwidth(const std::vector<double>& values);

/// A violin for `values` at category position `pos`: a Gaussian kernel density with Scott's
/// bandwidth, sampled over the data range extended by two bandwidths on each side and scaled so
/// that its widest point is `max_half_width`; with the quartiles, the median and whiskers at the
/// most extreme values within 1.5 interquartile ranges of the box. Values without spread give a
/// flat violin (no density). `values` must not be empty.
Violin make_violin(std::vector<double> values, double pos, double max_half_width, QColor color,
                   int samples = 200);

}  // namespace metaweave::charts
