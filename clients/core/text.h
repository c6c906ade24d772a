#pragma once
// Small text helpers shared by the readers of pages, answers, forms and IDs files.

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace metaweave {

/// `text` without the ASCII white space (blanks, tabs, line breaks) at either end.
inline std::string trim_white_space(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\f\v";
  const auto first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(kSpace) - first + 1));
}

/// `items` without the repeats, each at its first place. Linear in the items: a list may hold
/// a hundred thousand.
inline std::vector<std::string> first_of_each(const std::vector<std::string>& items) {
  std::vector<std::string> kept;
  std::unordered_set<std::string_view> seen;
  seen.reserve(items.size());
  for (const std::string& item : items)
    if (seen.insert(item).second) kept.push_back(item);
  return kept;
}

}  // namespace metaweave
