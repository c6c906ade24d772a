// metaweave-cli lookup {hmdb|lmdb|ymdb|t3db|all} --ids FILE --out DIR: the accession lookups of
// the windows, run through a terminal host.

#include "app/cli/cli_app.h"
#include "app/cli/run_command.h"

namespace metaweave::cli {

void add_lookup_command(CLI::App& app, Commands& commands) {
  struct Options {
    std::string database;
    std::string ids;
    std::string out;
  };
  // The options live in a shared_ptr because CLI11 writes into these fields while parsing, and the
  // action runs after this function has returned. The lambda's copy of the pointer keeps them
  // alive.
  auto options = std::make_shared<Options>();
  CLI::App* sub = app.add_subcommand(
      "lookup",
      "Look up every accession of an IDs file and write one CSV file per entry-page section "
      "(\"Search using IDs\"; all: one file of their general information, "
      "Meta_weave_<IDs file>)");
  add_database_argument(sub, options->database, "lookup");
  sub->add_option("--ids", options->ids,
                  "The IDs file: a CSV file with the column IDs_HMDB, IDs_LMDB, IDs_YMDB, "
                  "IDs_T3DB, or IDs (all)")
      ->required();
  add_out_option(sub, options->out);
  // By the time the action runs, parsing has filled every field: --ids is required, and the
  // database is the positional argument. The IDs file and the folder become the run's answers in
  // place of its dialogs.
  commands[sub] = [options](Terminal& terminal) {
    const RunEntry& entry = *run_for_command({"lookup", options->database});
    RunAnswers answers;
    answers.folder = options->out;
    answers.ids_file = options->ids;
    return run_with_terminal_host(terminal, entry, std::move(answers));
  };
}

}  // namespace metaweave::cli
