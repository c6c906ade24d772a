#pragma once
// metaweave-cli: every run of the program from a terminal. Each subcommand registers itself
// with add_*_command; the program's exit codes are 0 done, 1 failed, 2 usage.

#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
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

/// "12h", "30m", "90s", "7d" or "7" (days): a --max-age.
std::optional<std::chrono::seconds> parse_duration(const std::string& text);
/// "hmdb=0.5": a --rate.
std::optional<std::pair<std::string, double>> parse_rate(const std::string& text);
/// "2G", "500M", "64k", "1048576": bytes (K, M, G, T are powers of 1024; a B after them may
/// stand); nullopt when it is none.
std::optional<std::uintmax_t> parse_size(const std::string& text);

/// Parses `argv` and runs the chosen subcommand; `observer`, when given, hears every report of
/// its run and may stop it. Calls from several threads at once may overlap when their
/// program-wide flags (--demo, --rate, the page store, ...) are the same; one with other
/// flags waits for them.
int run_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            RunObserver* observer = nullptr);

}  // namespace metaweave::cli
