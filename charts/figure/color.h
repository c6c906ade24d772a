#pragma once

#include <QColor>
#include <string_view>

namespace metaweave::charts {

/// Reads a colour as Qt does: a CSS/X11 name ("skyblue", "black"), "#rgb", "#rrggbb",
/// "#aarrggbb" or "transparent". Blanks around the text are not allowed. An unknown colour
/// throws ChartError naming it.
QColor parse_color(std::string_view text);

}  // namespace metaweave::charts
