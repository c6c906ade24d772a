#pragma once
// What the fuzzing targets share.

#include <cstdio>
#include <cstdlib>

namespace metaweave::fuzz {

/// Stops the target with a crash that libFuzzer keeps, naming the property that broke.
inline void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

}  // namespace metaweave::fuzz
