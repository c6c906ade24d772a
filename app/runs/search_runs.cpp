/*
 * Runs the text searches and the molecular-weight searches: each run reads its dialog's fields,
 * asks a site (or all databases) for matching accessions, reads each accession's
 * general-information record, and writes the stacked records as a CSV plus, when tidy is on, a
 * tidy table. The four single-site text runs share query_run and the four mass runs share
 * mass_run, differing only by the site's searches and the file written. Each run passes its own
 * function name, which is also the name its companion registers. The rows at the end tie each run
 * to its dialog, button, command words, file and window title.
 */
#include "app/runs/search_runs.h"

#include <cmath>

#include "app/runs/fields.h"
#include "app/runs/run_entry.h"
#include "app/runs/run_thread.h"
#include "app/runs/tidy_records.h"
#include "clients/All_in_DB.h"
#include "clients/core/csv.h"
#include "clients/core/error.h"
#include "clients/core/text.h"
#include "clients/metabolome/searches.h"

namespace metaweave {

namespace {

// The general-information records of `found`, stacked; the terminal is told how many entry
// pages are read as they are.
ResultTable records_of(TaskContext& task, const SiteSearches& searches,
                       std::vector<std::string> found) {
  // The summary says how many were found; the bar and the status follow their pages.
  task.found = found.size();
  // The entry pages are announced before general_info_records reads them, so the terminal's count
  // is known before the first page comes in.
  task.expect_pages(entry_urls(*searches.site, found), kPagesRead);
  ResultTable records;
  // Each accession's record is appended in turn, so the table's rows follow the order the search
  // returned.
  for (auto& record : general_info_records(*searches.site, std::move(found)))
    append_rows_into(records, std::move(record));
  return records;
}

// The HMDB dialog opens with no search kind chosen; a run without one writes nothing.
std::string searcher_chosen(TaskContext& task) {
  const auto kind = task.form().choice(kSearchKindField);
  // A missing choice, or one outside 1 to the number of searchers, is rejected before any page is
  // read.
  if (!kind || *kind < 1 || *kind > static_cast<int>(kSearchers.size()))
    throw InputRejected(
        "Please choose what to search for: Metabolites, Diseases, pathways, Proteins or "
        "Reactions");
  // Choices count from 1 and the vector from 0: choice 3 gives kSearchers[2].
  return kSearchers[static_cast<std::size_t>(*kind - 1)];
}

// The tidy table of a search's records: one row per accession found, typed.
void write_tidy_records(TaskContext& task, const ResultTable& records) {
  // With tidy off nothing is written; the CSV from write_table is the run's only file.
  if (!task.tidy_on()) return;
  // The accession field is described as a string; the spectrum tables pass no such field.
  task.write_tidy({tidy_records("results", "What the search found, one accession a row", records,
                                TidyField{"accession", TidyType::String, "the accession found"})});
}

// A single-database query search: the site's text search, then the records of what it found.
RunOutcome query_run(RunHost& host, const char* name, const SiteSearches& searches,
                     const char* file) {
  return run_task(host, {name}, [&searches, file](TaskContext& task) {
    // HMDB maps its search kind first; the others have none.
    const std::string searcher = searches.searcher ? std::string() : searcher_chosen(task);
    task.host.progress(10);
    const std::string query = trim_white_space(task.form().text(kQueryField));
    std::vector<std::string> found = text_search(searches, query, searcher);
    // These sites' searches read the first results page only: say so where there are more.
    if (more_results_than_read(searches, query, searcher))
      task.host.note("The site has more results than its first page, which was read: " +
                     std::to_string(found.size()) +
                     " accessions are saved. A narrower query finds the others.");
    task.host.progress(40);
    // records_of also sets task.found from the accessions' count.
    ResultTable records = records_of(task, searches, std::move(found));
    task.host.progress(60);
    task.write_table(records, file);
    write_tidy_records(task, records);
    task.host.progress(100);
    task.host.status("Done");
  });
}

// A molecular-weight search: the site's mass listing, then the records of what it lists.
RunOutcome mass_run(RunHost& host, const char* name, const SiteSearches& searches) {
  return run_task(host, {name}, [&searches](TaskContext& task) {
    task.host.progress(10);
    const Form& form = task.form();
    // Each bound is named when it is no number; the order of the two is the search's own check.
    const auto bound = [&form](const char* field) {
      const auto value = read_decimal(form.text(field));
      if (!value)
        throw InputRejected(std::string(field) + " is not a number: \"" + form.text(field) + "\"");
      return *value;
    };
    // Start is read before end, so when both fields are not numbers the rejection names "Start
    // from".
    const double start = bound(kStartField);
    const double end = bound(kEndField);
    // Choice 2 gives "monoisotopic"; any other choice, or none, gives "molecular".
    const std::string type = form.choice(kMassKindField) == 2 ? "monoisotopic" : "molecular";
    std::vector<std::string> status;
    // Only sites whose searches take status filters get a status; the others search with an empty
    // list.
    if (searches.status_filters) {
      const auto chosen = form.choice(kStatusField);
      // Choice 2 is "detected", 3 is "expected"; 1, any other number or no choice gives
      // "quantified".
      status = {chosen == 2 ? "detected" : chosen == 3 ? "expected" : "quantified"};
    }
    task.host.progress(40);
    ResultTable records =
        records_of(task, searches, mass_search_accessions(searches, start, end, type, status));
    task.host.progress(60);
    task.host.progress(80);
    // All four mass runs write the same file name, whatever the site.
    task.write_table(records, "ChemQuery.csv");
    write_tidy_records(task, records);
    task.host.progress(100);
    task.host.status("Done");
  });
}

}  // namespace

RunOutcome SearchUsingQuery_HMDB(RunHost& host) {
  // __func__ makes the run's name "SearchUsingQuery_HMDB", the same string the companion registers
  // through #run.
  return query_run(host, __func__, kHmdbSearches, "Search.csv");
}
RunOutcome SearchUsingQuery_LMDB(RunHost& host) {
  return query_run(host, __func__, kLmdbSearches, "txtsearch.csv");
}
RunOutcome SearchUsingQuery_YMDB(RunHost& host) {
  return query_run(host, __func__, kYmdbSearches, "txtsearch.csv");
}
RunOutcome SearchUsingQuery_T3DB(RunHost& host) {
  return query_run(host, __func__, kT3dbSearches, "txtsearch.csv");
}

RunOutcome SearchUsingQuery_all_database(RunHost& host) {
  return run_task(host, {__func__}, [](TaskContext& task) {
    task.host.progress(10);
    const std::string query = trim_white_space(task.form().text(kQueryField));
    // Unlike the single-site runs, this one rejects an empty query itself, after trimming: a query
    // of only spaces is rejected here.
    if (query.empty()) throw InputRejected("Please insert a search query");
    const std::vector<std::string> found = All_in_DB::get_id_all(query);
    task.host.progress(40);
    // As in records_of, the info pages are announced before get_info_ids reads them.
    task.expect_pages(All_in_DB::info_pages(found), kPagesRead);
    ResultTable records = All_in_DB::get_info_ids(found);
    task.host.progress(60);
    task.write_table(records, "txtsearch_Metaweave.csv");
    write_tidy_records(task, records);
    task.host.progress(100);
    task.host.status("Done");
  });
}

RunOutcome ChemQuery_HMBB_run(RunHost& host) {
  return mass_run(host, __func__, kHmdbSearches);
}
RunOutcome ChemQuery_LMBB_run(RunHost& host) {
  return mass_run(host, __func__, kLmdbSearches);
}
RunOutcome ChemQuery_YMDB_run(RunHost& host) {
  return mass_run(host, __func__, kYmdbSearches);
}
RunOutcome ChemQuery_T3DB_run(RunHost& host) {
  return mass_run(host, __func__, kT3dbSearches);
}

// Each line defines the _thread function declared in the header, starting its run on a new thread
// under the run's name.
METAWEAVE_RUN_COMPANION(SearchUsingQuery_HMDB)
METAWEAVE_RUN_COMPANION(SearchUsingQuery_LMDB)
METAWEAVE_RUN_COMPANION(SearchUsingQuery_YMDB)
METAWEAVE_RUN_COMPANION(SearchUsingQuery_T3DB)
METAWEAVE_RUN_COMPANION(SearchUsingQuery_all_database)
METAWEAVE_RUN_COMPANION(ChemQuery_HMBB_run)
METAWEAVE_RUN_COMPANION(ChemQuery_LMBB_run)
METAWEAVE_RUN_COMPANION(ChemQuery_YMDB_run)
METAWEAVE_RUN_COMPANION(ChemQuery_T3DB_run)

std::vector<RunEntry> search_run_entries() {
  // Every row here writes a single file, so file is wrapped as a one-element list.
  const auto row = [](const char* name, RunFunction run, RunCompanion companion, const char* dialog,
                      const char* button, std::vector<std::string> command, const char* database,
                      const char* file, const char* opened_by) {
    return RunEntry{name,     run,    companion, dialog, button, std::move(command),
                    database, {file}, opened_by};
  };
  // The command words, e.g. {"mass", "t3db"}, are what run_for_command matches; the last field
  // gives the title, e.g. "Searching by query (HMDB)".
  return {
      row(METAWEAVE_RUN(SearchUsingQuery_all_database), "tesxt_toplevel_all", "Search",
          {"search", "all"}, "all databases", "txtsearch_Metaweave.csv",
          "Search using Metabolic Name"),
      row(METAWEAVE_RUN(SearchUsingQuery_HMDB), "search_toplevel_hmdb", "Run", {"search", "hmdb"},
          "HMDB", "Search.csv", "Searching by query"),
      row(METAWEAVE_RUN(SearchUsingQuery_LMDB), "search_toplevel_lmdb", "Run", {"search", "lmdb"},
          "LMDB", "txtsearch.csv", "Searching by query"),
      row(METAWEAVE_RUN(SearchUsingQuery_YMDB), "search_toplevel_ymdb", "Run", {"search", "ymdb"},
          "YMDB", "txtsearch.csv", "Searching by query"),
      row(METAWEAVE_RUN(SearchUsingQuery_T3DB), "search_toplevel_t3db", "Run", {"search", "t3db"},
          "T3DB", "txtsearch.csv", "Searching by query"),
      row(METAWEAVE_RUN(ChemQuery_HMBB_run), "ChemQuery_toplevel_hmdb", "Run", {"mass", "hmdb"},
          "HMDB", "ChemQuery.csv", "Search by MW"),
      row(METAWEAVE_RUN(ChemQuery_LMBB_run), "ChemQuery_toplevel_lmdb", "Run", {"mass", "lmdb"},
          "LMDB", "ChemQuery.csv", "Search by MW"),
      row(METAWEAVE_RUN(ChemQuery_YMDB_run), "ChemQuery_toplevel_ymdb", "Run", {"mass", "ymdb"},
          "YMDB", "ChemQuery.csv", "Search by MW"),
      row(METAWEAVE_RUN(ChemQuery_T3DB_run), "ChemQuery_toplevel_t3db", "Run", {"mass", "t3db"},
          "T3DB", "ChemQuery.csv", "Search by MW"),
  };
}

}  // namespace metaweave
