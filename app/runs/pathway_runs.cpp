#include "app/runs/pathway_runs.h"

#include <algorithm>
#include <map>
#include <set>

#include "app/runs/ids_columns.h"
#include "app/runs/kegg_table.h"
#include "app/runs/run_entry.h"
#include "app/runs/run_thread.h"
#include "app/runs/tidy_records.h"
#include "charts/get_data_plot.h"
#include "clients/HMDB.h"
#include "clients/KEGG.h"
#include "clients/SMPDB.h"
#include "clients/core/csv.h"
#include "clients/core/error.h"
#include "clients/core/page_source.h"
#include "clients/core/sites.h"
#include "clients/core/text.h"
#include "clients/metabolome/metabolome_site.h"

namespace metaweave {

namespace {

using Fetcher = Generator<ResultTable> (*)(std::vector<std::string>, std::string);

// The subject filters of the SMPDB dialog, by choice 1 to 6; no choice: no filter.
const std::vector<std::string> kSmpdbFilters{"Physiological",   "Metabolic",   "Signaling",
                                             "Drug+Metabolism", "Drug+Action", "Disease"};

std::string chosen_filter(const Form& form) {
  const auto choice = form.choice(kSmpdbFilterField);
  if (!choice || *choice < 1 || *choice > static_cast<int>(kSmpdbFilters.size())) return {};
  return kSmpdbFilters[static_cast<std::size_t>(*choice - 1)];
}

// The "Common Name" of each accession from its general-information record ("NaN" where its
// page could not be read). The records are paired with the accessions by position, one record
// per accession as asked: a record is labelled with the page's own identifier, which need not be
// the accession as asked (the site answers the old five-digit "HMDB00122" with the page of
// HMDB0000122).
std::map<std::string, std::string> common_names(const std::vector<std::string>& accessions) {
  std::map<std::string, std::string> names;
  std::size_t at = 0;
  for (ResultTable& record : HMDB::Geninfo(accessions)) {
    const auto column = record.find_column(std::string("Common Name"));
    if (at < accessions.size())
      names[accessions[at++]] =
          column && record.row_count() ? cell_text(record.rows.at(0)[*column]) : "NaN";
  }
  for (; at < accessions.size(); ++at) names[accessions[at]] = "NaN";
  return names;
}

// The metabolites table: one column per pathway name, in first-seen order, each holding its
// names sorted by character code; shorter columns padded with missing cells.
ResultTable metabolites_table(const std::vector<SMPDB::MemberMapping>& mappings) {
  std::vector<std::pair<std::string, std::vector<std::string>>> columns;
  for (const SMPDB::MemberMapping& m : mappings) {
    std::vector<std::string> names = m.metabolites;
    std::sort(names.begin(), names.end());
    auto same = std::find_if(columns.begin(), columns.end(),
                             [&](const auto& c) { return c.first == m.pathway_name; });
    // A later pathway of the same name replaces its list and keeps its place.
    if (same != columns.end())
      same->second = std::move(names);
    else
      columns.emplace_back(m.pathway_name, std::move(names));
  }
  ResultTable table;
  std::size_t rows = 0;
  for (const auto& [name, names] : columns) {
    table.columns.emplace_back(name);
    rows = std::max(rows, names.size());
  }
  for (std::size_t r = 0; r < rows; ++r) {
    std::vector<Cell> cells;
    for (const auto& [name, names] : columns)
      cells.push_back(r < names.size() ? Cell{names[r]} : Cell{});
    table.add_row(static_cast<long long>(r), std::move(cells));
  }
  return table;
}

// Each accession once, at its first place, with the pathways SMPDB finds for it.
using PathwaysFound = std::vector<std::pair<std::string, std::vector<std::string>>>;

struct Searches {
  PathwaysFound found;
  std::vector<std::string> refused;  // the searches SMPDB answered with an error status
};

// Each accession of the IDs file once, blanks at its ends removed, at its first place.
std::vector<std::string> distinct_accessions(const std::vector<std::string>& ids) {
  std::vector<std::string> trimmed;
  for (const std::string& id : ids) trimmed.push_back(trim_white_space(id));
  return first_of_each(trimmed);
}

// The first results page of each accession's search, in the order the searches are made.
std::vector<std::string> first_search_pages(const std::vector<std::string>& accessions,
                                            const std::string& filter) {
  std::vector<std::string> pages;
  for (const std::string& accession : accessions)
    pages.push_back(SMPDB::search_url(accession, filter, 1));
  return pages;
}

// One search per accession. A search that SMPDB answers with an error status is noted and the
// others are still asked; any other failure ends the run at once.
Searches search_pathways(const std::vector<std::string>& accessions, const std::string& filter) {
  Searches searches;
  PathwaysFound& found = searches.found;
  for (const std::string& accession : accessions) {
    try {
      found.emplace_back(accession, SMPDB::find_smpdb_ids(accession, filter));
    } catch (const FetchError& e) {
      if (e.cause() != FetchError::Cause::HttpStatus) throw;
      searches.refused.push_back(accession + ": " + e.what());
      found.emplace_back(accession, std::vector<std::string>{});
    }
  }
  return searches;
}

// The refused searches, named together in one failure.
void fail_if_refused(const std::vector<std::string>& refused) {
  if (refused.empty()) return;
  std::string all;
  for (const std::string& r : refused) all += "\n" + r;
  throw Error("SMPDB could not search for " + std::to_string(refused.size()) +
              (refused.size() == 1 ? " accession:" : " accessions:") + all);
}

// Every distinct pathway, in first-seen order.
std::vector<std::string> distinct_pathways(const PathwaysFound& found) {
  std::vector<std::string> pathways;
  for (const auto& [accession, ids] : found)
    pathways.insert(pathways.end(), ids.begin(), ids.end());
  return first_of_each(pathways);
}

// What the rest of the run reads, in its order: SMPDB's exports of each pathway, then HMDB's
// entry pages of the accessions with a pathway, fetched side by side.
std::vector<std::string> pages_after_the_searches(const std::vector<std::string>& pathways,
                                                  const std::vector<std::string>& accessions,
                                                  bool images, bool members) {
  std::vector<std::string> pages;
  for (const char* type :
       {"pwml_markup", images ? "simple_vector_image" : nullptr, members ? "owl_markup" : nullptr})
    if (type)
      for (const std::string& id : pathways) pages.push_back(SMPDB::export_url(id, type));
  for (std::string& page : entry_urls(kHmdbSite, accessions)) pages.push_back(std::move(page));
  return pages;
}

// The members of each pathway, read from its BioPAX export.
std::vector<SMPDB::MemberMapping> pathway_members(const std::vector<std::string>& pathways) {
  std::vector<SMPDB::MemberMapping> mappings;
  for (const std::string& id : pathways) {
    const SMPDB::BioPaxExport exported = SMPDB::smpdb_id_to_file_metabolits(id);
    mappings.push_back(SMPDB::parse_BioPAX(exported.document, exported.smpdb_id));
  }
  return mappings;
}

// SMPDB_HMDB_pathway.csv: a row per accession and pathway found for it.
ResultTable pathway_rows(const PathwaysFound& found,
                         const std::map<std::string, std::string>& common,
                         const std::map<std::string, std::string>& names) {
  ResultTable rows;
  rows.columns = {std::string("HMDB id"), std::string("Common Name"), std::string("SMPDB id"),
                  std::string("Pathway")};
  long long label = 0;
  for (const auto& [accession, ids] : found)
    for (const std::string& id : ids)
      rows.add_row(label++, {accession, common.at(accession), id, names.at(id)});
  return rows;
}

}  // namespace

RunOutcome SMPDB_run_HMDB(RunHost& host) {
  return run_task(host, {__func__, true, kHmdbIdsColumn}, [](TaskContext& task) {
    task.host.progress(10);
    const Form& form = task.form();
    const bool images = form.checked(kSmpdbImageField);
    const bool members = form.checked(kSmpdbMembersField);

    // The searches' first pages are fetched ahead, so that a long list's searches are counted
    // and timed on the status line while the bar moves towards 40.
    const std::string filter = chosen_filter(form);
    const std::vector<std::string> asked = distinct_accessions(task.ids);
    task.expect_pages(first_search_pages(asked, filter), 40);
    const Searches searches = search_pathways(asked, filter);
    task.host.progress(40);
    fail_if_refused(searches.refused);
    const PathwaysFound& found = searches.found;
    const std::vector<std::string> pathways = distinct_pathways(found);
    std::vector<std::string> accessions;
    for (const auto& [accession, ids] : found)
      if (!ids.empty()) accessions.push_back(accession);
    task.expect_pages(pages_after_the_searches(pathways, accessions, images, members), kPagesRead);
    std::map<std::string, std::string> names;
    for (const std::string& id : pathways) names[id] = SMPDB::get_pathway_name(id);
    task.host.progress(60);
    task.host.progress(80);

    int progress = 80;
    if (images) {
      task.host.progress(progress += 10);
      // One file per pathway; a pathway of several accessions is the same image.
      for (const std::string& id : pathways)
        SMPDB::smpdb_download_image(id, "simple_vector_image", task.output(id + ".svg"));
    }
    std::vector<SMPDB::MemberMapping> mappings;
    if (members) {
      task.host.progress(progress += 10);
      mappings = pathway_members(pathways);
      task.write_table(metabolites_table(mappings), "SMPDB_HMDB_metabolites.csv");
    }
    const ResultTable rows = pathway_rows(found, common_names(accessions), names);
    task.write_table(rows, "SMPDB_HMDB_pathway.csv");
    // By the pathways' ids: two pathways of one name keep their own members here.
    if (task.tidy_on())
      task.write_tidy(tidy_smpdb(rows, mappings, members ? pathways : std::vector<std::string>{}));
    task.host.progress(100);
    task.host.status("Done");
  });
}

namespace {

RunOutcome kegg_run(RunHost& host, const char* name, const char* column, const MetabolomeSite& site,
                    Fetcher fetcher, const char* label) {
  return run_task(host, {name, true, column}, [&site, fetcher, label](TaskContext& task) {
    // The frame asked for the IDs file before this: the progress value comes after it here.
    task.host.progress(10);
    task.host.status("Loading");
    // Then a KEGG request for every ten compounds: the entry pages are most of the work.
    task.expect_pages(entry_urls(site, task.ids), 80);
    // One row per accession: a label repeated on an entry page gives further rows, which are
    // not the accession's compound.
    std::vector<std::pair<std::string, std::string>> compounds;
    for (ResultTable& field : fetcher(task.ids, label)) {
      task.host.progress(30);
      compounds.emplace_back(cell_text(field.rows.at(0).at(1)),
                             row_label_text(field.row_labels.at(0)));
    }
    task.host.progress(40);
    std::vector<std::string> map_ids;
    ResultTable stacked = kegg_pathway_table(task, compounds, &map_ids);
    task.host.progress(100);
    task.write_table(stacked, "Kegg_pathway.csv");
    if (task.tidy_on()) task.write_tidy({tidy_kegg_pathways(stacked, map_ids)});
    // The box first, then "Done".
    task.show_result();
    task.host.status("Done");
  });
}

}  // namespace

RunOutcome Kegg_pathways_LMDB(RunHost& host) {
  return kegg_run(host, __func__, kLmdbIdsColumn, kLmdbSite, get_data_plot::Geninfo_LMDB,
                  "Kegg Compound ID");
}

RunOutcome Kegg_pathways_T3DB(RunHost& host) {
  return kegg_run(host, __func__, kT3dbIdsColumn, kT3dbSite, get_data_plot::Geninfo_T3DB,
                  "KEGG ID");
}

METAWEAVE_RUN_COMPANION(SMPDB_run_HMDB)
METAWEAVE_RUN_COMPANION(Kegg_pathways_LMDB)
METAWEAVE_RUN_COMPANION(Kegg_pathways_T3DB)

std::vector<RunEntry> pathway_run_entries() {
  return {
      {METAWEAVE_RUN(SMPDB_run_HMDB),
       "smpdb_toplevel_hmdb",
       "Run",
       {"smpdb"},
       "HMDB",
       {"SMPDB_HMDB_pathway.csv", "SMPDB_HMDB_metabolites.csv"},
       "Get SMPDB pathway"},
      {METAWEAVE_RUN(Kegg_pathways_LMDB),
       "GUI_LMDB",
       "KEGG pathways",
       {"kegg", "lmdb"},
       "LMDB",
       {"Kegg_pathway.csv"}},
      {METAWEAVE_RUN(Kegg_pathways_T3DB),
       "GUI_T3DB",
       "KEGG pathways",
       {"kegg", "t3db"},
       "T3DB",
       {"Kegg_pathway.csv"}},
  };
}

}  // namespace metaweave
