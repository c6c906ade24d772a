#pragma once

#include <QByteArray>
#include <string>

namespace metaweave::charts {

struct Figure;

/// The largest image the facility draws, in pixels (20000 x 20000).
inline constexpr double kMaxImagePixels = 400e6;

/// Refuses a size or dpi that is not a positive number, and an image of more than
/// kMaxImagePixels pixels, with a ChartError that gives the numbers.
void check_image_size(double width_in, double height_in, double dpi);

/// SVG text of the figure, width x height pixels at the figure's dpi.
QByteArray encode_svg(const Figure& fig);

/// Writes the figure to `path`: PNG when the name ends in ".png", SVG when it ends in ".svg"
/// (either case). The file appears whole or not at all: the bytes go to a temporary file in the
/// same folder, which then replaces `path`. Throws ChartError on a bad size, an unknown
/// extension or a file that cannot be written; nothing is written then.
void save_figure(const Figure& fig, const std::string& path);

}  // namespace metaweave::charts
