#pragma once
// A row of the run table, on the bottom floor of the runs: each kind of run writes its rows
// beside its runs (see CONTRIBUTING.md), and the table above them gathers the rows.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/runs/run_host.h"

namespace metaweave {

/// How a run ended, as its function returns it.
enum class RunOutcome {
  Refused,    // no output folder: only the "Error" box was shown
  Rejected,   // the run's own input check failed: its "Error" box was shown
  Cancelled,  // the IDs file chooser was cancelled: "Loading" stays, nothing written
  Failed,     // a failure stopped the run; what it wrote stays
  Done,       // the "Result" box was shown
};

using RunFunction = RunOutcome (*)(RunHost&);
using RunCompanion = void (*)(std::shared_ptr<RunHost>);

/// In a file name of the table, the IDs file's base name (extension included).
inline constexpr std::string_view kIdsFileName = "{ids}";

struct RunEntry {
  const char* name = "";  // "SearchUsingID_HMDB"
  RunFunction run = nullptr;
  RunCompanion companion = nullptr;  // "SearchUsingID_HMDB_thread"
  const char* started_from = "";     // object name of the window or dialog holding its button
  const char* button = "";           // the button's text
  std::vector<std::string>
      command;                // the metaweave-cli subcommand and its database: {"lookup", "hmdb"}
  const char* database = "";  // "HMDB", or "all databases"
  std::vector<std::string> files;  // in the order written; kIdsFileName stands for the IDs file
  /// For a run started from a dialog: the window's button that opens the dialog ("Searching by
  /// query"), which names the run where the dialog's own button ("Run") says nothing.
  const char* opened_by = "";
};

/// A row's first three cells from the run function alone: its name, the function and its
/// companion, RUN_thread (which METAWEAVE_RUN_COMPANION defines). Inside the run, __func__
/// is the same name.
#define METAWEAVE_RUN(run) #run, run, run##_thread

}  // namespace metaweave
