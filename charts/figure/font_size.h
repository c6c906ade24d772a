#pragma once

#include <string_view>

namespace metaweave::charts {

/// The normal text size of a chart, in points; the named sizes are relative to it.
inline constexpr double kBaseFontPoints = 10.0;

/// A font size in points, written either as a number or as one of the CSS absolute-size names
/// "xx-small", "x-small", "small", "medium", "large", "x-large", "xx-large" ("medium" is the
/// base size). An unknown name throws ChartError naming it.
class FontSize {
 public:
  constexpr FontSize() = default;
  constexpr FontSize(double points) : points_(points) {}  // NOLINT: a bare number is points
  constexpr FontSize(int points) : points_(points) {}     // NOLINT
  FontSize(const char* name);                             // NOLINT: sizes read like "large"
  FontSize(std::string_view name);                        // NOLINT

  constexpr double points() const { return points_; }
  friend constexpr bool operator==(FontSize, FontSize) = default;

 private:
  double points_ = kBaseFontPoints;
};

}  // namespace metaweave::charts
