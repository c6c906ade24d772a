#include "clients/core/accession_scan.h"

#include <unordered_set>

namespace metaweave {

namespace {
bool is_ascii_digit(char c) {
  return c >= '0' && c <= '9';
}
}  // namespace

std::vector<std::string> scan_accessions(std::string_view text, const AccessionForm& form) {
  const std::string_view prefix(form.prefix);
  const std::size_t digits = form.digits > 0 ? static_cast<std::size_t>(form.digits) : 0;
  std::vector<std::string> found;
  std::unordered_set<std::string_view> seen;
  if (prefix.empty()) return found;
  for (std::size_t at = text.find(prefix); at != std::string_view::npos;
       at = text.find(prefix, at + 1)) {
    const std::size_t first = at + prefix.size(), end = first + digits;
    if (end > text.size()) break;  // every later occurrence is shorter still
    bool whole = true;
    for (std::size_t i = first; i < end && whole; ++i) whole = is_ascii_digit(text[i]);
    // A longer run of digits is another accession form (or a typo), not this one cut short:
    // cutting it would name an entry that does not exist.
    if (!whole || (end < text.size() && is_ascii_digit(text[end]))) continue;
    const std::string_view accession = text.substr(at, end - at);
    if (seen.insert(accession).second) found.emplace_back(accession);
  }
  return found;
}

}  // namespace metaweave
