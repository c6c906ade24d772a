// The accession scanner on any text: what it finds is each a prefix and exactly the digits of
// the form, standing in the text with no further digit after it, found once each, in the order
// of first appearance.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <string_view>

#include "clients/core/accession_scan.h"
#include "fuzz/fuzz_support.h"

namespace {

using metaweave::fuzz::require;

using namespace metaweave;

const AccessionForm kForms[] = {kHmdbAccession, kLmdbAccession, kYmdbAccession, kT3dbAccession};

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte chooses the form and stays part of the text, so that a page is a seed as it
  // is.
  const AccessionForm& form = kForms[(size ? data[0] : 0) % 4];
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string_view prefix(form.prefix);
  const std::size_t length = prefix.size() + static_cast<std::size_t>(form.digits);

  std::set<std::string> seen;
  std::size_t last_first_at = 0;
  for (const std::string& accession : scan_accessions(text, form)) {
    require(accession.size() == length, "an accession of the wrong length");
    require(accession.compare(0, prefix.size(), prefix) == 0, "an accession without its prefix");
    for (std::size_t i = prefix.size(); i < length; ++i)
      require(is_digit(accession[i]), "an accession with a character that is no digit");
    require(seen.insert(accession).second, "an accession found twice");
    // Its first appearance that stands whole, with no digit after it.
    std::size_t at = text.find(accession);
    while (at != std::string_view::npos && at + length < size && is_digit(text[at + length]))
      at = text.find(accession, at + 1);
    require(at != std::string_view::npos, "an accession that is not in the text");
    require(seen.size() == 1 || at > last_first_at, "accessions out of order");
    last_first_at = at;
  }
  return 0;
}
