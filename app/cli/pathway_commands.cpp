// metaweave-cli smpdb --ids FILE [--filter F] [--images] [--members] --out DIR and
// metaweave-cli kegg {lmdb|t3db|respect} --ids FILE --out DIR: the pathway runs ("Get SMPDB
// pathway", "KEGG pathways"). The IDs file answers the run's file chooser.

#include "app/cli/cli_app.h"
#include "app/cli/run_command.h"
#include "app/runs/pathway_runs.h"

namespace metaweave::cli {

void add_smpdb_command(CLI::App& app, Commands& commands) {
  struct Options {
    std::string ids, filter, out;
    bool images = false, members = false;
  };
  // As in the other commands, shared ownership lets the action read what the parser wrote after
  // this function has returned.
  auto options = std::make_shared<Options>();
  // The dialog's subject filters, in its order.
  const std::vector<std::string> filters{"physiological",   "metabolic",   "signaling",
                                         "drug-metabolism", "drug-action", "disease"};
  CLI::App* sub = app.add_subcommand(
      "smpdb",
      "The SMPDB pathways of the HMDB accessions of an IDs file (column IDs_HMDB), in "
      "SMPDB_HMDB_pathway.csv (\"Get SMPDB pathway\")");
  sub->add_option("--ids", options->ids, "The IDs file")->required();
  sub->add_option("--filter", options->filter,
                  "Only pathways of this subject: physiological, metabolic, signaling, "
                  "drug-metabolism, drug-action or disease")
      ->check(CLI::IsMember(filters));
  sub->add_flag("--images", options->images, "Download each pathway's image as SMP….svg");
  sub->add_flag("--members", options->members,
                "List each pathway's small molecules in SMPDB_HMDB_metabolites.csv");
  add_out_option(sub, options->out);
  // `filters` is captured by value, so the list still exists when the action runs. The same list
  // restricts --filter and is handed to choice_of with the chosen text, so its order must stay the
  // dialog's.
  commands[sub] = [options, filters](Terminal& terminal) {
    RunAnswers answers;
    answers.folder = options->out;
    answers.ids_file = options->ids;
    // The three fields answer the run's form: the subject filter, and the two boxes for images and
    // members, which are checked only when their flags were given.
    answers.form.choice(kSmpdbFilterField, choice_of(filters, options->filter))
        .checked(kSmpdbImageField, options->images)
        .checked(kSmpdbMembersField, options->members);
    return run_with_terminal_host(terminal, *run_for_command({"smpdb"}), std::move(answers));
  };
}

void add_kegg_command(CLI::App& app, Commands& commands) {
  struct Options {
    std::string database, ids, out;
  };
  auto options = std::make_shared<Options>();
  CLI::App* sub = app.add_subcommand(
      "kegg",
      "The KEGG pathways of the compounds that the entries of an IDs file name (column "
      "IDs_LMDB, IDs_T3DB or IDs_respectDB), in Kegg_pathway.csv (\"KEGG pathways\")");
  add_database_argument(sub, options->database, "kegg");
  sub->add_option("--ids", options->ids, "The IDs file")->required();
  add_out_option(sub, options->out);
  // The positional database picks which "kegg" run is used. As with lookup, the IDs file stands in
  // for the run's file chooser.
  commands[sub] = [options](Terminal& terminal) {
    RunAnswers answers;
    answers.folder = options->out;
    answers.ids_file = options->ids;
    return run_with_terminal_host(terminal, *run_for_command({"kegg", options->database}),
                                  std::move(answers));
  };
}

}  // namespace metaweave::cli
