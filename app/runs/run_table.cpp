/*
 * Gathers the rows of every kind of run into one table built on first use, and answers lookups on
 * it by window and button, by command words, or by name. Each lookup scans the table in order and
 * returns the first matching row, or null when none matches. Titles fall back to the bare name
 * when no row holds it.
 */
#include "app/runs/run_table.h"

#include "app/runs/lookup_runs.h"
#include "app/runs/pathway_runs.h"
#include "app/runs/respect_runs.h"
#include "app/runs/search_runs.h"
#include "app/runs/spectrum_runs.h"
#include "app/runs/visual_runs.h"

namespace metaweave {

const std::vector<RunEntry>& run_table() {
  // One group per kind of run; each kind's rows stand beside its runs.
  static const std::vector<RunEntry> table = [] {
    std::vector<RunEntry> all;
    for (auto* group : {&lookup_run_entries, &search_run_entries, &spectrum_run_entries,
                        &visual_run_entries, &pathway_run_entries, &respect_run_entries})
      for (RunEntry& entry : group()) all.push_back(std::move(entry));
    return all;
  }();
  return table;
}

const RunEntry* run_started_by(std::string_view started_from, std::string_view button) {
  for (const RunEntry& entry : run_table())
    if (entry.started_from == started_from && entry.button == button) return &entry;
  return nullptr;
}

const RunEntry* run_for_command(const std::vector<std::string>& command) {
  for (const RunEntry& entry : run_table())
    if (entry.command == command) return &entry;
  return nullptr;
}

std::string run_title(const RunEntry& entry) {
  // An empty opened_by falls back to the button; e.g. the LMDB mass row gives "Search by MW" + "
  // (LMDB)", "Search by MW (LMDB)".
  const std::string words = *entry.opened_by ? entry.opened_by : entry.button;
  return words + " (" + entry.database + ")";
}

std::string run_title(std::string_view name) {
  for (const RunEntry& entry : run_table())
    if (entry.name == name) return run_title(entry);
  return std::string(name);
}

std::string file_written(const std::string& file, const std::string& ids_file_name) {
  std::string out = file;
  // Only the first occurrence of kIdsFileName is replaced; a file name without it comes back
  // unchanged.
  if (auto at = out.find(kIdsFileName); at != std::string::npos)
    out.replace(at, kIdsFileName.size(), ids_file_name);
  return out;
}

}  // namespace metaweave
