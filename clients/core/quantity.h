#pragma once
// Reads a value cell of the metabolome sites' entry pages ("869 g/L", "8500.0 +/- 2700.0 uM",
// "3300 (2800-4400) uM", "1200 mg/mL at 30 °C", "Not Available") into its number, unit and
// range, so that a tidy table can hold numbers apart from their units.

#include <optional>
#include <string>
#include <string_view>

namespace metaweave {

/// A value cell read into its parts. A cell the reader cannot read keeps its text and has no
/// number, no unit, no qualifier and no condition: never a guess.
struct Quantity {
  /// The cell as the page has it, trimmed of white space (a no-break space included).
  std::string text = {};
  /// The page says it has no value: an empty or blank cell, "Not Available", "NA", "NaN".
  bool missing = false;
  /// The number; none where the text holds no number we can read, and for a range without a
  /// central value ("10-20 uM").
  std::optional<double> value = {};
  /// "8500.0 +/- 2700.0 uM" (or "±") -> 2700.
  std::optional<double> plus_minus = {};
  /// "3300 (2800-4400) uM" -> 2800 and 4400 beside the value 3300; "10-20 uM" -> 10 and 20.
  std::optional<double> low = {}, high = {};
  /// As written, after the number or range: "g/L", "Å²", "°C", "uM", "µM",
  /// "umol/mmol creatinine"; empty where the page writes none.
  std::string unit = {};
  /// "<", ">", "<=", ">=", "~", "≤" or "≥", as written before the number.
  std::string qualifier = {};
  /// What follows the unit from a "(" or the word "at" or "in" on: "at 30 °C" of
  /// "1200 mg/mL at 30 °C".
  std::string condition = {};

  friend bool operator==(const Quantity&, const Quantity&) = default;
};

/// The cell read into its parts. Numbers are read in the C locale's form whatever the process
/// locale: a point before the fraction, an optional sign and exponent. A number written with a
/// comma ("1,5", "1,200") is not read, since a decimal comma and a thousands separator cannot be
/// told apart. Neither is a cell whose text does not begin with the number ("pKa 4.2"), a range
/// whose low end is above its high end ("10--20"), a number that goes on past its first part
/// ("1.2 x 10^3"), nor a number beyond the range of a double ("1e999", "1e-400").
Quantity read_quantity(std::string_view cell);

}  // namespace metaweave
