#include "app/runs/lookup_runs.h"

#include <optional>
#include <variant>
#include <vector>

#include "app/runs/ids_columns.h"
#include "app/runs/run_entry.h"
#include "app/runs/run_thread.h"
#include "app/runs/tidy_lookup.h"
#include "clients/All_in_DB.h"
#include "clients/HMDB.h"
#include "clients/LMDB.h"
#include "clients/T3DP.h"
#include "clients/YMDB.h"
#include "clients/core/charset.h"
#include "clients/core/csv.h"
#include "clients/core/html_lists.h"
#include "clients/core/html_tables.h"
#include "clients/core/page_source.h"
#include "clients/core/stacked_csv.h"
#include "clients/metabolome/metabolome_site.h"

namespace metaweave {

namespace {

/// What the window is told between stages: a progress value or a status text.
using WindowUpdate = std::variant<int, const char*>;

void apply(RunHost& host, const WindowUpdate& update) {
  if (auto* value = std::get_if<int>(&update))
    host.progress(*value);
  else
    host.status(std::get<const char*>(update));
}

struct LookupStage {
  const char* file_prefix;
  Generator<ResultTable> (*operation)(std::vector<std::string>);
  int progress_when_stacked;
  std::vector<WindowUpdate> after_writing;
};

struct Lookup {
  const char* ids_column;
  const MetabolomeSite* site;
  std::vector<LookupStage> stages;
};

// The stages of each lookup, with what the window is told between them, exactly in this order.
const Lookup kHmdbLookup{kHmdbIdsColumn,
                         &kHmdbSite,
                         {{"Geninfo_", HMDB::Geninfo, 5, {7, 10}},
                          {"SynonymsData_", HMDB::SynonymsData, 20, {25, 30}},
                          {"ExpProp_", HMDB::ExpProp, 35, {40, "Loading.", 45}},
                          {"PredProp_", HMDB::PredProp, 50, {55, 60}},
                          {"AConcsData_", HMDB::AConcsData, 65, {70, "Loading..", 75}},
                          {"NConcsData_", HMDB::NConcsData, 80, {85, "Loading...", 90}},
                          {"Pathways_", HMDB::Pathways, 95, {100, "Done"}}}};

const Lookup kLmdbLookup{kLmdbIdsColumn,
                         &kLmdbSite,
                         {{"Geninfo_", LMDB::Geninfo, 5, {7, 10}},
                          {"SynonymsData_", LMDB::SynonymsData, 20, {25, 30}},
                          {"ExpProp_", LMDB::ExpProp, 35, {40, "Loading.", 45}},
                          {"PredProp_", LMDB::PredProp, 50, {55, 60}},
                          {"ConcsData_", LMDB::ConcsData, 65, {70, 100, "Done"}}}};

const Lookup kYmdbLookup{kYmdbIdsColumn,
                         &kYmdbSite,
                         {{"Geninfo_", YMDB::Geninfo, 5, {7, 30}},
                          {"ExpProp_", YMDB::ExpProp, 35, {40, "Loading.", 45}},
                          {"PredProp_", YMDB::PredProp, 50, {55, 100, "Done"}}}};

const Lookup kT3dbLookup{kT3dbIdsColumn,
                         &kT3dbSite,
                         {{"Geninfo_", T3DP::Geninfo, 5, {7, 30}},
                          {"ExpProp_", T3DP::ExpProp, 35, {40, "Loading.", 45}},
                          {"PredProp_", T3DP::PredProp, 50, {55, 100, "Done"}}}};

// The tables nested in the page's "Pathways" row, read from that row alone: an entry page is
// megabytes, and its tables were read once already for the sections.
std::vector<ResultTable> pathway_tables(const HttpResponse& page) {
  const std::string_view body = page.body;
  std::vector<ResultTable> tables;
  for (std::size_t at = body.find(">Pathways<"); at != std::string_view::npos;
       at = body.find(">Pathways<", at + 1)) {
    const std::size_t table = body.find("<table", at);
    const std::size_t row_end = body.find("</tr>", at);
    if (table == std::string_view::npos || row_end == std::string_view::npos || table > row_end)
      continue;  // no table of its own in the row
    const std::size_t end = body.find("</table>", table);
    if (end == std::string_view::npos) continue;
    for (ResultTable& found : parse_page_tables(body.substr(table, end + 8 - table), false,
                                                charset_of(page.content_type).c_str()))
      tables.push_back(std::move(found));
  }
  return tables;
}

// What the pages read hold beside their sections (their lists item by item, the pathways'
// ids), read again from the run's own pages: no request goes out for them.
void add_pages(LookupTidy& tidy, const MetabolomeSite& site,
               const std::vector<AccessionFate>& fates) {
  for (const AccessionFate& fate : fates) {
    if (lacking(fate.fate)) continue;
    const std::string url = site.entry_url(fate.accession);
    try {
      static const std::vector<std::string> kLists{"Cellular Locations", "Biospecimen Locations",
                                                   "Tissue Locations"};
      const HttpResponse page = page_source().get(url);
      tidy.add_page(fate.accession, labelled_lists(page, kLists), pathway_tables(page));
    } catch (const FetchError&) {
      // Read once already: a page the run cannot have again adds nothing here.
    }
  }
}

RunOutcome run_lookup(RunHost& host, const char* name, const Lookup& lookup) {
  return run_task(host, {name, true, lookup.ids_column}, [&lookup](TaskContext& task) {
    task.host.progress(3);
    // Every section reads the same entry pages; the first reads them from the site, and they
    // are all the lookup's network work.
    task.expect_pages(entry_urls(*lookup.site, task.ids), kPagesRead);
    std::optional<LookupTidy> tidy;
    if (task.tidy_on()) tidy.emplace();
    for (const LookupStage& stage : lookup.stages) {
      task.reading_for(stage.file_prefix + task.ids_file_name);
      // Stacked without a common grid: the pathways of a thousand accessions are a thousand
      // columns, each filled in its own accession's rows only.
      StackedCsv section;
      std::optional<ResultTable> kept;
      if (task.host.keeps_tables()) kept.emplace();
      for (auto& table : stage.operation(task.ids)) {
        if (kept) append_rows_into(*kept, table);
        if (tidy) tidy->add(stage.file_prefix, table);
        section.add(std::move(table));
      }
      task.host.progress(stage.progress_when_stacked);
      // Each file is written as soon as its section is complete, so a lookup that fails
      // part-way leaves what the earlier sections wrote.
      task.write_stack(section, kept ? &*kept : nullptr, stage.file_prefix + task.ids_file_name);
      // The tidy tables go before the last section's "Done".
      if (tidy && &stage == &lookup.stages.back()) {
        const std::vector<AccessionFate> fates = task.fates();
        add_pages(*tidy, *lookup.site, fates);
        task.write_tidy(std::move(*tidy).tables(fates, lookup.site->name));
      }
      for (const WindowUpdate& update : stage.after_writing) apply(task.host, update);
    }
  });
}

}  // namespace

RunOutcome SearchUsingID_all_database(RunHost& host) {
  return run_task(host, {__func__, true, kAllIdsColumn}, [](TaskContext& task) {
    task.host.progress(10);
    // The four sites side by side, each at its own pace.
    task.expect_pages(All_in_DB::info_pages(task.ids), kPagesRead);
    task.reading_for("Meta_weave_" + task.ids_file_name);
    ResultTable records = All_in_DB::get_info_ids(task.ids);
    task.host.progress(60);
    task.write_table(records, "Meta_weave_" + task.ids_file_name);
    // One row per accession asked, each from its own database, with its fate.
    if (task.tidy_on()) {
      LookupTidy tidy;
      tidy.add("Geninfo_", records);
      std::vector<TidyTable> tables = std::move(tidy).tables(task.fates(), "");
      tables.resize(1);  // the general information alone: the sections are not read here
      for (auto& row : tables.front().rows)
        if (std::holds_alternative<std::string>(row[0]) && std::get_if<std::string>(&row[1]) &&
            std::get<std::string>(row[1]).empty())
          for (const auto& [database, count] : All_in_DB::stat_db({std::get<std::string>(row[0])}))
            if (count) row[1] = database == "T3D" ? std::string("T3DB") : database;
      task.write_tidy(std::move(tables));
    }
    task.host.progress(100);
    task.host.status("Done");
  });
}

RunOutcome SearchUsingID_HMDB(RunHost& host) {
  return run_lookup(host, __func__, kHmdbLookup);
}
RunOutcome SearchUsingID_LMDB(RunHost& host) {
  return run_lookup(host, __func__, kLmdbLookup);
}
RunOutcome SearchUsingID_YMDB(RunHost& host) {
  return run_lookup(host, __func__, kYmdbLookup);
}
RunOutcome SearchUsingID_T3DB(RunHost& host) {
  return run_lookup(host, __func__, kT3dbLookup);
}

METAWEAVE_RUN_COMPANION(SearchUsingID_all_database)
METAWEAVE_RUN_COMPANION(SearchUsingID_HMDB)
METAWEAVE_RUN_COMPANION(SearchUsingID_LMDB)
METAWEAVE_RUN_COMPANION(SearchUsingID_YMDB)
METAWEAVE_RUN_COMPANION(SearchUsingID_T3DB)

namespace {
std::vector<std::string> files_of(const Lookup& lookup) {
  std::vector<std::string> files;
  for (const LookupStage& stage : lookup.stages)
    files.push_back(stage.file_prefix + std::string(kIdsFileName));
  return files;
}
}  // namespace

std::vector<RunEntry> lookup_run_entries() {
  const std::string ids(kIdsFileName);
  return {
      {METAWEAVE_RUN(SearchUsingID_all_database),
       "GUI_ALL",
       "Search using IDs",
       {"lookup", "all"},
       "all databases",
       {"Meta_weave_" + ids}},
      {METAWEAVE_RUN(SearchUsingID_HMDB),
       "GUI_HMDB",
       "Search using IDs",
       {"lookup", "hmdb"},
       "HMDB",
       files_of(kHmdbLookup)},
      {METAWEAVE_RUN(SearchUsingID_LMDB),
       "GUI_LMDB",
       "Search using IDs",
       {"lookup", "lmdb"},
       "LMDB",
       files_of(kLmdbLookup)},
      {METAWEAVE_RUN(SearchUsingID_YMDB),
       "GUI_YMDB",
       "Search using IDs",
       {"lookup", "ymdb"},
       "YMDB",
       files_of(kYmdbLookup)},
      {METAWEAVE_RUN(SearchUsingID_T3DB),
       "GUI_T3DB",
       "Search using IDs",
       {"lookup", "t3db"},
       "T3DB",
       files_of(kT3dbLookup)},
  };
}

}  // namespace metaweave
