#include "clients/core/charset.h"

#include <algorithm>
#include <cctype>

namespace metaweave {

namespace {

// Length of the valid UTF-8 sequence at s[i], or 0.
std::size_t utf8_sequence_at(const unsigned char* s, std::size_t i, std::size_t n) {
  const unsigned char c = s[i];
  const std::size_t len = c < 0x80           ? 1
                          : (c >> 5) == 0x6  ? 2
                          : (c >> 4) == 0xE  ? 3
                          : (c >> 3) == 0x1E ? 4
                                             : 0;
  bool ok = len > 0 && i + len <= n;
  for (std::size_t k = 1; ok && k < len; ++k) ok = (s[i + k] & 0xC0) == 0x80;
  if (ok && len > 1) {
    // Reject overlong forms, surrogates and code points above U+10FFFF.
    unsigned cp = c & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
    static const unsigned min_for_len[] = {0, 0, 0x80, 0x800, 0x10000};
    ok = cp >= min_for_len[len] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
  }
  return ok ? len : 0;
}

}  // namespace

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The charset parameter of a Content-Type, without quotes; empty when it names none.
std::string charset_of(const std::string& content_type) {
  std::string lower = content_type;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  auto at = lower.find("charset=");
  if (at == std::string::npos) return {};
  std::string charset = content_type.substr(at + 8);
  charset = charset.substr(0, charset.find_first_of("; \t"));
  charset.erase(std::remove(charset.begin(), charset.end(), '"'), charset.end());
  return charset;
}

bool is_valid_utf8(std::string_view text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t i = 0, len; i < text.size(); i += len)
    if (!(len = utf8_sequence_at(s, i, text.size()))) return false;
  return true;
}

// windows-1252 as browsers read it: ISO-8859-1 but for 0x80-0x9F, where the five bytes that
// windows-1252 leaves free stay the control characters of the same number.
std::string windows_1252_to_utf8(std::string_view text) {
  static const unsigned short k80to9F[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (unsigned char c : text) {
    if (c >= 0x80 && c < 0xA0)
      append_utf8(out, k80to9F[c - 0x80]);
    else
      append_utf8(out, c);
  }
  return out;
}

DeclaredCharset declared_charset(const char* name) {
  if (!name) return DeclaredCharset::Nothing;
  std::string label = name;
  std::transform(label.begin(), label.end(), label.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  label.erase(0, label.find_first_not_of(" \t\"'"));
  label.erase(label.find_last_not_of(" \t\"'") + 1);
  if (label.empty()) return DeclaredCharset::Nothing;
  static const char* const utf8[] = {"utf-8",         "utf8",          "unicode-1-1-utf-8",
                                     "unicode11utf8", "unicode20utf8", "x-unicode20utf8"};
  static const char* const windows_1252[] = {
      "windows-1252", "x-cp1252",      "cp1252",          "iso-8859-1",  "iso8859-1",
      "iso88591",     "iso_8859-1",    "iso_8859-1:1987", "iso-ir-100",  "latin1",
      "l1",           "cp819",         "ibm819",          "csisolatin1", "us-ascii",
      "ascii",        "ansi_x3.4-1968"};
  for (const char* l : utf8)
    if (label == l) return DeclaredCharset::Utf8;
  for (const char* l : windows_1252)
    if (label == l) return DeclaredCharset::Windows1252;
  return DeclaredCharset::Other;
}

std::string valid_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    if (const std::size_t len = utf8_sequence_at(s, i, n)) {
      out.append(text.substr(i, len));
      i += len;
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return out;
}

// The charset a meta element in the page's first 1024 bytes names, lower case; empty if none.
std::string meta_charset(std::string_view html) {
  std::string head(html.substr(0, 1024));
  std::transform(head.begin(), head.end(), head.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (std::size_t meta = head.find("<meta"); meta != std::string::npos;
       meta = head.find("<meta", meta + 5)) {
    const std::size_t end = head.find('>', meta);
    const std::size_t at = head.find("charset=", meta);
    if (at == std::string::npos || (end != std::string::npos && at > end)) continue;
    std::size_t from = at + 8;
    while (from < head.size() && (head[from] == '"' || head[from] == '\'' || head[from] == ' '))
      ++from;
    const std::size_t to = head.find_first_of("\"' ;/>", from);
    return head.substr(from, to == std::string::npos ? std::string::npos : to - from);
  }
  return {};
}

std::string answer_text(const HttpResponse& answer) {
  std::string_view body = answer.body;
  if (body.substr(0, 3) == "\xEF\xBB\xBF") return valid_utf8(body.substr(3));
  const std::string declared = charset_of(answer.content_type);
  DeclaredCharset charset = declared_charset(declared.c_str());
  if (charset == DeclaredCharset::Nothing) charset = declared_charset(meta_charset(body).c_str());
  return charset == DeclaredCharset::Windows1252 ? windows_1252_to_utf8(body) : valid_utf8(body);
}

}  // namespace metaweave
