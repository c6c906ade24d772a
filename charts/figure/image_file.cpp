/*
 * Turns a Figure into PNG or SVG bytes and writes them to a file. save_figure first checks the
 * size and dpi with check_image_size, then picks the encoder from the path's suffix and builds the
 * whole image in memory. Only after that does it open the target, so a refused size or an unknown
 * suffix leaves the disk untouched. The SVG encoder sizes its generator to the figure's pixel
 * dimensions and lets paint_figure draw into it.
 */
#include "charts/figure/image_file.h"

#include <QBuffer>
#include <QPainter>
#include <QSaveFile>
#include <QString>
#include <QSvgGenerator>
#include <cctype>
#include <cmath>
#include <sstream>

#include "charts/figure/chart_error.h"
#include "charts/figure/figure.h"
#include "charts/figure/fonts.h"
#include "charts/figure/painter.h"
#include "charts/figure/png_encoder.h"

namespace metaweave::charts {
namespace {

// Only the characters of `s` are lowered; `suffix` is compared as given, so it must be passed in
// lower case. For example, "Chart.PNG" matches ".png".
bool ends_with_nocase(const std::string& s, const std::string& suffix) {
  if (s.size() < suffix.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - suffix.size() + i])) != suffix[i])
      return false;
  return true;
}

}  // namespace

int Figure::pixel_width() const {
  // Rounds to the nearest pixel, with halves going up: 2.5 in at 101 dpi is 252.5, which becomes
  // 253 pixels.
  return static_cast<int>(std::lround(width_in * dpi));
}
int Figure::pixel_height() const {
  return static_cast<int>(std::lround(height_in * dpi));
}

void check_image_size(double width_in, double height_in, double dpi) {
  std::ostringstream why;
  // The negated comparisons also reject NaN, which fails every comparison; isfinite then rejects
  // infinity.
  if (!(dpi > 0) || !std::isfinite(dpi)) {
    why << "chart dpi must be above 0, not " << dpi;
  } else if (!(width_in > 0) || !(height_in > 0) || !std::isfinite(width_in) ||
             !std::isfinite(height_in)) {
    why << "chart size must be above 0 inches, not " << width_in << " x " << height_in;
  } else {
    // Rounds the same way pixel_width/pixel_height do, so the check sees the sizes that will be
    // painted. For example, 0.004 in at 100 dpi rounds to 0 pixels and is refused.
    const double w = std::round(width_in * dpi), h = std::round(height_in * dpi);
    if (w < 1 || h < 1) {
      why << "chart of " << width_in << " x " << height_in << " inches at " << dpi
          << " dpi is less than one pixel";
    } else if (w * h > kMaxImagePixels) {
      why << "chart of " << w << " x " << h << " pixels (" << width_in << " x " << height_in
          << " inches at " << dpi << " dpi) is larger than the limit of " << kMaxImagePixels / 1e6
          << " million pixels";
    }
  }
  // Only a branch that found a fault writes to `why`, so an empty message means the size passed.
  if (!why.str().empty()) throw ChartError(why.str());
}

QByteArray encode_svg(const Figure& fig) {
  // Fonts must be ready before any text is measured; off the main thread this throws unless the
  // facility was prepared.
  ensure_chart_fonts();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  // Size and view box are both in pixels, so one SVG unit is one figure pixel, the unit
  // paint_figure draws in. The resolution is the figure's dpi, so fonts come out at their point
  // sizes.
  svg.setSize(QSize(fig.pixel_width(), fig.pixel_height()));
  svg.setViewBox(QRect(0, 0, fig.pixel_width(), fig.pixel_height()));
  svg.setResolution(static_cast<int>(std::lround(fig.dpi)));
  svg.setTitle(QStringLiteral("Metaweave chart"));
  QPainter painter;
  if (!painter.begin(&svg)) throw ChartError("cannot start the SVG writer");
  paint_figure(fig, painter);
  // Ending the painter finishes the SVG output into `bytes` through the buffer.
  painter.end();
  return bytes;
}

void save_figure(const Figure& fig, const std::string& path) {
  // Checked before encoding, so an oversized image is refused before anything is drawn.
  check_image_size(fig.width_in, fig.height_in, fig.dpi);
  QByteArray bytes;
  if (ends_with_nocase(path, ".png"))
    bytes = encode_png(fig);
  else if (ends_with_nocase(path, ".svg"))
    bytes = encode_svg(fig);
  else
    throw ChartError("cannot tell the image format of '" + path + "': use a .png or .svg name");

  // QSaveFile writes a temporary file beside the target and renames it over the target on
  // commit, so a reader never sees half a chart and a failed write leaves the old file alone.
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly))
    throw ChartError("cannot write chart image '" + path +
                     "': " + file.errorString().toStdString());
  // A short write and a failed commit both throw; an uncommitted QSaveFile leaves the target as it
  // was.
  if (file.write(bytes) != bytes.size() || !file.commit())
    throw ChartError("cannot write chart image '" + path +
                     "': " + file.errorString().toStdString());
}

}  // namespace metaweave::charts
