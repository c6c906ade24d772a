#pragma once
// metaweave-cli: every run of the program from a terminal. Each subcommand registers itself
// with add_*_command; the program's exit codes are 0 done, 1 failed, 2 input refused, 3 done
// with pages that could not be read.

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

// The parser's types, by name only: CLI11 is header-only and the heaviest header of the build, so
// only the command files read it (through their precompiled header), not every caller of
// run_cli.
namespace CLI {
class App;
}  // namespace CLI

namespace metaweave::cli {

/// 3: done, but some pages could not be read (they are listed on the error output).
enum ExitCode { kDone = 0, kFailed = 1, kUsage = 2, kDoneWithGaps = 3 };

class RunObserver;

/// What a subcommand's action needs: where to print, and who else hears of the run.
struct Terminal {
  std::ostream& out;
  std::ostream& err;
  RunObserver* observer = nullptr;
};

/// A subcommand's work; returns the exit code. A failure that escapes it is printed on err and
/// gives kFailed.
using Action = std::function<int(Terminal&)>;

/// The action of each subcommand.
using Commands = std::map<const CLI::App*, Action>;

// One function per subcommand: it adds the subcommand and its options, and its action.
void add_tables_command(CLI::App& app, Commands& commands);
void add_lookup_command(CLI::App& app, Commands& commands);
void add_search_command(CLI::App& app, Commands& commands);
void add_mass_command(CLI::App& app, Commands& commands);
void add_ms_command(CLI::App& app, Commands& commands);
void add_msms_command(CLI::App& app, Commands& commands);
void add_browse_command(CLI::App& app, Commands& commands);
void add_visualize_command(CLI::App& app, Commands& commands);
void add_smpdb_command(CLI::App& app, Commands& commands);
void add_kegg_command(CLI::App& app, Commands& commands);
void add_respect_command(CLI::App& app, Commands& commands);
void add_doctor_command(CLI::App& app, Commands& commands);

/// Parses `argv` and runs the chosen subcommand; `observer`, when given, hears every report of
/// its run and may stop it. Calls from several threads at once go side by side, whatever their
/// flags: each call's settings are its own.
int run_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            RunObserver* observer = nullptr);

}  // namespace metaweave::cli
