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

}  // namespace metaweave::charts

namespace metaweave::charts {

/// Puts the area's legend in the corner where it covers the fewest bars, markers and line ends.
void place_legend(const Figure& fig, Axes& ax);

}  // namespace metaweave::charts
