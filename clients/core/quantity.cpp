#include "clients/core/quantity.h"

#include <array>
#include <charconv>
#include <span>
#include <system_error>

namespace metaweave {

namespace {

constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

// What the sites write in a value cell that has no value.
constexpr std::array<std::string_view, 3> kMissingMarks = {"Not Available", "NA", "NaN"};
// Longest first, so that "<=" is not taken for "<" followed by "=".
constexpr std::array<std::string_view, 7> kQualifiers = {"<=", ">=", "≤", "≥", "<", ">", "~"};
constexpr std::array<std::string_view, 2> kPlusMinus = {"+/-", "±"};
// A hyphen or an en dash between the two ends of a range.
constexpr std::array<std::string_view, 2> kRangeDashes = {"-", "–"};
// The signs that go on from a number to a power of ten it is multiplied by.
constexpr std::array<std::string_view, 6> kTimesSigns = {"×", "x", "X", "*", "e", "E"};
constexpr std::array<std::string_view, 2> kSigns = {"+", "-"};
// A condition after the unit opens with one of these words.
constexpr std::array<std::string_view, 2> kConditionWords = {"at", "in"};

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

bool is_ascii_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_ascii_blank(char c) {
  return std::string_view(" \t\n\r\f\v").find(c) != std::string_view::npos;
}

// Length of the white-space character at the front of `text` (a no-break space is two bytes),
// or 0.
std::size_t blank_at_front(std::string_view text) {
  if (text.empty()) return 0;
  if (is_ascii_blank(text.front())) return 1;
  return text.starts_with(kNoBreakSpace) ? kNoBreakSpace.size() : 0;
}

// Length of the white-space character at the back of `text`, or 0.
std::size_t blank_at_back(std::string_view text) {
  if (text.empty()) return 0;
  if (is_ascii_blank(text.back())) return 1;
  return text.ends_with(kNoBreakSpace) ? kNoBreakSpace.size() : 0;
}

std::string_view trim(std::string_view text) {
  while (std::size_t n = blank_at_front(text)) text.remove_prefix(n);
  while (std::size_t n = blank_at_back(text)) text.remove_suffix(n);
  return text;
}

bool is_missing_mark(std::string_view text) {
  if (text.empty()) return true;
  for (std::string_view mark : kMissingMarks)
    if (text == mark) return true;
  return false;
}

// The cell's text, taken from the front.
class Reader {
 public:
  explicit Reader(std::string_view text) : rest_(text) {}

  std::string_view rest() const { return rest_; }

  // Takes the white space at the front; says whether there was any.
  bool skip_blanks() {
    bool any = false;
    while (std::size_t n = blank_at_front(rest_)) rest_.remove_prefix(n), any = true;
    return any;
  }

  // Takes the first of `marks` that the rest begins with and gives it; empty where none.
  std::string_view take_any(std::span<const std::string_view> marks) {
    for (std::string_view mark : marks) {
      if (rest_.starts_with(mark)) {
        rest_.remove_prefix(mark.size());
        return mark;
      }
    }
    return {};
  }

  bool take(std::string_view mark) { return !take_any(std::span(&mark, 1)).empty(); }

  // A decimal number as the C locale writes it: [+-] digits [. digits] [(e|E) [+-] digits],
  // with a digit at least before the exponent. from_chars alone would also take "inf" and
  // "nan"; unlike strtod's, its reading does not depend on the process locale.
  std::optional<double> take_number() {
    const std::size_t n = rest_.size();
    std::size_t i = 0;
    if (i < n && (rest_[i] == '+' || rest_[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < n && is_digit(rest_[i])) ++i, ++digits;
    if (i < n && rest_[i] == '.') {
      ++i;
      while (i < n && is_digit(rest_[i])) ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (i < n && (rest_[i] == 'e' || rest_[i] == 'E')) {
      // Only an exponent with digits belongs to the number: "5 eq" is five of a unit "eq".
      std::size_t j = i + 1;
      if (j < n && (rest_[j] == '+' || rest_[j] == '-')) ++j;
      if (j < n && is_digit(rest_[j])) {
        while (j < n && is_digit(rest_[j])) ++j;
        i = j;
      }
    }
    // A number that runs on into a comma or a second point is written in a form we do not
    // read: "1,5" may be one and a half or fifteen, "1,200" twelve hundred or 1.2.
    if (i < n && (rest_[i] == ',' || rest_[i] == '.')) return std::nullopt;
    // from_chars takes no "+"; out of the double's range, the page's number is none we hold.
    const char* first = rest_.data() + (rest_[0] == '+' ? 1 : 0);
    const char* last = rest_.data() + i;
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last) return std::nullopt;
    rest_.remove_prefix(i);
    return value;
  }

 private:
  std::string_view rest_;
};

// The high end of a range whose low end has just been read, from its dash on. The dash has
// white space on both sides or on neither ("146 - 148", "10-20"): "10 -20" may be a range or
// two numbers, and is not read. A range that ends below its start ("10--20") is not read.
std::optional<double> take_range_end(Reader& reader, double low, bool blank_before_dash) {
  if (reader.take_any(kRangeDashes).empty()) return std::nullopt;
  if (reader.skip_blanks() != blank_before_dash) return std::nullopt;
  const std::optional<double> high = reader.take_number();
  if (!high || *high < low) return std::nullopt;
  return high;
}

// "1.2 x 10^3", "1.2 × 10-3", "1.2 E-3": the number goes on past its first part, which alone
// would be the wrong value.
bool continues_the_number(std::string_view tail) {
  Reader reader(tail);
  if (reader.take_any(kTimesSigns).empty()) return false;
  reader.skip_blanks();
  reader.take_any(kSigns);
  return !reader.rest().empty() && is_digit(reader.rest().front());
}

// A unit begins with a letter ("g/L", "uM"), a sign outside ASCII ("°C", "Å²", "µM") or "%";
// anything else after a number (a digit, a sign, a colon) is no unit.
bool may_begin_unit(std::string_view tail) {
  const char c = tail.front();
  const bool looks_like_unit =
      is_ascii_letter(c) || c == '%' || static_cast<unsigned char>(c) >= 0x80;
  return looks_like_unit && !continues_the_number(tail);
}

bool blank_ends_at(std::string_view text, std::size_t i) {
  return i > 0 && blank_at_back(text.substr(0, i)) > 0;
}

// Where the condition after the unit begins: at a "(" or at the word "at" or "in" followed by
// white space; npos where there is none.
std::size_t condition_start(std::string_view tail) {
  for (std::size_t i = 0; i < tail.size(); ++i) {
    if (tail[i] == '(') return i;
    if (i > 0 && !blank_ends_at(tail, i)) continue;
    for (std::string_view word : kConditionWords) {
      const std::string_view after = tail.substr(i);
      if (after.starts_with(word) && blank_at_front(after.substr(word.size())) > 0) return i;
    }
  }
  return std::string_view::npos;
}

// What follows the number or range, into its unit and condition. False where it does not
// begin as a unit does, or where the unit holds a second value ("5 g/L, 6 g/L", "5; 6 uM").
bool read_unit_and_condition(std::string_view tail, Quantity& into) {
  if (tail.empty()) return true;
  const std::size_t start = condition_start(tail);
  const std::string_view unit = trim(tail.substr(0, start));
  if (!unit.empty() && !may_begin_unit(unit)) return false;
  if (unit.find_first_of(",;") != std::string_view::npos) return false;
  into.unit = unit;
  if (start != std::string_view::npos) into.condition = trim(tail.substr(start));
  return true;
}

// The parts of a cell that is not a missing mark, or none where its text holds no number or
// range in a form we read.
std::optional<Quantity> read_parts(std::string_view text) {
  Quantity parts;
  Reader reader(text);
  parts.qualifier = reader.take_any(kQualifiers);
  reader.skip_blanks();
  const std::optional<double> first = reader.take_number();
  if (!first) return std::nullopt;
  const bool blank_after_first = reader.skip_blanks();

  if (!reader.take_any(kPlusMinus).empty()) {
    // "8500.0 +/- 2700.0 uM"
    reader.skip_blanks();
    parts.plus_minus = reader.take_number();
    if (!parts.plus_minus || *parts.plus_minus < 0) return std::nullopt;
    parts.value = first;
  } else if (reader.take("(")) {
    // "3300 (2800-4400) uM": the value, then the range it was found in.
    reader.skip_blanks();
    parts.low = reader.take_number();
    if (!parts.low) return std::nullopt;
    const bool blank_before_dash = reader.skip_blanks();
    parts.high = take_range_end(reader, *parts.low, blank_before_dash);
    if (!parts.high) return std::nullopt;
    reader.skip_blanks();
    if (!reader.take(")")) return std::nullopt;
    parts.value = first;
  } else if (reader.rest().starts_with(kRangeDashes[0]) ||
             reader.rest().starts_with(kRangeDashes[1])) {
    // "10-20 uM", "146 - 148 °C": a range without a central value. Its value stays none: a
    // midpoint would be a number the page never gave.
    parts.high = take_range_end(reader, *first, blank_after_first);
    if (!parts.high) return std::nullopt;
    parts.low = first;
  } else {
    parts.value = first;
  }

  if (!read_unit_and_condition(trim(reader.rest()), parts)) return std::nullopt;
  return parts;
}

}  // namespace

Quantity read_quantity(std::string_view cell) {
  const std::string_view text = trim(cell);
  const bool missing = is_missing_mark(text);
  std::optional<Quantity> parts = missing ? std::nullopt : read_parts(text);
  Quantity quantity = parts ? std::move(*parts) : Quantity{};
  quantity.text = text;
  quantity.missing = missing;
  return quantity;
}

}  // namespace metaweave
