#pragma once
// metaweave-cli: every run of the program from a terminal. Each subcommand registers itself
// with add_*_command; the program's exit codes are 0 done, 1 failed, 2 input refused, 3 done
// with pages that could not be read.

#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/runs/run_host.h"
#include "app/runs/run_settings.h"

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

/// What a subcommand's action needs: where to print, who else hears of the run, and the
/// accessions its caller gave as values in place of an IDs file.
struct Terminal {
  std::ostream& out;
  std::ostream& err;
  RunObserver* observer = nullptr;
  const GivenAccessions* accessions = nullptr;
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

/// A value of a subcommand's option: a text, a flag on or off, or the texts of an option given
/// several times.
using CommandInput = std::variant<std::string, bool, std::vector<std::string>>;

/// A subcommand asked for by value, as the Python module and the R package ask for it: its
/// words, its options by name ("database" for the positional, "query" for --query), the
/// accessions in place of an IDs file, and the settings, built by the caller (none of them
/// read from flags).
struct CommandCall {
  std::vector<std::string> command;  // {"lookup"}, {"respect", "peaks"}
  std::vector<std::pair<std::string, CommandInput>> inputs;
  std::optional<GivenAccessions> accessions;
  RunSettings settings;
  bool demo = false;  // the call's own sample sites instead of the settings' sites
  std::vector<std::pair<std::string, double>> rates;  // by site, over the sites (the demo's too)
};

/// Runs `call` as run_cli runs a command line, whose values are checked as the command line's
/// are (an input refused: kUsage, said to the observer as an "Error" box), and returns the exit
/// code. No value is ever read as a flag.
int run_call(const CommandCall& call, std::ostream& out, std::ostream& err,
             RunObserver* observer = nullptr);

}  // namespace metaweave::cli
