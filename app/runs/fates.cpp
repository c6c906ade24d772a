/*
 * Decides what became of each accession of a run from the pages that failed. Failed pages are
 * grouped by accession, keeping the worst. Each distinct listed accession then takes that page's
 * fate, site, status and reason, or stays Read if none of its pages failed. count_fates tallies
 * the fates, describe turns the tallies into a sentence, and write_unread writes the lacking ones
 * as CSV, with the IDs column first so the file can be run again.
 */
#include "app/runs/fates.h"

#include <string_view>
#include <unordered_map>

#include "app/runs/counted.h"
#include "clients/core/atomic_file.h"
#include "clients/core/csv.h"
#include "clients/core/sites.h"

namespace metaweave {

namespace {

Fate fate_of(const UnreadablePage& page) {
  // A layout trouble counts as Layout even when the status is 404; otherwise 404 or 410 means
  // NotFound, and anything else means Unreadable.
  if (page.trouble == PageTrouble::Layout) return Fate::Layout;
  return not_held(page) ? Fate::NotFound : Fate::Unreadable;
}

// The ranking accession_fates compares by: Unreadable above NotFound above Layout. Read never
// comes from a page.
int weight(Fate fate) {
  switch (fate) {
    case Fate::Read:
      return 0;
    case Fate::Layout:
      return 1;
    case Fate::NotFound:
      return 2;
    case Fate::Unreadable:
      return 3;
  }
  return 0;
}

// The site whose address the page's begins with, by its short name ("HMDB" of "HMDB, the …").
std::string database_of(const std::string& url) {
  const Sites sites = current_sites();
  std::size_t longest = 0;
  std::string name;
  for (const SiteRow& row : site_table()) {
    const std::string& base = sites.*row.base;
    if (base.empty() || base.size() <= longest || url.compare(0, base.size(), base) != 0) continue;
    longest = base.size();
    const std::string_view title = row.title;
    // With no comma, find gives npos and substr keeps the whole title.
    name = std::string(title.substr(0, title.find(',')));
  }
  return name;
}

}  // namespace

bool not_held(const UnreadablePage& page) {
  return page.http_status == 404 || page.http_status == 410;
}

const char* fate_text(Fate fate) {
  switch (fate) {
    case Fate::Read:
      return "read";
    case Fate::NotFound:
      return "not found";
    case Fate::Unreadable:
      return "could not be read";
    case Fate::Layout:
      return "laid out otherwise";
  }
  return "";
}

std::vector<AccessionFate> accession_fates(const std::vector<std::string>& accessions,
                                           const std::vector<UnreadablePage>& pages) {
  std::unordered_map<std::string, const UnreadablePage*> worst;
  for (const UnreadablePage& page : pages) {
    // operator[] inserts a null pointer for a new accession. The stored pointers point into
    // `pages`, which outlives this function's use of them.
    const UnreadablePage*& seen = worst[page.accession];
    // Strictly greater, so on a tie the first page seen is kept.
    if (!seen || weight(fate_of(page)) > weight(fate_of(*seen))) seen = &page;
  }
  std::vector<AccessionFate> fates;
  std::unordered_map<std::string, bool> listed;
  for (const std::string& accession : accessions) {
    // emplace reports false for an accession already listed, so repeats and blanks are skipped and
    // the first order is kept.
    if (accession.empty() || !listed.emplace(accession, true).second) continue;
    AccessionFate fate;
    fate.accession = accession;
    // No failed page: the fate stays Read, and the database and reason stay empty.
    if (auto it = worst.find(accession); it != worst.end()) {
      fate.fate = fate_of(*it->second);
      fate.database = database_of(it->second->url);
      fate.http_status = it->second->http_status;
      fate.reason = it->second->reason;
    }
    fates.push_back(std::move(fate));
  }
  return fates;
}

FateCounts count_fates(const std::vector<AccessionFate>& fates) {
  FateCounts counts;
  for (const AccessionFate& f : fates) switch (f.fate) {
      case Fate::Read:
        ++counts.read;
        break;
      case Fate::NotFound:
        ++counts.not_found;
        break;
      case Fate::Unreadable:
        ++counts.unreadable;
        break;
      case Fate::Layout:
        ++counts.layout;
        break;
    }
  return counts;
}

std::string describe(const FateCounts& counts) {
  // Adds all four tallies, since not_read() is not_found plus unreadable.
  const std::size_t all = counts.read + counts.not_read() + counts.layout;
  // One accession gives "1 accession: "; zero gives "0 accessions: none read", because every part
  // is skipped.
  std::string text = counted(all) + (all == 1 ? " accession: " : " accessions: ");
  std::string parts;
  const auto add = [&](std::size_t n, Fate fate) {
    if (n == 0) return;
    parts += (parts.empty() ? "" : ", ") + counted(n) + " " + fate_text(fate);
  };
  add(counts.read, Fate::Read);
  add(counts.not_found, Fate::NotFound);
  add(counts.unreadable, Fate::Unreadable);
  add(counts.layout, Fate::Layout);
  return text + (parts.empty() ? "none read" : parts);
}

std::string unread_file_name(const std::string& ids_file_name) {
  return "Unread_" + ids_file_name;
}

void write_unread(const std::vector<AccessionFate>& fates, const std::string& ids_column,
                  const std::filesystem::path& path) {
  std::string text;
  for (const std::string& field :
       {ids_column, std::string("Database"), std::string("Fate"), std::string("Reason")}) {
    if (!text.empty()) text += ',';
    append_csv_field(text, field);
  }
  text += '\n';
  for (const AccessionFate& f : fates) {
    // Only NotFound and Unreadable rows are written; Read and Layout accessions were read.
    if (!lacking(f.fate)) continue;
    append_csv_field(text, f.accession);
    text += ',';
    append_csv_field(text, f.database);
    text += ',';
    append_csv_field(text, fate_text(f.fate));
    text += ',';
    append_csv_field(text, f.reason);
    text += '\n';
  }
  // The whole text is built first and handed over in one write before commit, so a failure while
  // building writes nothing.
  AtomicFile file(path);
  file.write(text);
  file.commit();
}

}  // namespace metaweave
