// The query encoder: whatever the fields hold, the query is made only of the characters a URL
// query takes as they are, it splits back into the same pairs, and each piece decodes back to
// the text it was made from. A number is written in plain decimal digits that read back as it.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "clients/core/query.h"
#include "fuzz/fuzz_support.h"

namespace {

using metaweave::fuzz::require;

using namespace metaweave;

// The characters the encoders may leave as they are. '%', '&', '=' and '+' are not among them, so
// a raw one in any piece fails the check in decode (a '+' passes only where it stands for a
// space).
bool is_unreserved(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '.' || c == '-' || c == '~';
}

// Gives 0 to 15 for a digit or an upper-case hex letter and -1 for anything else, which decode
// then refuses.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;  // lower case is not what the encoder writes
}

// Decodes %XX (upper case) and, where `plus_is_space`, "+"; fails on any other character that
// is not unreserved.
std::string decode(std::string_view text, bool plus_is_space) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%') {
      // An escape needs two characters after the '%'; "%4" at the end of the text fails here
      // rather than reading past it.
      require(i + 2 < text.size(), "a cut-short escape");
      const int high = hex_value(text[i + 1]), low = hex_value(text[i + 2]);
      require(high >= 0 && low >= 0, "an escape that is not upper-case hex");
      // For example "%2F" gives 2 * 16 + 15 = 47, the character '/'.
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else if (c == '+' && plus_is_space) {
      out += ' ';
    } else {
      require(is_unreserved(c), "a character that a query does not take as it is");
      out += c;
    }
  }
  return out;
}

// Draws a key or value of each of the three kinds the encoder takes: a string of up to 32
// characters, any long long, or any double, including NaN and the infinities.
QueryValue any_value(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 2)) {
    case 0:
      return in.ConsumeRandomLengthString(32);
    case 1:
      return in.ConsumeIntegral<long long>();
    default:
      return in.ConsumeFloatingPoint<double>();
  }
}

// The text is made before the finiteness test, so NaN and the infinities must still encode without
// failing; only finite values are held to the form checked below.
void check_number_text(double value) {
  const std::string text = query_value_text(value);
  if (!std::isfinite(value)) return;
  require(text.find_first_of("eE") == std::string::npos, "a number in exponent form");
  // A whole value such as 2 must still carry its point, so a bare "2" fails; strtod must give back
  // exactly the same double.
  require(text.find('.') != std::string::npos, "a number without its point");
  require(std::strtod(text.c_str(), nullptr) == value, "a number that does not read back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  QueryFields fields;
  // Zero to six fields; zero must give an empty query, since the splitting below then yields no
  // pairs.
  const std::size_t count = in.ConsumeIntegralInRange<std::size_t>(0, 6);
  for (std::size_t i = 0; i < count; ++i) {
    // The key is drawn in a statement of its own so that it always takes its bytes before the
    // value: within one call the order in which arguments are evaluated is unspecified.
    QueryValue key = any_value(in);
    fields.emplace_back(std::move(key), any_value(in));
  }
  // Every double, whether key or value, is checked.
  for (const auto& [key, value] : fields)
    for (const QueryValue* v : {&key, &value})
      if (const auto* number = std::get_if<double>(v)) check_number_text(*number);

  const std::string query = encode_query(fields);
  std::vector<std::string_view> pairs;
  for (std::size_t from = 0; !query.empty();) {
    const std::size_t amp = query.find('&', from);
    // On the last pair amp is npos, so amp - from is huge and substr stops at the end of the
    // query.
    pairs.push_back(std::string_view(query).substr(from, amp - from));
    if (amp == std::string::npos) break;
    from = amp + 1;
  }
  require(pairs.size() == fields.size(), "one pair per field");
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    // The first '=' splits the pair; a raw '=' later on fails in decode because it is not
    // unreserved.
    const std::size_t eq = pairs[i].find('=');
    require(eq != std::string_view::npos, "a pair without =");
    // Keys and values are compared with query_value_text of the field, so a number must decode to
    // its own text, with '+' read as a space.
    require(decode(pairs[i].substr(0, eq), true) == query_value_text(fields[i].first), "a key");
    require(decode(pairs[i].substr(eq + 1), true) == query_value_text(fields[i].second), "a value");
  }

  const std::string text = in.ConsumeRandomLengthString(64);
  const std::string adduct = adduct_type_piece(text);
  require(adduct.rfind("&adduct_type=", 0) == 0, "the adduct's key");
  // 13 is the length of "&adduct_type=". Here '+' is not a space, so a '+' in the text must reach
  // the query as an escape.
  require(decode(std::string_view(adduct).substr(13), false) == text, "an adduct");

  const std::string segment = encode_path_segment(text);
  // An encoded segment of "." or ".." would be read as a folder step, so the encoder must escape
  // even those.
  require(segment != "." && segment != "..", "a segment that names a folder");
  require(decode(segment, false) == text, "a path segment");

  std::vector<std::string> peaks;
  std::string joined;
  // Stops at eight peaks or when the input runs out; with no bytes left the list is empty and
  // joined is "".
  while (in.remaining_bytes() > 0 && peaks.size() < 8) {
    peaks.push_back(in.ConsumeRandomLengthString(16));
    // The peaks are joined with "\r\n" and no leading separator; "a" and "b" give "a\r\nb".
    joined += (peaks.size() > 1 ? "\r\n" : "") + peaks.back();
  }
  const std::string peak_piece = peaks_piece(peaks);
  require(peak_piece.rfind("&peaks=", 0) == 0, "the peaks' key");
  // 7 is the length of "&peaks=".
  require(decode(std::string_view(peak_piece).substr(7), false) == joined, "the peaks");
  return 0;
}
