#pragma once
// What became of each accession of a run's list: read, not held by its site, not read after
// its tries, or read but laid out unlike the site's usual page. Told in the Result box and the
// terminal's end, and written beside the results as a list that can be run again.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "clients/core/page_source.h"

namespace metaweave {

enum class Fate { Read, NotFound, Unreadable, Layout };

/// "read", "not found", "could not be read", "laid out otherwise".
const char* fate_text(Fate fate);

struct AccessionFate {
  std::string accession;
  Fate fate = Fate::Read;
  std::string database;  // the site of the page that befell it ("HMDB"); empty when read
  long http_status = 0;
  std::string reason;  // what befell the page; empty when read
};

/// A page whose failure is the site's answer that it holds no such entry (404, 410), not a gap.
bool not_held(const UnreadablePage& page);

/// Whether the result lacks the accession: not found, or not read.
inline bool lacking(Fate fate) {
  return fate == Fate::NotFound || fate == Fate::Unreadable;
}

/// Each distinct accession of `accessions` (blanks left out), in the order first listed, with
/// the worst that befell any of its `pages`: a page not read is worse than the site's word that
/// it holds no such entry, which is worse than a layout.
std::vector<AccessionFate> accession_fates(const std::vector<std::string>& accessions,
                                           const std::vector<UnreadablePage>& pages);

struct FateCounts {
  std::size_t read = 0, not_found = 0, unreadable = 0, layout = 0;
  /// Not found or not read: the result lacks them. A page laid out otherwise was read, and
  /// is named as a notice.
  std::size_t not_read() const { return not_found + unreadable; }
};
FateCounts count_fates(const std::vector<AccessionFate>& fates);

/// "200 accessions: 194 read, 4 not found, 1 could not be read, 1 laid out otherwise" (the
/// fates that befell none are left out).
std::string describe(const FateCounts& counts);

/// "Unread_ids.csv": the list of the accessions not read, beside the results.
std::string unread_file_name(const std::string& ids_file_name);

/// Writes the accessions the result lacks (see lacking()) as a file that the run takes back as its
/// IDs file: the accession under `ids_column`, then "Database", "Fate" and "Reason". Fails with
/// FileError.
void write_unread(const std::vector<AccessionFate>& fates, const std::string& ids_column,
                  const std::filesystem::path& path);

}  // namespace metaweave
