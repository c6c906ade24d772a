// metaweave-cli lookup {hmdb|lmdb|ymdb|t3db|all} --ids FILE --out DIR: the accession lookups of
// the windows, run through a terminal host.

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <map>

#include "app/cli/cli_app.h"
#include "app/runs/lookup_runs.h"
#include "app/cli/terminal_host.h"

namespace metaweave::cli {

namespace {

const std::map<std::string, RunOutcome (*)(RunHost&)> kLookups = {
    {"hmdb", SearchUsingID_HMDB},
    {"lmdb", SearchUsingID_LMDB},
    {"ymdb", SearchUsingID_YMDB},
    {"t3db", SearchUsingID_T3DB},
    {"all", SearchUsingID_all_database}};

}  // namespace

int run_with_terminal_host(Terminal& terminal, RunOutcome (*run)(RunHost&),
                           std::optional<std::string> folder, std::optional<std::string> ids) {
  if (folder && !folder->empty()) std::filesystem::create_directories(*folder);
  const bool interactive = &terminal.err == &std::cerr && ::isatty(STDERR_FILENO);
  TerminalHost host(terminal.out, terminal.err, interactive, std::move(folder), std::move(ids));
  switch (run(host)) {
    case RunOutcome::Done:
      return kDone;
    case RunOutcome::Cancelled:
      terminal.err << "metaweave-cli: no IDs file given\n";
      return kFailed;
    case RunOutcome::Refused:
    case RunOutcome::Failed:
      return kFailed;
  }
  return kFailed;
}

void add_lookup_command(CLI::App& app, Commands& commands) {
  struct Options {
    std::string database;
    std::string ids;
    std::string out;
  };
  auto options = std::make_shared<Options>();
  CLI::App* sub = app.add_subcommand(
      "lookup",
      "Look up every accession of an IDs file and write one CSV file per entry-page section "
      "(\"Search using IDs\")");
  std::vector<std::string> names;
  for (const auto& [name, run] : kLookups) names.push_back(name);
  sub->add_option("database", options->database, "hmdb, lmdb, ymdb, t3db, or all")
      ->required()
      ->check(CLI::IsMember(names));
  sub->add_option("--ids", options->ids,
                  "The IDs file: a CSV file with the column IDs_HMDB, IDs_LMDB, IDs_YMDB, "
                  "IDs_T3DB, or IDs (all)")
      ->required();
  sub->add_option("--out", options->out, "The output folder");
  commands[sub] = [options](Terminal& terminal) {
    return run_with_terminal_host(
        terminal, kLookups.at(options->database),
        options->out.empty() ? std::nullopt : std::optional<std::string>(options->out),
        options->ids);
  };
}

}  // namespace metaweave::cli
