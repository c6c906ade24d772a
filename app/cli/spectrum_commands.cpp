// metaweave-cli ms {hmdb|lmdb|ymdb|t3db} --masses TEXT --adducts TEXT --mode M --tolerance TEXT
// --unit U --out DIR and metaweave-cli msms {…} --peaks TEXT --parent-mass TEXT … --out DIR: the
// MS and MS/MS searches of the dialogs. The flags fill the dialog's fields, which the run reads
// and parses as it reads them from the dialog. A choice flag left out is refused here, naming
// the flag and its choices.

#include <initializer_list>
#include <optional>

#include "app/cli/cli_app.h"
#include "app/cli/run_command.h"
#include "app/runs/spectrum_runs.h"
#include "app/runs/task_frame.h"

namespace metaweave::cli {

namespace {

// Shared by the ms unit and both msms units. The order fixes the radio numbers: Da is 1 and ppm is
// 2.
const std::vector<std::string> kUnits{"Da", "ppm"};

// The help text says "required", yet CLI11 is not told so. refuse_missing enforces the rule in
// each callback, while IsMember still refuses a given value outside the choices at parse time.
CLI::Option* add_choice(CLI::App* sub, const char* flag, std::string& into,
                        const std::vector<std::string>& choices, const char* about) {
  // Checked by the command, not by CLI11, so that the message can list the choices.
  return sub->add_option(flag, into, std::string(about) + " (required)")
      ->check(CLI::IsMember(choices));
}

// Holds references only, so a Choice is valid only inside the refuse_missing call that takes it as
// a temporary.
struct Choice {
  const char* flag;
  const std::string& value;
  const std::vector<std::string>& choices;
};

// "--mode is required: positive, negative or neutral" for the first choice flag left out.
void refuse_missing(std::initializer_list<Choice> choices) {
  // The list is walked in order and only the first missing flag is thrown. With both --mode and
  // --unit absent, only the --mode message appears.
  for (const Choice& c : choices) {
    if (!c.value.empty()) continue;
    std::string listed;
    for (std::size_t i = 0; i < c.choices.size(); ++i)
      listed += (i == 0 ? "" : i + 1 == c.choices.size() ? " or " : ", ") + c.choices[i];
    throw InputRejected(std::string(c.flag) + " is required: " + listed);
  }
}

}  // namespace

void add_ms_command(CLI::App& app, Commands& commands) {
  struct Options {
    std::string database, masses, adducts, mode, tolerance, unit, out;
  };
  auto options = std::make_shared<Options>();
  // Three modes here, so positive is 1, negative is 2 and neutral is 3.
  const std::vector<std::string> modes{"positive", "negative", "neutral"};
  CLI::App* sub = app.add_subcommand(
      "ms",
      "Search a database by measured masses, each taken as every adduct (\"MSS\"); writes "
      "LCMS.csv");
  add_database_argument(sub, options->database, "ms");
  // Masses, adducts and tolerance pass as raw text; splitting and parsing them is left to the run.
  sub->add_option(
         "--masses", options->masses,
         "The masses in daltons, separated by commas or line breaks (at most 700); pieces that "
         "are no numbers are ignored and named")
      ->required();
  sub->add_option(
         "--adducts", options->adducts,
         "The adducts as the site names them (M+H, M+Na, M-H), separated by commas or line "
         "breaks")
      ->required();
  add_choice(sub, "--mode", options->mode, modes, "The ion mode: positive, negative or neutral");
  sub->add_option("--tolerance", options->tolerance, "The mass tolerance, a decimal number")
      ->required();
  add_choice(sub, "--unit", options->unit, kUnits, "The tolerance unit: Da or ppm");
  add_out_option(sub, options->out);
  commands[sub] = [options, modes](Terminal& terminal) {
    // Runs before any answer is built, so a missing choice stops the command before a host or
    // folder exists.
    refuse_missing({{"--mode", options->mode, modes}, {"--unit", options->unit, kUnits}});
    RunAnswers answers;
    answers.folder = options->out;
    // Each Form call returns the form, so the fields chain. Choices are stored as the 1-based
    // numbers that choice_of gives.
    answers.form.text(kMassesField, options->masses)
        .text(kAdductsField, options->adducts)
        .text(kToleranceField, options->tolerance)
        .choice(kIonModeField, choice_of(modes, options->mode))
        .choice(kToleranceUnitField, choice_of(kUnits, options->unit));
    return run_with_terminal_host(terminal, *run_for_command({"ms", options->database}),
                                  std::move(answers));
  };
}

void add_msms_command(CLI::App& app, Commands& commands) {
  struct Options {
    std::string database, peaks, parent_mass, parent_tolerance, parent_unit, mode, cid,
        mz_tolerance, mz_unit, out;
    bool predicted = false;
  };
  auto options = std::make_shared<Options>();
  // msms has no neutral, so its numbering is positive 1 and negative 2, which differs from ms only
  // by the missing third entry.
  const std::vector<std::string> modes{"positive", "negative"};
  // The collision energies are numbered low 1, med 2 and high 3.
  const std::vector<std::string> energies{"low", "med", "high"};
  CLI::App* sub = app.add_subcommand(
      "msms",
      "Search a database by a parent ion mass and fragment peaks (\"TMSS\"); writes "
      "LCMSMS.csv");
  add_database_argument(sub, options->database, "msms");
  sub->add_option("--peaks", options->peaks,
                  "The peaks, each an m/z value and an intensity separated by a blank (41.5 0.2), "
                  "separated by commas or line breaks")
      ->required();
  sub->add_option("--parent-mass", options->parent_mass, "The parent ion mass in daltons")
      ->required();
  sub->add_option("--parent-tolerance", options->parent_tolerance,
                  "The parent ion mass tolerance, a decimal number")
      ->required();
  add_choice(sub, "--parent-unit", options->parent_unit, kUnits,
             "The parent ion mass tolerance unit: Da or ppm");
  add_choice(sub, "--mode", options->mode, modes, "The ion mode: positive or negative");
  add_choice(sub, "--cid", options->cid, energies, "The collision energy: low, med or high");
  sub->add_option("--mz-tolerance", options->mz_tolerance,
                  "The mass/charge (m/z) tolerance, a decimal number")
      ->required();
  add_choice(sub, "--mz-unit", options->mz_unit, kUnits,
             "The mass/charge (m/z) tolerance unit: Da or ppm");
  sub->add_flag("--predicted", options->predicted, "Include predicted spectra");
  add_out_option(sub, options->out);
  commands[sub] = [options, modes, energies](Terminal& terminal) {
    // Checked in the order the options were declared; the first missing one here is the one named.
    refuse_missing({{"--parent-unit", options->parent_unit, kUnits},
                    {"--mode", options->mode, modes},
                    {"--cid", options->cid, energies},
                    {"--mz-unit", options->mz_unit, kUnits}});
    RunAnswers answers;
    answers.folder = options->out;
    answers.form.text(kPeaksField, options->peaks)
        .text(kParentMassField, options->parent_mass)
        .text(kParentToleranceField, options->parent_tolerance)
        .text(kMzToleranceField, options->mz_tolerance)
        .choice(kIonModeField, choice_of(modes, options->mode))
        .choice(kParentUnitField, choice_of(kUnits, options->parent_unit))
        .choice(kCollisionEnergyField, choice_of(energies, options->cid))
        .choice(kMzUnitField, choice_of(kUnits, options->mz_unit))
        .checked(kPredictedField, options->predicted);
    return run_with_terminal_host(terminal, *run_for_command({"msms", options->database}),
                                  std::move(answers));
  };
}

}  // namespace metaweave::cli
