#pragma once

#include <stdexcept>
#include <string>

namespace metaweave::charts {

/// Raised by the chart facility for anything it cannot draw or write: an unknown style or colour
/// name, an image size it refuses, an unsupported file type, a file that cannot be written.
/// The message names the offending value.
class ChartError : public std::runtime_error {
 public:
  explicit ChartError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace metaweave::charts
