#pragma once
// Reading one chart picture for the screen. A chart at 600 dpi is tens of megapixels, so a view
// that fits the chart to a window decodes it at that size, never at its own, where the format
// allows (PNG does).

#include <QImage>
#include <QSize>
#include <QString>

namespace metaweave::gui {

/// A chart read for showing: its image, or the reason it cannot be shown.
struct ChartImage {
  QImage image = {};     // null where `problem` says why
  QSize full_size = {};  // the picture's own size in pixels; invalid where it cannot be read
  QString problem = {};  // one short line naming the file, shown in place of the image
};

/// `full` scaled down to fit inside `bounds`, keeping its aspect ratio; a picture that already
/// fits keeps its own size (enlarging a chart only blurs it).
QSize fitted_size(QSize full, QSize bounds);

/// Reads `file` at fitted_size(its size, bounds); an empty `bounds` reads only its size.
ChartImage read_chart_fitted(const QString& file, QSize bounds);
/// Reads `file` at its own size. Pictures beyond kLargestChartMegabytes as 32-bit pixels are
/// refused with a problem rather than risk the memory.
ChartImage read_chart_full(const QString& file);

constexpr int kLargestChartMegabytes = 2048;

}  // namespace metaweave::gui
