#pragma once

#include <string>

#include "clients/core/error.h"

namespace metaweave::charts {

/// Raised by the chart facility for anything it cannot draw or write: an unknown style or colour
/// name, an image size it refuses, an unsupported file type, a file that cannot be written.
/// The message names the offending value. A metaweave::Error, so that a run's frame reports it
/// like any other failure.
class ChartError : public Error {
 public:
  explicit ChartError(const std::string& what) : Error(what) {}
};

}  // namespace metaweave::charts
