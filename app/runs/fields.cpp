/*
 * Checks a field's trimmed text against a fixed number grammar by hand before converting it, so
 * the library conversion only ever sees text already known to be a plain number.
 */
#include "app/runs/fields.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "clients/core/text.h"

namespace metaweave {

std::optional<double> read_decimal(const std::string& text) {
  const std::string t = trim_white_space(text);
  std::size_t i = 0, digits = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
  }
  // Digits on both sides of the point count together: ".5" and "5." pass, while "." or "+" alone
  // fail here.
  if (digits == 0) return std::nullopt;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    std::size_t j = i + 1, exponent_digits = 0;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j]))) ++j, ++exponent_digits;
    if (exponent_digits == 0) return std::nullopt;
    i = j;
  }
  if (i != t.size()) return std::nullopt;
  const double value = std::strtod(t.c_str(), nullptr);
  // "1e999" fits the grammar, but strtod turns it into infinity, which this rejects.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<int> read_whole_number(const std::string& text) {
  const std::string t = trim_white_space(text);
  std::size_t i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
  // Nine digits at most keeps stoi from overflowing, as 999999999 is below 2147483647. A bare sign
  // such as "-" fails on i == t.size().
  if (i == t.size() || t.size() - i > 9) return std::nullopt;
  for (std::size_t j = i; j < t.size(); ++j)
    if (!std::isdigit(static_cast<unsigned char>(t[j]))) return std::nullopt;
  return std::stoi(t);
}

}  // namespace metaweave
