#pragma once
// Counts as the program writes them for people: "2,000".

#include <cstddef>
#include <string>

namespace metaweave {

/// "2,000": a count with its thousands set apart.
inline std::string counted(std::size_t n) {
  const std::string digits = std::to_string(n);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

}  // namespace metaweave
