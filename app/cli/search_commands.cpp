// metaweave-cli search {hmdb|lmdb|ymdb|t3db|all} --query TEXT [--searcher KIND] --out DIR and
// metaweave-cli mass {hmdb|lmdb|ymdb|t3db} --from A --to B [--type T] [--status S] --out DIR:
// the query and molecular-weight searches of the dialogs. The flags fill the dialog's fields,
// which the run reads and parses as it reads them from the dialog.

#include "app/cli/cli_app.h"
#include "app/cli/run_command.h"
#include "app/runs/search_runs.h"
#include "app/runs/task_frame.h"

namespace metaweave::cli {

// The options live behind a shared pointer because the callback outlives this function and must
// read what CLI11 parsed into the same struct.
void add_search_command(CLI::App& app, Commands& commands) {
  struct Options {
    std::string database, query, searcher, out;
  };
  auto options = std::make_shared<Options>();
  CLI::App* sub = app.add_subcommand(
      "search",
      "Search a database by free text and write the general information of every metabolite "
      "found (\"Searching by query\"; all: \"Search using Metabolic Name\")");
  add_database_argument(sub, options->database, "search");
  sub->add_option("--query", options->query, "The search text, sent as the site's search takes it")
      ->required();
  // A value outside kSearchers is refused at parse time. Leaving the flag out passes, and the
  // callback then supplies the default.
  sub->add_option("--searcher", options->searcher,
                  "hmdb only: what to search, metabolites (the default), diseases, pathways, "
                  "proteins or reactions")
      ->check(CLI::IsMember(kSearchers));
  add_out_option(sub, options->out);
  commands[sub] = [options](Terminal& terminal) {
    // This rule depends on two options, so it is checked in the callback. The throw comes before
    // any folder is made or any page is asked for.
    if (!options->searcher.empty() && options->database != "hmdb") {
      throw InputRejected("--searcher is for hmdb only");
    }
    RunAnswers answers;
    answers.folder = options->out;
    answers.form.text(kQueryField, options->query);
    // For hmdb the search kind is always set, and an empty flag becomes the first of kSearchers.
    // The other databases' forms get no kind field.
    if (options->database == "hmdb")
      answers.form.choice(kSearchKindField,
                          choice_of(kSearchers, options->searcher.empty() ? kSearchers.front()
                                                                          : options->searcher));
    return run_with_terminal_host(terminal, *run_for_command({"search", options->database}),
                                  std::move(answers));
  };
}

void add_mass_command(CLI::App& app, Commands& commands) {
  struct Options {
    std::string database, from, to, type, status, out;
  };
  auto options = std::make_shared<Options>();
  // These are local vectors, so the callback captures them by value to keep them alive after
  // registration returns.
  const std::vector<std::string> types = {"molecular", "monoisotopic"};
  const std::vector<std::string> statuses = {"quantified", "detected", "expected"};
  CLI::App* sub = app.add_subcommand(
      "mass",
      "Search a database by a range of molecular weights and write the general information of "
      "every metabolite found (\"Search by MW\")");
  add_database_argument(sub, options->database, "mass");
  sub->add_option("--from", options->from,
                  "Start of the range, in daltons (the \"Start from\" field)")
      ->required();
  sub->add_option("--to", options->to, "End of the range, in daltons (the \"End at\" field)")
      ->required();
  sub->add_option("--type", options->type, "molecular (average mass, the default) or monoisotopic")
      ->check(CLI::IsMember(types));
  sub->add_option("--status", options->status,
                  "hmdb and lmdb only: quantified (the default), detected or expected")
      ->check(CLI::IsMember(statuses));
  add_out_option(sub, options->out);
  commands[sub] = [options, types, statuses](Terminal& terminal) {
    // Only hmdb and lmdb accept a status. For any other database a given --status is refused
    // before the run starts.
    const bool status_allowed = options->database == "hmdb" || options->database == "lmdb";
    if (!options->status.empty() && !status_allowed) {
      throw InputRejected("--status is for hmdb and lmdb only");
    }
    RunAnswers answers;
    answers.folder = options->out;
    // The bounds go as typed: the run reads them as the dialog's fields are read.
    answers.form.text(kStartField, options->from).text(kEndField, options->to);
    // If --type was left out, choice_of gives nullopt and the form records no choice. With
    // "monoisotopic" the form records 2.
    answers.form.choice(kMassKindField, choice_of(types, options->type));
    // The status field is only set where it is allowed. Left out, it is recorded as nullopt, like
    // --type.
    if (status_allowed) answers.form.choice(kStatusField, choice_of(statuses, options->status));
    return run_with_terminal_host(terminal, *run_for_command({"mass", options->database}),
                                  std::move(answers));
  };
}

}  // namespace metaweave::cli
