#include "app/cli/cli_app.h"

#include <iostream>
#include <optional>

#include "app/cli/global_flags.h"
#include "app/cli/run_observer.h"
#include "app/demo/demo_mode.h"
#include "app/runs/run_settings.h"
#include "clients/core/http.h"
#include "clients/core/sites.h"
#include "clients/core/version.h"

namespace metaweave::cli {

int run_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            RunObserver* observer) {
  CLI::App app{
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
      "    of what each site's pages hold (browse, tables, doctor).",
      "metaweave-cli"};
  app.set_version_flag("--version", std::string("metaweave-cli ") + kVersion);
  app.footer(
      "Exit codes: 0 done; 1 the run failed (a site, a page, the disk); 2 the input was refused "
      "before any request (flags, fields, the IDs file); 3 done, with pages that could not be "
      "read or files it was asked for and could not write (and, with --strict, pages laid out "
      "unlike the site's usual page); 130 (143) stopped by Ctrl-C (a TERM signal).");
  app.require_subcommand(1);
  GlobalFlags flags;
  add_global_flags(app, flags);
  // Options of the program given after a subcommand ("lookup hmdb --demo ...") are its own.
  app.fallthrough();
  Commands commands;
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
  // A caller that may stop the run also stops its requests under way.
  std::optional<ScopedRequestStop> stop;
  if (observer) stop.emplace(observer->stop);
  try {
    // The demo's sample sites are this call's own: they start with it and stop as it ends.
    std::optional<DemoSites> demo;
    if (flags.demo) {
      demo.emplace();
      call->run.sites = demo->sites();
      err << "Demo mode: sample sites at " << demo->base() << "; sample IDs file "
          << demo_ids_file() << "\n";
    }
    call->run.sites = with_rates(std::move(call->run.sites), call->rates);
    // In force on this thread for the call: the commands that read pages here (doctor, tables,
    // browse) read the call's sites, and a run's host takes the call's settings.
    const ScopedRunSettings in_force(call->run);
    const int code = commands.at(chosen.front())(terminal);
    // The demo's sites stop as the call ends: they need not wait for our idle connections.
    if (demo) close_thread_connections();
    return code;
  } catch (const std::exception& e) {
    err << "metaweave-cli: " << e.what() << "\n";
    return kFailed;
  }
}

}  // namespace metaweave::cli
