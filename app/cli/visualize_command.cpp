// metaweave-cli visualize {hmdb|lmdb|ymdb|t3db|all} --ids FILE [--disposition] [--biological]
// [--predicted] [--style NAME] [--dpi TEXT] [--color TEXT] [--transparent] --out DIR: the
// "Visualize" dialogs. The IDs file's column is the one the dialog's "Import IDs" reads; the
// settings fill the dialog's fields with its initial texts where not given.

#include "app/cli/cli_app.h"
#include "app/cli/run_command.h"
#include "app/runs/ids_columns.h"
#include "app/runs/task_frame.h"
#include "app/runs/visual_runs.h"
#include "charts/figure/fonts.h"
#include "clients/core/csv.h"

namespace metaweave::cli {

void add_visualize_command(CLI::App& app, Commands& commands) {
  struct Options {
    // The defaults come from kDefaultChartLook, so an option not given fills its field with the
    // same text as the dialog's initial one.
    std::string database, ids, style = kDefaultChartLook.style, dpi = kDefaultChartLook.dpi,
                               color = kDefaultChartLook.color, out;
    bool disposition = false, biological = false, predicted = false, transparent = false;
  };
  // The options are shared with the command's lambda, so they outlive this function; CLI11 fills
  // them in while parsing.
  auto options = std::make_shared<Options>();
  CLI::App* sub = app.add_subcommand(
      "visualize",
      "Draw charts of where the metabolites of an IDs file occur and of their predicted "
      "solubility and pKa (\"Visualize\"), as PNG files");
  add_database_argument(sub, options->database, "visualize");
  sub->add_option("--ids", options->ids,
                  "The IDs file: its column IDs_HMDB (IDs_LMDB, IDs_YMDB, IDs_T3DB; IDs for all)")
      ->required();
  sub->add_flag("--disposition", options->disposition,
                "hmdb: the Disposition charts (Route, Source, organC, subC, Cell, BioF)");
  sub->add_flag("--biological", options->biological,
                "hmdb: the Biological Properties charts (BioSloc, Cellloc, Tissloc)");
  sub->add_flag("--predicted", options->predicted,
                "hmdb: the Predicted Properties charts (water solubility and pKa)");
  sub->add_option("--style", options->style,
                  "The chart style: pastel (the default), classic, whitegrid, grayscale or "
                  "dark_background");
  sub->add_option("--dpi", options->dpi, "Dots per inch, a whole number (600 by default)");
  sub->add_option("--color", options->color, "The bar colour, a colour name or #rrggbb (blue)");
  sub->add_flag("--transparent", options->transparent, "A transparent image background");
  add_out_option(sub, options->out);
  commands[sub] = [options](Terminal& terminal) {
    // Refused before the IDs file is read or anything starts.
    if (options->database != "hmdb" &&
        (options->disposition || options->biological || options->predicted)) {
      throw InputRejected("--disposition, --biological and --predicted are for hmdb only");
    }
    RunAnswers answers;
    answers.folder = options->out;
    // Any error while reading the IDs file is refused as input with the same message. The column
    // depends on the database, IDs_HMDB for hmdb for instance.
    try {
      answers.form.list(kIdsListField,
                        accessions_of(terminal, options->ids, ids_column_of(options->database)));
    } catch (const std::exception& e) {
      throw InputRejected(e.what());
    }
    answers.form.text(kStyleField, options->style)
        .text(kDpiField, options->dpi)
        .text(kColorField, options->color)
        .checked(kTransparentField, options->transparent);
    // The three chart choices are set only for hmdb; the check above has already refused them for
    // the other databases.
    if (options->database == "hmdb")
      answers.form.checked(kDispositionField, options->disposition)
          .checked(kBiologicalField, options->biological)
          .checked(kPredictedPropertiesField, options->predicted);
    // The chart facility lives on the main thread; the run draws on its own.
    charts::prepare_chart_facility();
    // The run is looked up by subcommand and database and then runs with the folder and form built
    // above.
    return run_with_terminal_host(terminal, *run_for_command({"visualize", options->database}),
                                  std::move(answers));
  };
}

}  // namespace metaweave::cli
