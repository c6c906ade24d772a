#pragma once
// The table of runs: every run of the program is one row, which the windows (which button
// starts it), the command line (which subcommand runs it), the help page (which files it
// writes) and the tests read. A run is added by adding its row to the table of its kind (see
// CONTRIBUTING.md); nothing else keeps a list of runs.

#include <string>
#include <string_view>
#include <vector>

#include "app/runs/run_entry.h"

namespace metaweave {

/// Every run, grouped by kind, each group in the order of its windows.
const std::vector<RunEntry>& run_table();

/// The row of the run started by `button` in the window or dialog `started_from`, if any.
const RunEntry* run_started_by(std::string_view started_from, std::string_view button);

/// The row of the run that `command` names, if any.
const RunEntry* run_for_command(const std::vector<std::string>& command);

/// The run in the words of the window that starts it, with its database: "Search using IDs
/// (HMDB)", "Search by MW (LMDB)", "Draw peaks (ReSpect)". The name itself for a run the
/// table does not hold.
std::string run_title(std::string_view name);
/// The same, of the row itself.
std::string run_title(const RunEntry& entry);

/// `file` of a row with the IDs file's base name put in.
std::string file_written(const std::string& file, const std::string& ids_file_name);

}  // namespace metaweave
