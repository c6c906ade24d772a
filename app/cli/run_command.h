#pragma once
// Running one row of the run table from the command line, through a terminal host.

#include <optional>
#include <string>

#include "app/cli/cli_app.h"
#include "app/runs/form.h"
#include "app/runs/run_table.h"

namespace metaweave::cli {

/// What a run's host answers on the command line: the output folder, the IDs file that answers
/// its file chooser, and its dialog's fields as the flags gave them.
struct RunAnswers {
  std::optional<std::string> folder;
  std::optional<std::string> ids_file;
  Form form;
};

/// Runs `entry` with a terminal host; returns the exit code.
int run_with_terminal_host(Terminal& terminal, const RunEntry& entry, RunAnswers answers);

/// The accessions of an IDs file's `column`, or those the caller gave as values in its stead.
std::vector<std::string> accessions_of(const Terminal& terminal, const std::string& ids_file,
                                       const char* column);

/// The row of the run table for `command` and its database, e.g. {"lookup", "hmdb"}: the
/// subcommand's choices of database are the rows of the table that it names.
std::vector<std::string> databases_of(const std::string& command);

/// The subcommand's first argument: the database, one of the rows of the run table that
/// `command` names.
void add_database_argument(CLI::App* sub, std::string& database, const std::string& command);
/// The number of `value` among `choices`, counted from 1, as a dialog numbers its radio
/// buttons; nullopt when `value` is none of them (a flag not given: no choice made).
std::optional<int> choice_of(const std::vector<std::string>& choices, const std::string& value);

/// --out DIR, required: every subcommand that writes files writes them there.
void add_out_option(CLI::App* sub, std::string& out);

}  // namespace metaweave::cli
