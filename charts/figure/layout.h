#pragma once

namespace metaweave::charts {

struct Figure;
struct Axes;

/// Default margins of a plot area, as fractions of the figure.
inline constexpr double kLeftMargin = 0.125, kRightMargin = 0.1, kBottomMargin = 0.11,
                        kTopMargin = 0.12;

/// Places a figure's only plot area so that its tick labels, axis titles, title and texts stay
/// inside the image: each margin is the default one or, where the texts need more, that much
/// plus a small gap. The figure's free texts are not considered.
void fit_area_to_texts(Figure& fig, Axes& ax);

/// Raises the upper end of the chosen axes' ranges just enough that every text placed in data
/// coordinates (a bar's share, a peak's height) ends inside the plot frame instead of running
/// over it; a range that already holds its texts is left as it is.
void widen_to_hold_texts(Figure& fig, Axes& ax, bool along_x, bool along_y);

}  // namespace metaweave::charts

namespace metaweave::charts {

/// Puts the area's legend in the corner where it covers the fewest bars, markers and line ends.
void place_legend(const Figure& fig, Axes& ax);

}  // namespace metaweave::charts
