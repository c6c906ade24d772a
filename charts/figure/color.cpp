#include "charts/figure/color.h"

#include <QString>
#include <string>

#include "charts/figure/chart_error.h"

namespace metaweave::charts {

QColor parse_color(std::string_view text) {
  const QString name = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  // QColor accepts " red" and "Red"; we accept the case-insensitive names but not padded text,
  // so that what a dialog passes on is exactly what it shows.
  if (name.isEmpty() || name.trimmed() != name || !QColor::isValidColorName(name))
    throw ChartError("unknown colour '" + std::string(text) + "'");
  return QColor::fromString(name);
}

}  // namespace metaweave::charts
