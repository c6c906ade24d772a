/*
 * Holds the program's version text as a compile-time constant.
 */
#pragma once

namespace metaweave {
inline constexpr const char* kVersion = "1.0.0";
}
