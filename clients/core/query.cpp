#include "clients/core/query.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>

#include "clients/core/result_table.h"

namespace metaweave {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void percent(std::string& out, unsigned char byte) {
  out += '%';
  out += kHex[byte >> 4];
  out += kHex[byte & 0xF];
}

bool is_alnum(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

void append_form_encoded(std::string& out, const std::string& text) {
  for (unsigned char c : text) {
    if (is_alnum(c) || c == '_' || c == '.' || c == '-' || c == '~')
      out += static_cast<char>(c);
    else if (c == ' ')
      out += '+';
    else
      percent(out, c);
  }
}

}  // namespace

std::string query_value_text(const QueryValue& value) {
  if (auto* s = std::get_if<std::string>(&value)) return *s;
  if (auto* i = std::get_if<long long>(&value)) return std::to_string(*i);
  const double number = std::get<double>(value);
  if (!std::isfinite(number)) return shortest_number_text(number);
  // Decimal digits, as a person types them into the form: never the exponent form (1e-07).
  char buf[512];  // the longest fixed form of a double (the smallest subnormal) is 326 characters
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, number, std::chars_format::fixed);
  std::string text(buf, end);
  if (text.find('.') == std::string::npos) text += ".0";
  return text;
}

std::string encode_query(const QueryFields& fields) {
  std::string out;
  for (const auto& [key, value] : fields) {
    if (!out.empty()) out += '&';
    append_form_encoded(out, query_value_text(key));
    out += '=';
    append_form_encoded(out, query_value_text(value));
  }
  return out;
}

std::string join_lines(const std::vector<QueryValue>& items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += '\n';
    out += query_value_text(items[i]);
  }
  return out;
}

std::string page_piece(long long page) {
  return "&page=" + std::to_string(page);
}

std::string status_filter_piece(const std::string& status_name) {
  return "&filters[status][" + status_name + "]=1";
}

namespace {
// A piece's own text on top of the sites' rules: letters, digits and "_.-~" stay, the bytes
// named in `special` take their given form, and every other byte is percent-encoded, so that a
// typed "&", "#", "=" or line feed stays inside its value instead of starting another.
std::string encode_piece(const std::string& text,
                         std::initializer_list<std::pair<char, const char*>> special) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    const auto* rule = std::find_if(special.begin(), special.end(),
                                    [c](const auto& r) { return r.first == static_cast<char>(c); });
    if (rule != special.end())
      out += rule->second;
    else if (is_alnum(c) || c == '_' || c == '.' || c == '-' || c == '~')
      out += static_cast<char>(c);
    else
      percent(out, c);
  }
  return out;
}
}  // namespace

std::string adduct_type_piece(const std::string& adduct) {
  return "&adduct_type=" + encode_piece(adduct, {{'+', "%2B"}, {'-', "%2D"}});
}

std::string peaks_piece(const std::vector<std::string>& peak_lines) {
  std::string out = "&peaks=";
  for (std::size_t i = 0; i < peak_lines.size(); ++i) {
    if (i) out += "%0D%0A";
    out += encode_piece(peak_lines[i], {{' ', "%20"}});
  }
  return out;
}

std::string encode_path_segment(const std::string& text) {
  // A segment of dots alone would be read as "this folder" or "the folder above".
  const bool only_dots = text.find_first_not_of('.') == std::string::npos;
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (is_alnum(c) || c == '-' || c == '_' || (c == '.' && !only_dots))
      out += static_cast<char>(c);
    else
      percent(out, c);
  }
  return out;
}

}  // namespace metaweave
