#include "clients/biopax.h"

#include <libxml/HTMLparser.h>

#include <unordered_set>

#include "clients/core/charset.h"
#include "clients/core/error.h"
#include "clients/core/text.h"

namespace metaweave::SMPDB {

namespace {

constexpr std::string_view kStartTag = "<bp:SmallMolecule rdf";
constexpr std::string_view kEndTag = "</bp:SmallMolecule>";
constexpr std::string_view kNameStart = "<bp:displayName";
constexpr std::string_view kNameEnd = "</bp:displayName>";

std::vector<std::size_t> positions(std::string_view text, std::string_view needle) {
  std::vector<std::size_t> at;
  for (auto p = text.find(needle); p != std::string_view::npos; p = text.find(needle, p + 1))
    at.push_back(p);
  return at;
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  if (from.empty()) return;
  for (auto p = text.find(from); p != std::string::npos; p = text.find(from, p + to.size()))
    text.replace(p, from.size(), to);
}

// The code point that HTML reads for a numeric reference to `n`.
char32_t html_code_point(unsigned long long n) {
  // 0x80 to 0x9F name the characters that windows-1252 puts there (a page written in that
  // charset, referred to by its bytes); the five holes of windows-1252 stay as they are.
  static constexpr char32_t kWindows1252[32] = {
      0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
  if (n == 0 || n > 0x10FFFF || (n >= 0xD800 && n <= 0xDFFF)) return 0xFFFD;
  if (n >= 0x80 && n <= 0x9F) return kWindows1252[n - 0x80];
  return static_cast<char32_t>(n);
}

bool is_ascii_alnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int digit_value(char c, bool hex) {
  if (c >= '0' && c <= '9') return c - '0';
  if (!hex) return -1;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The reference at text[at] (an "&"): its decoded text and its length, or a length of 0 when
// the rules know no reference there.
std::pair<std::string, std::size_t> reference_at(std::string_view text, std::size_t at) {
  std::size_t p = at + 1;
  if (p < text.size() && text[p] == '#') {
    ++p;
    const bool hex = p < text.size() && (text[p] == 'x' || text[p] == 'X');
    if (hex) ++p;
    const std::size_t digits_from = p;
    unsigned long long n = 0;
    for (int d; p < text.size() && (d = digit_value(text[p], hex)) >= 0; ++p)
      n = std::min<unsigned long long>(n * (hex ? 16 : 10) + d, 0x110000);
    if (p == digits_from) return {{}, 0};
    if (p < text.size() && text[p] == ';') ++p;
    std::string decoded;
    append_utf8(decoded, html_code_point(n));
    return {decoded, p - at};
  }
  while (p < text.size() && is_ascii_alnum(text[p])) ++p;
  if (p == at + 1 || p >= text.size() || text[p] != ';') return {{}, 0};
  const std::string name(text.substr(at + 1, p - at - 1));
  const htmlEntityDesc* entity = htmlEntityLookup(reinterpret_cast<const xmlChar*>(name.c_str()));
  if (!entity) return {{}, 0};
  std::string decoded;
  append_utf8(decoded, static_cast<char32_t>(entity->value));
  return {decoded, p + 1 - at};
}

}  // namespace

std::string decode_character_references(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const auto amp = text.find('&', at);
    if (amp == std::string_view::npos) break;
    out.append(text.substr(at, amp - at));
    auto [decoded, length] = reference_at(text, amp);
    if (length == 0) {
      out += '&';
      at = amp + 1;
    } else {
      out += decoded;
      at = amp + length;
    }
  }
  if (at < text.size()) out.append(text.substr(at));
  return out;
}

std::string decode_display_name(std::string name) {
  // The four Greek letters that the export writes by number most often, one kind per name.
  static constexpr std::pair<std::string_view, std::string_view> kGreek[] = {
      {"&#946;", "\xCE\xB2"},
      {"&#945;", "\xCE\xB1"},
      {"&#947;", "\xCE\xB3"},
      {"&#948;", "\xCE\xB4"}};
  for (const auto& [reference, letter] : kGreek) {
    if (name.find(reference) == std::string::npos) continue;
    replace_all(name, reference, letter);
    return name;
  }
  if (name.find("&#") == std::string::npos) return name;
  const auto amp = name.find('&');
  const auto semicolon = name.find(';');
  if (semicolon == std::string::npos || semicolon < amp) return name;
  const std::string written = name.substr(amp, semicolon - amp + 1);
  replace_all(name, written, decode_character_references(written));
  return name;
}

std::vector<std::string> small_molecule_names(std::string_view document,
                                              const std::string& smpdb_id) {
  const std::vector<std::size_t> starts = positions(document, kStartTag);
  const std::vector<std::size_t> ends = positions(document, kEndTag);
  if (starts.size() != ends.size())
    throw LayoutError(smpdb_id + ": the BioPAX export holds " + std::to_string(starts.size()) +
                      " small-molecule start tags and " + std::to_string(ends.size()) +
                      " end tags; its small molecules cannot be told apart");
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    if (starts[i] >= ends[i]) continue;
    const std::string_view block = document.substr(starts[i], ends[i] - starts[i]);
    const auto name_tag = block.find(kNameStart);
    if (name_tag == std::string_view::npos || block.find(kNameEnd) == std::string_view::npos)
      continue;
    const auto tag_end = block.find('>', name_tag);
    if (tag_end == std::string_view::npos) continue;
    const auto text_end = block.find('<', tag_end + 1);
    const std::string_view raw =
        block.substr(tag_end + 1, text_end == std::string_view::npos ? std::string_view::npos
                                                                     : text_end - tag_end - 1);
    std::string name = trim_white_space(decode_display_name(std::string(raw)));
    if (seen.insert(name).second) names.push_back(std::move(name));
  }
  return names;
}

}  // namespace metaweave::SMPDB
