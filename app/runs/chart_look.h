#pragma once
// How a chart looks: the fields that say it, by the names the dialogs give them and the command
// line fills, and what each is when left empty. The visualization and peak runs read them, the
// Visualize dialogs show the defaults, the commands take them as their flags' defaults.

#include <string>

namespace metaweave {

inline constexpr const char* kStyleField = "Style";
inline constexpr const char* kDpiField = "dpi";
inline constexpr const char* kColorField = "Color";
inline constexpr const char* kTransparentField = "Transparent";

struct ChartLook {
  std::string style = "pastel";
  std::string dpi = "600";  // a whole number, as the field is typed
  std::string color = "blue";
  bool transparent = false;
};

/// What an untouched dialog or a command without the flags draws with.
inline const ChartLook kDefaultChartLook{};

/// The default dpi as a number.
inline constexpr int kDefaultDpi = 600;

}  // namespace metaweave
