// The BioPAX scan on any document: it names each small molecule once, or fails as a page of
// another layout; the character-reference decoder never makes a text longer, since no
// reference is shorter than what it stands for in UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "clients/biopax.h"
#include "clients/core/error.h"
#include "fuzz/fuzz_support.h"

using metaweave::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view document(reinterpret_cast<const char*>(data), size);
  try {
    std::set<std::string> seen;
    for (const std::string& name : metaweave::SMPDB::small_molecule_names(document, "SMP0000001"))
      require(seen.insert(name).second, "a small molecule named twice");
  } catch (const metaweave::LayoutError&) {
    // Tags that do not pair up: the pathway is named as unreadable.
  }
  require(metaweave::SMPDB::decode_character_references(document).size() <= size,
          "decoding made the text longer");
  return 0;
}
