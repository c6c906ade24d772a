#pragma once
// Query strings: encode_query for the form fields, and the pieces that some searches append to
// its result by hand, written exactly as those sites expect them.

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace metaweave {

/// A query key or value: text, a whole number, or a number held as a fraction (written in
/// decimal digits, the shortest that read back the same value, with one digit after the point
/// even when whole: 100.0, 146.05, 0.0000001).
using QueryValue = std::variant<std::string, long long, double>;
using QueryFields = std::vector<std::pair<QueryValue, QueryValue>>;

/// key=value pairs joined with "&", in the order given. Letters, digits and "_.-~" stay, the
/// space becomes "+", every other UTF-8 byte becomes "%XX" (upper case).
std::string encode_query(const QueryFields& fields);

/// The text of one value as encode_query writes it before escaping.
std::string query_value_text(const QueryValue& value);

/// Several items of one form field, one per line, as one value.
std::string join_lines(const std::vector<QueryValue>& items);

// Pieces appended by hand to an encoded query; each begins with "&".
std::string page_piece(long long page);
std::string status_filter_piece(const std::string& status_name);
/// "&adduct_type=" and the adduct: "+" as %2B, "-" as %2D, letters, digits and "_.~" as they
/// are, every other byte as "%XX" (M+K-2H: M%2BK%2D2H).
std::string adduct_type_piece(const std::string& adduct);
/// "&peaks=" and the peaks joined by %0D%0A: a blank as %20, letters, digits and "_.-~" as
/// they are, every other byte as "%XX" (41.5 0.2: 41.5%200.2).
std::string peaks_piece(const std::vector<std::string>& peak_lines);

/// An accession or other outside text made safe as one URL path segment: every byte other
/// than ASCII letters, digits, "-", "_" and "." becomes "%XX". A valid accession is unchanged.
std::string encode_path_segment(const std::string& text);

}  // namespace metaweave
