#include "app/cli/cli_app.h"

#include <iostream>
#include <optional>

#include "app/cli/global_flags.h"
#include "app/cli/run_observer.h"
#include "app/demo/demo_mode.h"
#include "app/runs/run_settings.h"
#include "app/runs/task_frame.h"
#include "clients/core/http.h"
#include "clients/core/sites.h"
#include "clients/core/version.h"

namespace metaweave::cli {

namespace {

constexpr const char* kDescription =
    "Metaweave: the runs of the desktop program from a terminal. Reads HMDB, LMDB,\n"
    "YMDB, T3DB, SMPDB, KEGG and ReSpect politely (paced, retried, pages kept) and writes\n"
    "CSV tables and PNG or SVG charts:\n"
    "  - every entry-page section of an IDs file's accessions (lookup);\n"
    "  - what a text, molecular-weight, MS or MS/MS search finds (search, mass, ms, msms);\n"
    "  - charts of where metabolites occur and of their predicted solubility and pKa\n"
    "    (visualize);\n"
    "  - SMPDB pathways with their images and members, KEGG pathways (smpdb, kegg);\n"
    "  - ReSpect records, peak charts and keyword searches (respect);\n"
    "  - the sites' browse catalogues and structure images, any page's tables, and a check\n"
    "    of what each site's pages hold (browse, tables, doctor).";

// The program, its global flags and every subcommand, with the action of each.
void build_program(CLI::App& app, GlobalFlags& flags, Commands& commands) {
  app.set_version_flag("--version", std::string("metaweave-cli ") + kVersion);
  app.footer(
      "Exit codes: 0 done; 1 the run failed (a site, a page, the disk); 2 the input was refused "
      "before any request (flags, fields, the IDs file); 3 done, with pages that could not be "
      "read or files it was asked for and could not write (and, with --strict, pages laid out "
      "unlike the site's usual page); 130 (143) stopped by Ctrl-C (a TERM signal).");
  app.require_subcommand(1);
  add_global_flags(app, flags);
  // Options of the program given after a subcommand ("lookup hmdb --demo ...") are its own.
  app.fallthrough();
  add_tables_command(app, commands);
  add_lookup_command(app, commands);
  add_search_command(app, commands);
  add_mass_command(app, commands);
  add_ms_command(app, commands);
  add_msms_command(app, commands);
  add_browse_command(app, commands);
  add_visualize_command(app, commands);
  add_smpdb_command(app, commands);
  add_kegg_command(app, commands);
  add_respect_command(app, commands);
  add_doctor_command(app, commands);
}

// A subcommand's action, run with the call's settings in force on this thread: the commands
// that read pages here (doctor, tables, browse) read the call's sites, and a run's host takes
// the call's settings. The demo's sample sites are the call's own: they start with it and stop
// as it ends. Input refused by the action itself is said on err (and to the observer).
int run_action(const Action& action, Terminal& terminal, RunSettings settings,
               const std::vector<std::pair<std::string, double>>& rates, bool demo) {
  // A caller that may stop the run also stops its requests under way.
  std::optional<ScopedRequestStop> stop;
  if (terminal.observer) stop.emplace(terminal.observer->stop);
  try {
    std::optional<DemoSites> demo_sites;
    if (demo) {
      demo_sites.emplace();
      settings.sites = demo_sites->sites();
      terminal.err << "Demo mode: sample sites at " << demo_sites->base() << "; sample IDs file "
                   << demo_ids_file() << "\n";
    }
    settings.sites = with_rates(std::move(settings.sites), rates);
    const ScopedRunSettings in_force(std::move(settings));
    int code = kFailed;
    try {
      code = action(terminal);
    } catch (const InputRejected& e) {
      terminal.err << "metaweave-cli: " << e.what() << "\n";
      if (terminal.observer) terminal.observer->message(Box::Error, "Error", e.what());
      code = kUsage;
    }
    // The demo's sites stop as the call ends: they need not wait for our idle connections.
    if (demo_sites) close_thread_connections();
    return code;
  } catch (const std::exception& e) {
    terminal.err << "metaweave-cli: " << e.what() << "\n";
    if (terminal.observer) terminal.observer->failed(e.what());
    return kFailed;
  }
}

}  // namespace

int run_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            RunObserver* observer) {
  CLI::App app{kDescription, "metaweave-cli"};
  GlobalFlags flags;
  Commands commands;
  build_program(app, flags, commands);
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return kDone;
  } catch (const CLI::CallForAllHelp&) {
    out << app.help("", CLI::AppFormatMode::All);
    return kDone;
  } catch (const CLI::CallForVersion&) {
    out << kVersion << "\n";
    return kDone;
  } catch (const CLI::ParseError& e) {
    err << "metaweave-cli: " << e.what() << "\n"
        << "Run with --help for more information.\n";
    return kUsage;
  }
  const auto chosen = app.get_subcommands();
  if (chosen.empty() || !commands.count(chosen.front())) return kUsage;

  std::optional<CallSettings> call = call_settings(flags, args, err);
  if (!call) return kUsage;
  Terminal terminal{out, err, observer};
  return run_action(commands.at(chosen.front()), terminal, std::move(call->run), call->rates,
                    flags.demo);
}

int run_call(const CommandCall& call, std::ostream& out, std::ostream& err, RunObserver* observer) {
  const auto refuse = [&](const std::string& text) {
    err << "metaweave-cli: " << text << "\n";
    if (observer) observer->message(Box::Error, "Error", text);
    return static_cast<int>(kUsage);
  };
  CLI::App app{kDescription, "metaweave-cli"};
  GlobalFlags flags;
  Commands commands;
  build_program(app, flags, commands);
  // The values go straight to the options they name: none is read as a flag or split, whatever
  // it holds. The parse that follows is of the command's words alone, and checks the values as
  // it checks those of a command line (choices, numbers, what is required).
  CLI::App* sub = &app;
  for (const std::string& word : call.command) {
    CLI::App* next = nullptr;
    for (CLI::App* candidate : sub->get_subcommands([](CLI::App*) { return true; }))
      if (candidate->get_name() == word) next = candidate;
    if (!next) return refuse("no command \"" + word + "\"");
    sub = next;
  }
  const auto option_named = [&](const std::string& name) {
    CLI::Option* option = sub->get_option_no_throw("--" + name);
    return option ? option : sub->get_option_no_throw(name);
  };
  bool ids_given = false;
  for (const auto& [name, value] : call.inputs) {
    CLI::Option* option = option_named(name);
    if (!option) return refuse("\"" + call.command.front() + "\" takes no input \"" + name + "\"");
    ids_given = ids_given || name == "ids";
    if (const auto* text = std::get_if<std::string>(&value)) {
      option->add_result(*text);
    } else if (const auto* on = std::get_if<bool>(&value)) {
      if (*on) option->add_result("true");
    } else {
      option->add_result(std::get<std::vector<std::string>>(value));
    }
  }
  // Accessions given as values stand where the IDs file would: its name goes into the files.
  if (call.accessions && !ids_given)
    if (CLI::Option* ids = option_named("ids")) ids->add_result(call.accessions->name);
  std::vector<std::string> words(call.command.rbegin(), call.command.rend());
  try {
    app.parse(words);
  } catch (const CLI::ParseError& e) {
    return refuse(e.what());
  }
  const auto chosen = app.get_subcommands();
  if (chosen.empty() || !commands.count(chosen.front())) return refuse("no command given");
  Terminal terminal{out, err, observer, call.accessions ? &*call.accessions : nullptr};
  return run_action(commands.at(chosen.front()), terminal, call.settings, call.rates, call.demo);
}

}  // namespace metaweave::cli
