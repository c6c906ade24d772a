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

namespace {

// The window button that opens each subcommand's dialog, for the runs started from a dialog:
// the dialog's own button ("Run", "Search") says nothing of which run it was.
constexpr std::pair<std::string_view, std::string_view> kDialogOpeners[] = {
    {"search", "Searching by query"},
    {"mass", "Search by MW"},
    {"ms", "MSS"},
    {"msms", "TMSS"},
    {"visualize", "Visualize"},
    {"smpdb", "Get SMPDB pathway"},
    {"respect", "Searching by Keywords"}};

}  // namespace

std::string run_title(std::string_view name) {
  for (const RunEntry& entry : run_table()) {
    if (entry.name != name) continue;
    std::string words = entry.button;
    const bool from_window = std::string_view(entry.started_from).substr(0, 4) == "GUI_";
    if (!from_window && !entry.command.empty())
      for (const auto& [command, opener] : kDialogOpeners)
        if (entry.command.front() == command) words = opener;
    if (entry.command == std::vector<std::string>{"search", "all"})
      words = "Search using Metabolic Name";
    return words + " (" + entry.database + ")";
  }
  return std::string(name);
}

std::string file_written(const std::string& file, const std::string& ids_file_name) {
  std::string out = file;
  if (auto at = out.find(kIdsFileName); at != std::string::npos)
    out.replace(at, kIdsFileName.size(), ids_file_name);
  return out;
}

}  // namespace metaweave
