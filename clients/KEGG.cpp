/*
 * Looks up the KEGG pathways of compounds by fetching their flat-file entries from the KEGG REST
 * "get" service and turning each entry's PATHWAY field into a two-column ResultTable.
 * fetch_entries builds one URL for a group of ids, reads a 404 as an empty map, and indexes the
 * entries of the answer by their ENTRY id. pathway_table turns one entry, or none, into rows.
 * get_pathway_kegg does this for one id. get_pathways_kegg first asks for each distinct valid id
 * in groups, records each failed group's exception against its ids, and then builds one
 * CompoundPathways per input compound, in input order.
 */
#include "clients/KEGG.h"

#include <algorithm>
#include <map>

#include "clients/core/error.h"
#include "clients/core/html_tables.h"
#include "clients/core/sites.h"
#include "clients/core/text.h"
#include "clients/kegg_flat_file.h"

namespace metaweave::KEGG {

namespace {

ResultTable pathway_table(std::string_view entry, const std::string& compound_id,
                          const std::string& DB_id) {
  ResultTable table;
  table.columns = {std::string("Pathway"), std::string("KEGG Compound ID")};
  // An empty entry gives the two columns and no rows. It arises from an invalid id, a 404, or an
  // id the answer left out.
  if (entry.empty()) return table;
  for (std::string& cell : pathway_cells(entry))
    table.add_row(DB_id, {Cell(std::move(cell)), Cell(compound_id)});
  return table;
}

// The entries that KEGG sends for `ids` (valid, distinct), by the id on their ENTRY lines. A
// 404 answer is the answer without entries: KEGG holds none of them.
std::string entries_url(const std::vector<std::string>& ids) {
  std::string url = kegg_rest() + "/get/";
  // The ids are joined by "+cpd:", so {"C00031", "C00022"} gives "…/get/cpd:C00031+cpd:C00022".
  for (std::size_t i = 0; i < ids.size(); ++i) url += (i ? "+cpd:" : "cpd:") + ids[i];
  return url;
}

std::map<std::string, std::string> fetch_entries(const std::vector<std::string>& ids) {
  const std::string url = entries_url(ids);
  std::string answer;
  try {
    answer = fetch_page_text(url);
  } catch (const FetchError& e) {
    // Only status 404 means KEGG holds none of the ids; every other failure goes on to the caller.
    if (e.cause() == FetchError::Cause::HttpStatus && e.http_status() == 404) return {};
    throw;
  }
  std::map<std::string, std::string> entries;
  bool any_entry = false;
  for (std::string_view entry : flat_file_entries(answer)) {
    std::string id = entry_id(entry);
    // An entry whose id cannot be read is skipped and does not count as an entry for the check
    // below.
    if (id.empty()) continue;
    any_entry = true;
    // If the answer repeats an id, emplace keeps its first entry.
    entries.emplace(std::move(id), std::string(entry));
  }
  // An answer that holds no entry at all is not KEGG's word that it holds none (that is a
  // 404): an error page or a proxy's notice must not read as "no pathway".
  if (!any_entry)
    throw FetchError(FetchError::Cause::NoTable, url,
                     "the KEGG answer at " + url + " holds no flat-file entry");
  return entries;
}

}  // namespace

bool is_compound_id(const std::string& text) {
  // "C00031" passes. "cpd:C00031" and "NaN" fail on their length before any character is looked
  // at.
  if (text.size() != 6 || text[0] != 'C') return false;
  for (std::size_t i = 1; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

ResultTable get_pathway_kegg(const std::string& compund_ID, const std::string& DB_id) {
  // An invalid id makes no request and gets the table without rows.
  if (!is_compound_id(compund_ID)) return pathway_table({}, compund_ID, DB_id);
  const auto entries = fetch_entries({compund_ID});
  const auto it = entries.find(compund_ID);
  return pathway_table(it == entries.end() ? std::string_view() : it->second, compund_ID, DB_id);
}

const ResultTable& CompoundPathways::get() const {
  // failure is set only by get_pathways_kegg, when the compound's group request threw; otherwise
  // table holds a value.
  if (failure) std::rethrow_exception(failure);
  return *table;
}

std::vector<CompoundPathways> get_pathways_kegg(const std::vector<Compound>& compounds) {
  std::vector<std::string> valid;
  for (const Compound& c : compounds)
    if (is_compound_id(c.compound_id)) valid.push_back(c.compound_id);
  // Duplicates collapse here, so each id is asked for once even when several compounds share it.
  const std::vector<std::string> ids = first_of_each(valid);  // in order of first appearance

  std::map<std::string, std::string> entries;
  std::map<std::string, std::pair<std::exception_ptr, std::string>> failures;  // and the URL
  // With 23 ids the groups start at 0, 10 and 20; the last ends at min(23, 30) = 23 and holds
  // three ids.
  for (std::size_t from = 0; from < ids.size(); from += kEntriesPerRequest) {
    const std::vector<std::string> group(
        ids.begin() + static_cast<std::ptrdiff_t>(from),
        ids.begin() + static_cast<std::ptrdiff_t>(std::min(ids.size(), from + kEntriesPerRequest)));
    try {
      entries.merge(fetch_entries(group));
    } catch (const Error&) {
      for (const std::string& id : group)
        failures[id] = {std::current_exception(), entries_url(group)};
    }
  }

  std::vector<CompoundPathways> results;
  results.reserve(compounds.size());
  for (const Compound& c : compounds) {
    CompoundPathways result;
    // Compounds that share an id share that id's failure or entry.
    if (auto failed = failures.find(c.compound_id); failed != failures.end()) {
      result.failure = failed->second.first;
      result.url = failed->second.second;
    } else {
      const auto it = is_compound_id(c.compound_id) ? entries.find(c.compound_id) : entries.end();
      const std::string_view entry = it == entries.end() ? std::string_view() : it->second;
      result.table = pathway_table(entry, c.compound_id, c.DB_id);
      // map_ids stays empty when there is no entry.
      if (!entry.empty()) result.map_ids = pathway_map_ids(entry);
    }
    results.push_back(std::move(result));
  }
  return results;
}

}  // namespace metaweave::KEGG
