#pragma once
// The readers of a dialog's field kinds, shared by every run that reads them, so that a field
// of one kind is read alike in every run (and from the window and the command line alike).

#include <optional>
#include <string>

namespace metaweave {

/// A field's text read as a decimal number, white space around it allowed: digits with an
/// optional sign, point and exponent; nothing else ("inf", "nan", "0x10", "1,5" are no numbers,
/// nor is "1e999", which no double holds).
std::optional<double> read_decimal(const std::string& text);

/// A field's text read as a whole number, white space around it allowed: digits with an
/// optional sign, at most nine of them; "600.0" and "6e2" are no whole numbers.
std::optional<int> read_whole_number(const std::string& text);

}  // namespace metaweave
