#include "charts/figure/font_size.h"

#include <array>
#include <string>
#include <utility>

#include "charts/figure/chart_error.h"

namespace metaweave::charts {
namespace {

// The usual CSS scale: each step is a factor of 1.2 around the normal size.
constexpr std::array<std::pair<std::string_view, double>, 7> kNamedScales{{
    {"xx-small", 0.579},
    {"x-small", 0.694},
    {"small", 0.833},
    {"medium", 1.0},
    {"large", 1.2},
    {"x-large", 1.44},
    {"xx-large", 1.728},
}};

double points_for_name(std::string_view name) {
  for (const auto& [known, scale] : kNamedScales)
    if (known == name) return scale * kBaseFontPoints;
  throw ChartError("unknown font size '" + std::string(name) + "'");
}

}  // namespace

FontSize::FontSize(const char* name) : points_(points_for_name(name)) {}
FontSize::FontSize(std::string_view name) : points_(points_for_name(name)) {}

}  // namespace metaweave::charts
