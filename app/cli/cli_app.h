#pragma once
// metaweave-cli: every run of the program from a terminal. Each subcommand registers itself
// with add_*_command; the program's exit codes are 0 done, 1 failed, 2 usage.

#include <CLI/CLI.hpp>

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace metaweave::cli {

enum ExitCode { kDone = 0, kFailed = 1, kUsage = 2 };

/// What a subcommand's action needs: where to print, and where the exit code goes.
struct Terminal {
  std::ostream& out;
  std::ostream& err;
};

/// A subcommand's work; returns the exit code. A failure that escapes it is printed on err and
/// gives kFailed.
using Action = std::function<int(Terminal&)>;

/// The action of each subcommand.
using Commands = std::map<const CLI::App*, Action>;

// One function per subcommand: it adds the subcommand and its options, and its action.
void add_tables_command(CLI::App& app, Commands& commands);
void add_lookup_command(CLI::App& app, Commands& commands);

/// Parses `argv` and runs the chosen subcommand.
int run_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace metaweave::cli
