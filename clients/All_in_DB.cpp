/*
 * Routes mixed accession lists to the four metabolome sites by the marker text each accession
 * contains. kGroups fixes the order HMDB, LMDB, YMDB, T3DB used by get_info_ids, stat_db and
 * info_pages. Because both follow that order, info_pages lists pages in the order get_info_ids
 * reads them. PredProp_all and predprop_page instead choose one site from a db name through
 * site_of_db.
 */
#include "clients/All_in_DB.h"

#include "clients/HMDB.h"
#include "clients/LMDB.h"
#include "clients/T3DP.h"
#include "clients/YMDB.h"
#include "clients/core/error.h"
#include "clients/core/text.h"
#include "clients/metabolome/metabolome_site.h"
#include "clients/metabolome/sections.h"

namespace metaweave::All_in_DB {

namespace {

struct Group {
  // For T3DB the marker is "T3D" while its key is "T3DB", so the two fields are kept apart.
  const char* marker;  // the text an accession of this database contains
  const char* key;
  const MetabolomeSite* site;
};

constexpr Group kGroups[] = {
    {"HMDB", "HMDB", &kHmdbSite},
    {"LMDB", "LMDB", &kLmdbSite},
    {"YMDB", "YMDB", &kYmdbSite},
    {"T3D", "T3DB", &kT3dbSite},
};

bool contains(const std::string& text, const char* marker) {
  return text.find(marker) != std::string::npos;
}

}  // namespace

ResultTable get_info_ids(const std::vector<std::string>& list_ids) {
  ResultTable stacked;
  for (const Group& group : kGroups) {
    // The four tests are independent: an accession containing two markers is in two groups.
    std::vector<std::string> members;
    for (const auto& id : list_ids)
      if (contains(id, group.marker)) members.push_back(id);
    // A group with no members is skipped, so its site is never asked for records.
    if (members.empty()) continue;
    for (auto& record : general_info_records(*group.site, std::move(members)))
      append_rows_into(stacked, std::move(record));
  }
  return stacked;
}

std::vector<std::string> get_id_all(const std::string& search_by) {
  const std::string text = trim_white_space(search_by);
  std::vector<std::string> all = HMDB::Search(text, "metabolites");
  // The other three sites follow HMDB in this order, and their results are appended after it.
  for (auto* search : {LMDB::txtsearch, YMDB::txtsearch, T3DP::txtsearch}) {
    std::vector<std::string> found = search(text);
    all.insert(all.end(), found.begin(), found.end());
  }
  return all;
}

std::map<std::string, int> stat_db(const std::vector<std::string>& list_ids) {
  std::map<std::string, int> counts;
  // All four keys start at 0, so a database with no accessions still appears in the map.
  for (const Group& group : kGroups) counts[group.key] = 0;
  for (const auto& id : list_ids) {
    for (const Group& group : kGroups) {
      if (contains(id, group.marker)) {
        ++counts[group.key];
        // Unlike get_info_ids, an accession is counted once, under the first matching group. One
        // containing both "HMDB" and "LMDB" counts under HMDB only.
        break;
      }
    }
  }
  return counts;
}

std::vector<std::string> info_pages(const std::vector<std::string>& list_ids) {
  std::vector<std::string> pages;
  for (const Group& group : kGroups)
    for (const auto& id : list_ids)
      if (contains(id, group.marker) && !id.empty()) pages.push_back(group.site->entry_url(id));
  return pages;
}

namespace {
const MetabolomeSite* site_of_db(const std::string& db) {
  // The T3DB name accepted here is "T3D", matching the accession marker rather than the stat_db
  // key.
  return db == "HMDB"   ? &kHmdbSite
         : db == "LMDB" ? &kLmdbSite
         : db == "YMDB" ? &kYmdbSite
         : db == "T3D"  ? &kT3dbSite
                        : nullptr;
}
}  // namespace

std::string predprop_page(const std::string& accession, const std::string& db) {
  const MetabolomeSite* site = site_of_db(db);
  return site && !accession.empty() ? site->entry_url(accession) : std::string();
}

Generator<ResultTable> PredProp_all(std::vector<std::string> accessions, std::string db) {
  for (std::string& accession : accessions) {
    // The site is resolved inside the loop, so a bad db throws only when the first accession is
    // taken. An empty list yields nothing and raises no error.
    const MetabolomeSite* site = site_of_db(db);
    if (!site)
      throw ArgumentError("PredProp_all takes db as one of HMDB, LMDB, YMDB or T3D, not \"" + db +
                          "\"");
    require_accession(accession, "PredProp_all");
    // YMDB entries read their predicted properties from a separate section description; the other
    // three sites share kPredPropSection.
    co_yield section_table(*site, site == &kYmdbSite ? kYmdbPredPropSection : kPredPropSection,
                           accession);
  }
}

}  // namespace metaweave::All_in_DB
