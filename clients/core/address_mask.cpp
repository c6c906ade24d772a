#include "clients/core/address_mask.h"

namespace metaweave {

namespace {

// Where the authority of an address that starts at `from` ends: its path, query or fragment, or
// whatever cannot be part of an address in running text.
std::size_t authority_end(std::string_view text, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '/' || c == '?' || c == '#' || c == ' ' || c == '\t' || c == '\n' || c == '\r' ||
        c == '"' || c == '\'' || c == '<' || c == '>' || c == ',' || c == ';')
      return i;
  }
  return text.size();
}

}  // namespace

std::string masked_addresses(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  for (std::size_t mark = text.find("://"); mark != std::string_view::npos;
       mark = text.find("://", mark + 3)) {
    const std::size_t start = mark + 3;
    const std::size_t end = authority_end(text, start);
    // The last "@" of the authority ends the user information (a password may hold an "@"
    // only percent-encoded, but a careless one should not leak either).
    const std::size_t at = text.substr(start, end - start).rfind('@');
    if (at == std::string_view::npos) continue;
    const std::string_view user_info = text.substr(start, at);
    const std::size_t colon = user_info.find(':');
    out.append(text.substr(copied, start - copied));
    if (colon != std::string_view::npos) out.append(user_info.substr(0, colon)).append(":");
    out.append("***");
    copied = start + at;  // from the "@" on
  }
  out.append(text.substr(copied));
  return out;
}

}  // namespace metaweave
