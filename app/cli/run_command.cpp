/*
 * Connects a parsed command to one run of the run table. run_with_terminal_host builds a
 * TerminalHost from the terminal's streams and the RunAnswers, lets the entry run against it, and
 * turns the run's outcome and the host's counts of gaps, unwritten files and layout notices into
 * an exit code. The remaining helpers serve the subcommand builders: accessions_of takes IDs from
 * a file column or from accessions the caller supplied, databases_of and add_database_argument
 * draw a subcommand's database choices from the run table, and choice_of maps a flag value to a
 * radio number.
 */
#include "app/cli/run_command.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "app/cli/terminal_host.h"
#include "app/cli/utility_pages.h"
#include "app/runs/run_settings.h"
#include "clients/core/csv.h"
#include "clients/core/text.h"

namespace metaweave::cli {

int run_with_terminal_host(Terminal& terminal, const RunEntry& entry, RunAnswers answers) {
  // Made before the run starts, so that the Rejected branch below can call take_back on it; an
  // absent folder is passed as an empty path.
  const MadeFolder made(answers.folder.value_or(""));
  // The bar is redrawn in place only when err is the process's own std::cerr and stderr is a
  // terminal; a caller that hands in another stream, or a redirected stderr, gets plain log lines.
  const bool interactive = &terminal.err == &std::cerr && ::isatty(STDERR_FILENO);
  TerminalHost host(terminal.out, terminal.err, interactive, std::move(answers.folder),
                    std::move(answers.ids_file), std::move(answers.form), terminal.observer);
  host.set_run_title(run_title(entry));
  if (terminal.accessions) host.give_accessions(*terminal.accessions);
  switch (entry.run(host)) {
    case RunOutcome::Done: {
      host.print_end_summary();
      const std::size_t gaps = host.gap_count(), notices = host.notice_count();
      const std::size_t unwritten = host.unwritten_count();
      if (gaps)
        terminal.err << "metaweave-cli: done, " << gaps << (gaps == 1 ? " page" : " pages")
                     << " could not be read\n";
      if (unwritten)
        terminal.err << "metaweave-cli: done, " << unwritten
                     << (unwritten == 1 ? " file" : " files") << " not written\n";
      if (notices)
        terminal.err << "metaweave-cli: done, " << notices << (notices == 1 ? " page" : " pages")
                     << " laid out unlike the site's usual page"
                     << (host.settings().strict ? " (--strict)" : "") << "\n";
      // Gaps and unwritten files always lower the code to kDoneWithGaps, while notices do so only
      // under strict. Example: 0 gaps, 0 unwritten and 2 notices without strict returns kDone.
      if (gaps || unwritten || (notices && host.settings().strict)) return kDoneWithGaps;
      return kDone;
    }
    case RunOutcome::Cancelled:
      // A Cancelled run is reported as having no IDs file, which is the one chooser answer a
      // command line can leave empty.
      terminal.err << "metaweave-cli: no IDs file given\n";
      return kFailed;
    case RunOutcome::Rejected:
      made.take_back();
      return kUsage;  // the box said which input
    case RunOutcome::Refused:
    case RunOutcome::Failed:
      return kFailed;
  }
  // Reached only for an outcome value that the switch does not list.
  return kFailed;
}

std::vector<std::string> accessions_of(const Terminal& terminal, const std::string& ids_file,
                                       const char* column) {
  // Accessions given by the caller take the place of the file. Each is trimmed, blank ones are
  // dropped, and order and duplicates are kept.
  if (!terminal.accessions) return read_ids_file(ids_file, column);
  std::vector<std::string> ids;
  for (const std::string& accession : terminal.accessions->accessions)
    if (std::string id = trim_white_space(accession); !id.empty()) ids.push_back(std::move(id));
  return ids;
}

std::vector<std::string> databases_of(const std::string& command) {
  std::vector<std::string> names;
  for (const RunEntry& entry : run_table())
    if (entry.command.size() == 2 && entry.command[0] == command) names.push_back(entry.command[1]);
  return names;
}

void add_database_argument(CLI::App* sub, std::string& database, const std::string& command) {
  const std::vector<std::string> names = databases_of(command);
  std::string help;
  for (std::size_t i = 0; i < names.size(); ++i)
    help += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
  // IsMember makes CLI11 refuse, at parse time, any database that the table does not name for this
  // command.
  sub->add_option("database", database, help)->required()->check(CLI::IsMember(names));
}

void add_out_option(CLI::App* sub, std::string& out) {
  sub->add_option("--out", out, "The output folder")->required();
}

std::optional<int> choice_of(const std::vector<std::string>& choices, const std::string& value) {
  auto it = std::find(choices.begin(), choices.end(), value);
  if (it == choices.end()) return std::nullopt;
  // The count starts at 1: with {"Da","ppm"}, "ppm" gives 2. An empty value, meaning the flag was
  // not given, finds nothing and gives nullopt.
  return static_cast<int>(it - choices.begin()) + 1;
}

}  // namespace metaweave::cli
