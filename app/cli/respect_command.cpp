// metaweave-cli respect records --ids FILE --out DIR, respect peaks --ids FILE [--dpi N] --out
// DIR and respect keyword [--name T] [--formula T] [--exactmass T] [--tolerance T] --out DIR:
// the runs of the ReSpect window ("Search using IDs", "Draw peaks", "Searching by Keywords").
// Its fourth, "KEGG pathways", is `kegg respect`.

#include <map>

#include "app/cli/cli_app.h"
#include "app/cli/run_command.h"
#include "app/runs/respect_runs.h"
#include "app/runs/visual_runs.h"
#include "charts/figure/fonts.h"

namespace metaweave::cli {

void add_respect_command(CLI::App& app, Commands& commands) {
  struct Options {
    std::string ids, dpi = kDefaultChartLook.dpi, name, formula, exactmass, tolerance, out;
  };
  auto options = std::make_shared<Options>();
  CLI::App* respect = app.add_subcommand(
      "respect", "The ReSpect window's runs: records, peaks or keyword (KEGG: kegg respect)");
  respect->require_subcommand(1);
  CLI::App* records = respect->add_subcommand(
      "records",
      "The spectrum records of the IDs file's column IDs_respectDB, in AccData_<IDs file name>");
  CLI::App* peaks = respect->add_subcommand(
      "peaks", "The peak chart of each accession of the column IDs_respectDB, as ACCESSION.png");
  CLI::App* keyword = respect->add_subcommand(
      "keyword", "The records that the keyword search finds, in Keyword.csv");
  for (CLI::App* sub : {records, peaks}) {
    sub->add_option("--ids", options->ids, "The IDs file")->required();
    add_out_option(sub, options->out);
  }
  peaks->add_option("--dpi", options->dpi, "Dots per inch, a whole number (600 by default)");
  keyword->add_option("--name", options->name, "Compound name");
  keyword->add_option("--formula", options->formula, "Compound formula");
  keyword->add_option("--exactmass", options->exactmass, "Compound exact mass");
  keyword->add_option("--tolerance", options->tolerance, "Compound tolerance");
  add_out_option(keyword, options->out);

  commands[respect] = [respect, records, peaks, options](Terminal& terminal) {
    CLI::App* chosen = respect->get_subcommands().front();
    RunAnswers answers;
    answers.folder = options->out;
    if (chosen == records || chosen == peaks) answers.ids_file = options->ids;
    if (chosen == peaks) {
      answers.form.text(kDpiField, options->dpi);
      // The chart facility lives on the main thread; the run draws on its own.
      charts::prepare_chart_facility();
    }
    if (chosen != records && chosen != peaks)
      answers.form.text(kCompoundNameField, options->name)
          .text(kCompoundFormulaField, options->formula)
          .text(kCompoundExactMassField, options->exactmass)
          .text(kCompoundToleranceField, options->tolerance);
    return run_with_terminal_host(terminal, *run_for_command({"respect", chosen->get_name()}),
                                  std::move(answers));
  };
}

}  // namespace metaweave::cli
