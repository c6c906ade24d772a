#include "app/cli/cli_app.h"

#include <iostream>

#include "app/demo/demo_mode.h"
#include "clients/core/http.h"
#include "clients/core/version.h"

namespace metaweave::cli {

int run_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CLI::App app{
      "Metaweave: look up accessions in HMDB, LMDB, YMDB and T3DB and write their\n"
      "entry pages' sections as CSV tables; read any web page's tables as CSV.",
      "metaweave-cli"};
  app.set_version_flag("--version", std::string("metaweave-cli ") + kVersion);
  app.require_subcommand(1);
  bool demo = false;
  app.add_flag("--demo", demo,
               "Serve the bundled sample sites on a loopback port and use them instead of the "
               "public sites (the sample IDs file is demo/ids.csv)");
  // Options of the program given after a subcommand ("lookup hmdb --demo ...") are its own.
  app.fallthrough();
  Commands commands;
  add_tables_command(app, commands);
  add_lookup_command(app, commands);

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
  Terminal terminal{out, err};
  try {
    std::unique_ptr<DemoSites> demo_sites;
    if (demo) {
      demo_sites = std::make_unique<DemoSites>();
      err << "Demo mode: sample sites at " << demo_sites->base() << "\n";
    }
    const int code = commands.at(chosen.front())(terminal);
    // The demo's sites stop as this returns: they need not wait for our idle connections.
    if (demo_sites) close_thread_connections();
    return code;
  } catch (const std::exception& e) {
    err << "metaweave-cli: " << e.what() << "\n";
    return kFailed;
  }
}

}  // namespace metaweave::cli
