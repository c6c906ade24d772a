/*
 * Runs the MS and MS/MS spectrum searches for four sites: each reads its dialog's list, number and
 * choice fields, rejects a missing number or choice with InputRejected before searching, notes the
 * list pieces it dropped, then searches, writes its CSV and, when tidy is on, a tidy table. List
 * fields are split on commas and line breaks by read_list, with a test per field deciding which
 * pieces are kept. The eight run functions differ only by site and kind; each gets a companion
 * that starts it on a thread and a row of the run table.
 */
#include "app/runs/spectrum_runs.h"

#include <algorithm>

#include "app/runs/fields.h"
#include "app/runs/run_entry.h"
#include "app/runs/run_thread.h"
#include "app/runs/tidy_records.h"
#include "clients/core/csv.h"
#include "clients/core/error.h"
#include "clients/core/text.h"
#include "clients/metabolome/spectrum_searches.h"
#include "clients/other_functions.h"

namespace metaweave {

namespace {

// Splits on commas, CR and LF, trims each piece, drops empty ones, and sorts the rest into taken
// or dropped by the test; e.g. "1.5, abc\n2" under the mass test gives taken {"1.5", "2"} and
// dropped {"abc"}.
template <typename Test>
ListField read_list(const std::string& text, Test taken) {
  ListField field;
  std::size_t start = 0;
  // The loop runs while start is at most the size, so the last piece is read; an empty text or a
  // trailing comma yields only an empty piece, which is skipped.
  while (start <= text.size()) {
    // With no separator left, find gives npos and min clamps it to the text's end; start then
    // passes the size and the loop stops.
    const std::size_t end = std::min(text.find_first_of(",\r\n", start), text.size());
    std::string piece = trim_white_space(std::string_view(text).substr(start, end - start));
    if (!piece.empty()) (taken(piece) ? field.taken : field.dropped).push_back(std::move(piece));
    start = end + 1;
  }
  return field;
}

// Only ever sees non-empty pieces, since read_list skips empty ones before testing.
bool digits_only(const std::string& piece) {
  return std::all_of(piece.begin(), piece.end(),
                     [](unsigned char c) { return std::isdigit(c) != 0; });
}

// "2 of 5 masses ignored: abc, 1e": said in the Result box's details and on the terminal, so
// that a typo is not mistaken for a search without hits.
void note_dropped(TaskContext& task, const ListField& field, const char* what) {
  if (field.dropped.empty()) return;
  std::string names;
  // Names are joined with ", " in the order they were typed.
  for (const std::string& piece : field.dropped) names += (names.empty() ? "" : ", ") + piece;
  // The total counts taken and dropped pieces only, so empty pieces are not counted; "M+H, 12" as
  // adducts notes "1 of 2 adducts ignored: 12".
  task.host.note(std::to_string(field.dropped.size()) + " of " +
                 std::to_string(field.dropped.size() + field.taken.size()) + " " + what +
                 " ignored: " + names);
}

double number_field(TaskContext& task, const char* field) {
  const std::string& text = task.form().text(field);
  const auto value = read_decimal(text);
  // The rejection quotes the field's own name and text, e.g. tolerance is not a number: "x".
  if (!value) throw InputRejected(std::string(field) + " is not a number: \"" + text + "\"");
  return *value;
}

// The value of a radio group's choice; a dialog opens with none chosen, and then the run
// writes nothing.
std::string chosen(TaskContext& task, const char* field, const std::vector<std::string>& values,
                   const std::string& please) {
  const auto choice = task.form().choice(field);
  // No choice, 0, or a number past the list's end all give the caller's message.
  if (!choice || *choice < 1 || *choice > static_cast<int>(values.size()))
    throw InputRejected(please);
  // Choices count from 1: ion-mode choice 2 of {"positive", "negative", "neutral"} gives
  // "negative".
  return values[static_cast<std::size_t>(*choice - 1)];
}

// Shared by every tolerance-unit choice: 1 is Da, 2 is ppm.
const std::vector<std::string> kUnits{"Da", "ppm"};

RunOutcome ms_run(RunHost& host, const char* name, const SiteSearches& searches) {
  return run_task(host, {name}, [&searches](TaskContext& task) {
    task.host.progress(30);
    const ListField masses = read_masses(task.form().text(kMassesField));
    const ListField adducts = read_adducts_or_peaks(task.form().text(kAdductsField));
    MsQuery query;
    query.tolerance = number_field(task, kToleranceField);
    // Each taken mass already parsed in read_masses, so read_decimal has a value for it here.
    for (const std::string& mass : masses.taken) query.masses.push_back(*read_decimal(mass));
    query.adducts = adducts.taken;
    query.mode = chosen(task, kIonModeField, {"positive", "negative", "neutral"},
                        "Please choose the ion mode: Positive, Negative or Neutral");
    query.tolerance_unit =
        chosen(task, kToleranceUnitField, kUnits, "Please choose the tolerance unit: Da or ppm");
    // The notes follow every check above, so a form rejected for a bad number or a missing choice
    // gets no notes.
    note_dropped(task, masses, "masses");
    note_dropped(task, adducts, "adducts");
    task.host.progress(70);
    ResultTable table = ms_search(searches, query);
    task.write_table(table, "LCMS.csv");
    // The tidy table is written from the same table as the CSV, with no key field.
    if (task.tidy_on())
      task.write_tidy({tidy_records("ms_matches",
                                    "Each compound the MS search matched, with its "
                                    "adduct, one a row",
                                    table, std::nullopt)});
    task.host.progress(100);
    task.host.status("Done");
  });
}

RunOutcome msms_run(RunHost& host, const char* name, const SiteSearches& searches) {
  return run_task(host, {name}, [&searches](TaskContext& task) {
    task.host.progress(30);
    const ListField peaks = read_adducts_or_peaks(task.form().text(kPeaksField));
    MsMsQuery query;
    query.peaks = peaks.taken;
    // The three numbers are checked in this order, then the four choices, so the first bad field
    // in that order is the one the rejection names.
    query.parent_ion_mass = number_field(task, kParentMassField);
    query.parent_ion_tolerance = number_field(task, kParentToleranceField);
    query.mz_tolerance = number_field(task, kMzToleranceField);
    task.host.progress(40);
    query.ion_mode = chosen(task, kIonModeField, {"positive", "negative"},
                            "Please choose the ion mode: Positive or Negative");
    query.parent_ion_tolerance_unit =
        chosen(task, kParentUnitField, kUnits,
               "Please choose the parent ion mass tolerance units: Da or ppm");
    query.collision_energy =
        chosen(task, kCollisionEnergyField, {"low", "med", "high"},
               "Please choose the collision energy: CID low, CID med or CID high");
    query.mz_tolerance_unit =
        chosen(task, kMzUnitField, kUnits,
               "Please choose the Mass/Charge (m/z) tolerance unit: Da or ppm");
    // The predicted box is read as checked or not; it is never rejected.
    query.predicted = task.form().checked(kPredictedField);
    note_dropped(task, peaks, "peaks");
    task.host.progress(50);
    ResultTable table = msms_search(searches, query);
    task.host.progress(80);
    other_functions::make_it_correct(table);
    task.write_table(table, "LCMSMS.csv");
    if (task.tidy_on())
      task.write_tidy({tidy_records("msms_matches",
                                    "Each spectrum the MS/MS search matched, one "
                                    "a row",
                                    table, std::nullopt)});
    task.host.progress(100);
    task.host.status("Done");
  });
}

}  // namespace

// A piece is taken when read_decimal parses it; "1e" is dropped.
ListField read_masses(const std::string& text) {
  return read_list(text, [](const std::string& piece) { return read_decimal(piece).has_value(); });
}

// A piece is dropped when it is all digits, e.g. "12"; "M+H" is taken.
ListField read_adducts_or_peaks(const std::string& text) {
  return read_list(text, [](const std::string& piece) { return !digits_only(piece); });
}

// clang-format off
RunOutcome LCMS_run_HMDB(RunHost& host) { return ms_run(host, __func__, kHmdbSearches); }
// Each run passes its own function name, the one its companion registers.
RunOutcome LCMS_run_LMDB(RunHost& host) { return ms_run(host, __func__, kLmdbSearches); }
RunOutcome LCMS_run_YMDB(RunHost& host) { return ms_run(host, __func__, kYmdbSearches); }
RunOutcome LCMS_run_T3DB(RunHost& host) { return ms_run(host, __func__, kT3dbSearches); }
RunOutcome LCMSMS_run_HMDB(RunHost& host) { return msms_run(host, __func__, kHmdbSearches); }
RunOutcome LCMSMS_run_LMDB(RunHost& host) { return msms_run(host, __func__, kLmdbSearches); }
RunOutcome LCMSMS_run_YMDB(RunHost& host) { return msms_run(host, __func__, kYmdbSearches); }
RunOutcome LCMSMS_run_T3DB(RunHost& host) { return msms_run(host, __func__, kT3dbSearches); }

METAWEAVE_RUN_COMPANION(LCMS_run_HMDB)
METAWEAVE_RUN_COMPANION(LCMS_run_LMDB)
METAWEAVE_RUN_COMPANION(LCMS_run_YMDB)
METAWEAVE_RUN_COMPANION(LCMS_run_T3DB)
METAWEAVE_RUN_COMPANION(LCMSMS_run_HMDB)
METAWEAVE_RUN_COMPANION(LCMSMS_run_LMDB)
METAWEAVE_RUN_COMPANION(LCMSMS_run_YMDB)
METAWEAVE_RUN_COMPANION(LCMSMS_run_T3DB)

std::vector<RunEntry> spectrum_run_entries() {
  const auto row = [](const char* name, RunFunction run, RunCompanion companion, const char* dialog,
                      const char* command, const char* database, const char* file) {
    // The database is lowercased for the command words: "T3DB" gives {"msms", "t3db"}.
    std::string db = database;
    std::transform(db.begin(), db.end(), db.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // "ms" gives "MSS" and any other command "TMSS", so run_title yields e.g. "MSS (HMDB)" or
    // "TMSS (LMDB)".
    const char* opened_by = std::string_view(command) == "ms" ? "MSS" : "TMSS";
    // Every spectrum row is started by the "Run" button and writes one file.
    return RunEntry{name, run, companion, dialog, "Run", {command, db}, database, {file}, opened_by};
  };
  return {
      row(METAWEAVE_RUN(LCMS_run_HMDB), "LCMS_toplevel_hmdb", "ms", "HMDB",
          "LCMS.csv"),
      row(METAWEAVE_RUN(LCMS_run_LMDB), "LCMS_toplevel_lmdb", "ms", "LMDB",
          "LCMS.csv"),
      row(METAWEAVE_RUN(LCMS_run_YMDB), "LCMS_toplevel_ymdb", "ms", "YMDB",
          "LCMS.csv"),
      row(METAWEAVE_RUN(LCMS_run_T3DB), "LCMS_toplevel_t3db", "ms", "T3DB",
          "LCMS.csv"),
      row(METAWEAVE_RUN(LCMSMS_run_HMDB), "LCMSMS_toplevel_hmdb",
          "msms", "HMDB", "LCMSMS.csv"),
      row(METAWEAVE_RUN(LCMSMS_run_LMDB), "LCMSMS_toplevel_lmdb",
          "msms", "LMDB", "LCMSMS.csv"),
      row(METAWEAVE_RUN(LCMSMS_run_YMDB), "LCMSMS_toplevel_ymdb",
          "msms", "YMDB", "LCMSMS.csv"),
      row(METAWEAVE_RUN(LCMSMS_run_T3DB), "LCMSMS_toplevel_t3db",
          "msms", "T3DB", "LCMSMS.csv"),
  };
}

}  // namespace metaweave
