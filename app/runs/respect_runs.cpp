/*
 * Four ReSpect runs, each handed to run_task as a lambda that reports progress, reads pages and
 * writes its tables into the output folder. The ID and keyword searches both go through
 * stacked_records. It tells the task which record pages to expect before AccData reads them, then
 * stacks the records into one CSV table and, on request, fills the fields and peaks tidy tables.
 * The peak run draws one PNG per accession that passes is_respect_accession and names the rest in
 * a note. The KEGG run turns each record's linked compounds into (compound, accession) pairs for
 * kegg_pathway_table.
 */
#include "app/runs/respect_runs.h"

#include <algorithm>

#include "app/runs/chart_look.h"
#include "app/runs/fields.h"
#include "app/runs/ids_columns.h"
#include "app/runs/kegg_table.h"
#include "app/runs/run_entry.h"
#include "app/runs/run_thread.h"
#include "app/runs/tidy_records.h"
#include "charts/peak_chart.h"
#include "clients/core/csv.h"
#include "clients/core/error.h"
#include "clients/core/page_source.h"
#include "clients/core/text.h"
#include "clients/respectDB.h"

namespace metaweave {

namespace {

constexpr const char* kIdsColumn = kRespectIdsColumn;

// The records of `accessions`, stacked in order (an unreadable page gives its empty record,
// named to the run).
// The records of `accessions` stacked; with the tidy tables asked for, their fields and peaks
// go to `tidy` too.
ResultTable stacked_records(TaskContext& task, const std::vector<std::string>& accessions,
                            std::vector<TidyTable>* tidy = nullptr) {
  // Empty accessions get no expected page, but AccData is still handed the whole list, blanks
  // included.
  std::vector<std::string> pages;
  for (const std::string& accession : accessions)
    if (!accession.empty()) pages.push_back(respectDB::record_url(accession));
  task.expect_pages(pages, kPagesRead);
  ResultTable records;
  // Both tidy tables are built on every call, but they are filled and handed out only when `tidy`
  // is non-null.
  TidyTable fields = respect_fields_table(), peaks = respect_peaks_table();
  for (respectDB::Spectrum& spectrum : respectDB::AccData(accessions)) {
    if (tidy) {
      add_respect_record(fields, spectrum.record);
      // Peaks are keyed by the record's first row label, so a record without row labels adds its
      // fields but no peaks.
      if (!spectrum.record.row_labels.empty())
        add_respect_peaks(peaks, row_label_text(spectrum.record.row_labels.front()),
                          spectrum.peaks);
    }
    // The record is moved only here, after the tidy tables have read it; moving it earlier would
    // leave them reading a moved-from record.
    append_rows_into(records, std::move(spectrum.record));
  }
  if (tidy) *tidy = {std::move(fields), std::move(peaks)};
  return records;
}

// The peak charts' dpi: the default, as the window draws them; the command line may say
// otherwise.
int peak_dpi(TaskContext& task) {
  const Form& form = task.form();
  // A form without the dpi field takes kDefaultDpi. Otherwise the trimmed text must be a whole
  // number of at least 1: " 300 " gives 300, while "0" or "abc" throw InputRejected before any
  // page is asked.
  if (!form.holds(kDpiField)) return kDefaultDpi;
  const std::string text = trim_white_space(form.text(kDpiField));
  const auto dpi = read_whole_number(text);
  if (!dpi || *dpi < 1)
    throw InputRejected("The dpi must be a whole number from 1 up: \"" + text + "\" is not.");
  return *dpi;
}

}  // namespace

RunOutcome SearchUsingID_respectDB(RunHost& host) {
  return run_task(host, {__func__, true, kIdsColumn}, [](TaskContext& task) {
    task.host.progress(10);
    std::vector<TidyTable> tidy;
    // With tidy off, `tidy` stays empty and write_tidy below is handed an empty list.
    ResultTable records = stacked_records(task, task.ids, task.tidy_on() ? &tidy : nullptr);
    task.host.progress(50);
    // The file is named after the IDs file, matching "AccData_" + kIdsFileName in this run's row.
    task.write_table(records, "AccData_" + task.ids_file_name);
    task.write_tidy(tidy);
    task.host.progress(70);
    task.host.progress(100);
    task.host.status("Done");
  });
}

RunOutcome Draw_peak_respectDB(RunHost& host) {
  return run_task(host, {__func__, true, kIdsColumn}, [](TaskContext& task) {
    task.host.progress(10);
    const int dpi = peak_dpi(task);
    std::vector<std::string> pages;
    for (const std::string& accession : task.ids)
      if (respectDB::is_respect_accession(accession))
        pages.push_back(respectDB::record_url(accession));
    // Only accessions that pass the check are expected, the same set the loop below draws, and the
    // bar moves towards 60 meanwhile.
    task.expect_pages(pages, 60);
    std::vector<std::string> refused;
    for (const std::string& accession : task.ids) {
      // Only ReSpect accessions name a file: anything else could name one outside the folder.
      if (!respectDB::is_respect_accession(accession)) {
        refused.push_back(accession);
        continue;
      }
      const auto path = task.output(accession + ".png");
      // draw_peak is given only the folder of `path`, not the file path itself; the second
      // callback of read_or_absorb does nothing.
      read_or_absorb(
          accession, respectDB::record_url(accession),
          [&] {
            respectDB::draw_peak(accession, {.save_in_folder = path.parent_path(), .dpi = dpi});
          },
          [] {});
    }
    // The numbers behind the charts: each record's peaks, read again from the run's own pages.
    if (task.tidy_on()) {
      TidyTable peaks = respect_peaks_table();
      // Each accession gets its own AccData call, so its peaks are filed under the accession as
      // asked rather than under a row label.
      for (const std::string& accession : task.ids)
        if (respectDB::is_respect_accession(accession))
          read_or_absorb(
              accession, respectDB::record_url(accession),
              [&] {
                for (respectDB::Spectrum& spectrum : respectDB::AccData({accession}))
                  add_respect_peaks(peaks, accession, spectrum.peaks);
              },
              [] {});
      task.write_tidy({std::move(peaks)});
    }
    if (!refused.empty()) {
      std::string names;
      // Each name is quoted and the names are comma-joined: refused {a, b} gives "a", "b".
      for (const std::string& r : refused) names += (names.empty() ? "\"" : ", \"") + r + "\"";
      task.host.note(
          std::to_string(refused.size()) +
          (refused.size() == 1 ? " accession was" : " accessions were") +
          " not drawn, being no ReSpect accession (capital letters, then digits): " + names);
    }
    task.host.progress(60);
    task.host.progress(100);
    task.host.status("Done");
  });
}

RunOutcome Search_keyword_respectDB(RunHost& host) {
  return run_task(host, {__func__, true}, [](TaskContext& task) {
    task.host.progress(10);
    task.host.status("Loading");
    const Form& form = task.form();
    // Each of the four dialog fields is trimmed before it is handed to Keyword.
    const auto field = [&](const char* name) { return trim_white_space(form.text(name)); };
    const respectDB::KeywordResult found =
        respectDB::Keyword(field(kCompoundNameField), field(kCompoundFormulaField),
                           field(kCompoundExactMassField), field(kCompoundToleranceField));
    task.host.progress(60);
    if (found.no_match) {
      // The site's own sentence, and a file without rows: a "Keyword.csv" of an earlier search
      // must not be taken for this one's result.
      task.write_table(ResultTable{}, "Keyword.csv");
      task.host.progress(100);
      task.host.status("Done");
      // On no match, the run writes the empty table, marks that it shows its own box, shows the
      // site's message, and returns before any record is read.
      task.boxes_own_results = true;
      task.host.message(Box::Information, "Information", found.message);
      return;
    }
    std::vector<TidyTable> tidy;
    ResultTable records = stacked_records(task, found.accessions, task.tidy_on() ? &tidy : nullptr);
    task.host.progress(90);
    task.write_table(records, "Keyword.csv");
    task.write_tidy(tidy);
    task.host.progress(100);
    task.host.status("Done");
  });
}

RunOutcome Kegg_pathway_resDB(RunHost& host) {
  return run_task(host, {__func__, true, kIdsColumn}, [](TaskContext& task) {
    task.host.progress(10);
    task.host.status("Loading");
    // Each record's linked compounds; a record read again keeps its place and takes the later
    // links. A record that links two compounds is asked for both.
    std::vector<std::pair<std::string, std::vector<std::string>>> links;
    for (respectDB::KeggLinks& record : respectDB::linked_kegg_compounds(task.ids)) {
      // Progress is set to the same 30 for every record read; it only confirms that the run is
      // moving.
      task.host.progress(30);
      // A record with no linked compounds is dropped; it neither adds a new entry nor replaces an
      // earlier one.
      if (record.compounds.empty()) continue;
      auto seen = std::find_if(links.begin(), links.end(),
                               [&](const auto& l) { return l.first == record.accession; });
      if (seen != links.end())
        seen->second = std::move(record.compounds);
      else
        links.emplace_back(record.accession, std::move(record.compounds));
    }
    task.host.progress(40);
    std::vector<std::pair<std::string, std::string>> compounds;
    // Each linked compound becomes a pair with its record: links {R1: [C1, C2]} give (C1, R1) and
    // (C2, R1), so one record can add several rows to the pathway table.
    for (const auto& [accession, ids] : links)
      for (const std::string& id : ids) compounds.emplace_back(id, accession);
    std::vector<std::string> map_ids;
    ResultTable stacked = kegg_pathway_table(task, compounds, &map_ids);
    task.host.progress(100);
    task.write_table(stacked, "Kegg_pathway.csv");
    if (task.tidy_on()) task.write_tidy({tidy_kegg_pathways(stacked, map_ids)});
    // The result is shown before "Done", as in the other KEGG runs.
    task.show_result();
    task.host.status("Done");
  });
}

METAWEAVE_RUN_COMPANION(SearchUsingID_respectDB)
METAWEAVE_RUN_COMPANION(Draw_peak_respectDB)
METAWEAVE_RUN_COMPANION(Search_keyword_respectDB)
METAWEAVE_RUN_COMPANION(Kegg_pathway_resDB)

std::vector<RunEntry> respect_run_entries() {
  // Three rows start from the same "GUI_Res" window and are told apart by their button text;
  // "ACCESSION.png" names the per-accession charts of the peak run.
  return {
      {METAWEAVE_RUN(SearchUsingID_respectDB),
       "GUI_Res",
       "Search using IDs",
       {"respect", "records"},
       "ReSpect",
       {"AccData_" + std::string(kIdsFileName)}},
      {METAWEAVE_RUN(Draw_peak_respectDB),
       "GUI_Res",
       "Draw peaks",
       {"respect", "peaks"},
       "ReSpect",
       {"ACCESSION.png"}},
      {METAWEAVE_RUN(Search_keyword_respectDB),
       "Keyword_toplevel_res",
       "Search",
       {"respect", "keyword"},
       "ReSpect",
       {"Keyword.csv"},
       "Searching by Keywords"},
      {METAWEAVE_RUN(Kegg_pathway_resDB),
       "GUI_Res",
       "KEGG pathways",
       {"kegg", "respect"},
       "ReSpect",
       {"Kegg_pathway.csv"}},
  };
}

}  // namespace metaweave
