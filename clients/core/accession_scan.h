#pragma once
// Accessions picked out of a page's text by their form: a database prefix and a fixed number of
// digits. The searches read their results pages this way, markup and all.

#include <string>
#include <string_view>
#include <vector>

namespace metaweave {

/// A database prefix and the number of digits that follow it in an accession.
struct AccessionForm {
  const char* prefix;  // "HMDB"
  int digits;          // 7
};

inline constexpr AccessionForm kHmdbAccession{"HMDB", 7};
inline constexpr AccessionForm kLmdbAccession{"LMDB", 5};
inline constexpr AccessionForm kYmdbAccession{"YMDB", 5};
inline constexpr AccessionForm kT3dbAccession{"T3D", 4};

/// The accessions in `text` (markup included; only ASCII takes part): every occurrence of the
/// prefix, left to right, followed by exactly `digits` ASCII digits and then not by another
/// digit ("HMDB" and eight digits is no accession, and no seven-digit one either). Each
/// accession once, in the order of its first appearance.
std::vector<std::string> scan_accessions(std::string_view text, const AccessionForm& form);

}  // namespace metaweave
