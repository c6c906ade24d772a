#include "app/cli/cli_app.h"

#include <iostream>

#include "app/demo/demo_mode.h"
#include "app/runs/run_settings.h"
#include "clients/core/http.h"
#include "clients/core/sites.h"
#include "clients/core/version.h"

namespace metaweave::cli {

std::optional<std::chrono::seconds> parse_duration(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::size_t used = 0;
  double value = 0;
  try {
    value = std::stod(text, &used);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  const std::string unit = text.substr(used);
  const double seconds = unit == "s"                   ? 1
                         : unit == "m"                 ? 60
                         : unit == "h"                 ? 3600
                         : unit == "d" || unit.empty() ? 86400
                                                       : -1;
  if (seconds < 0 || value < 0 || value > 1e7) return std::nullopt;
  return std::chrono::seconds(static_cast<long long>(value * seconds));
}

std::optional<std::pair<std::string, double>> parse_rate(const std::string& text) {
  const auto eq = text.find('=');
  if (eq == std::string::npos) return std::nullopt;
  const std::string site = text.substr(0, eq), value = text.substr(eq + 1);
  SiteRates probe;
  if (!set_site_rate(probe, site, 0)) return std::nullopt;
  char* end = nullptr;
  const double rate = std::strtod(value.c_str(), &end);
  if (value.empty() || *end != '\0' || !(rate >= 0) || rate > 1e6) return std::nullopt;
  return std::make_pair(site, rate);
}

int run_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CLI::App app{
      "Metaweave: look up accessions in HMDB, LMDB, YMDB and T3DB and write their\n"
      "entry pages' sections as CSV tables; search those sites by text or by molecular\n"
      "weight; read any web page's tables as CSV.",
      "metaweave-cli"};
  app.set_version_flag("--version", std::string("metaweave-cli ") + kVersion);
  app.require_subcommand(1);
  bool demo = false;
  app.add_flag("--demo", demo,
               "Serve the bundled sample sites on a loopback port and use them instead of the "
               "public sites (the path of the sample IDs file is printed as it starts)");
  std::vector<std::string> rates;
  app.add_option("--rate", rates,
                 "SITE=R: at most R requests a second to SITE (hmdb, lmdb, ymdb, t3db, smpdb, "
                 "kegg, respect; 0 for no limit); 2 a second by default, 3 for kegg")
      ->expected(1)
      ->take_all();
  std::string store, max_age = "7d", record;
  app.add_option("--cache", store,
                 "Keep the pages read in DIR, so that a run started again (or a second run of "
                 "the same list) asks the sites only for what it does not hold yet");
  app.add_option("--max-age", max_age,
                 "With --cache: a kept page older than this is asked for again, e.g. 12h, 7d "
                 "(a number alone counts days)");
  app.add_option("--record", record,
                 "Write a JSON record of the run (every request, every accession's fate) to FILE");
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

  RunSettings settings;
  if (!store.empty())
    settings.store_folder = store;
  else
    settings.store_folder = run_settings().store_folder;  // METAWEAVE_CACHE
  const auto age = parse_duration(max_age);
  if (!age) {
    err << "metaweave-cli: --max-age: not a duration: " << max_age << "\n";
    return kUsage;
  }
  settings.max_age = *age;
  settings.record = !record.empty();
  if (settings.record) settings.record_file = record;
  std::string invocation = "metaweave-cli";
  for (const std::string& arg : args) invocation += " " + arg;
  settings.invocation = invocation;
  std::vector<std::pair<std::string, double>> site_rates;
  for (const std::string& rate : rates) {
    auto parsed = parse_rate(rate);
    if (!parsed) {
      err << "metaweave-cli: --rate takes SITE=R with SITE one of hmdb, lmdb, ymdb, t3db, smpdb, "
             "kegg, respect and R a number of 0 or more, not \""
          << rate << "\"\n";
      return kUsage;
    }
    site_rates.push_back(*parsed);
  }
  // The settings hold for this call only: the program's, or a test's, stay as they were.
  const RunSettings saved_settings = run_settings();
  const Sites saved_sites = current_sites();
  struct Restore {
    RunSettings settings;
    Sites sites;
    ~Restore() {
      set_run_settings(settings);
      set_sites(sites);
    }
  } restore{saved_settings, saved_sites};
  set_run_settings(settings);

  Terminal terminal{out, err};
  try {
    std::unique_ptr<DemoSites> demo_sites;
    if (demo) {
      demo_sites = std::make_unique<DemoSites>();
      err << "Demo mode: sample sites at " << demo_sites->base() << "; sample IDs file "
          << demo_ids_file() << "\n";
    }
    Sites sites = current_sites();
    for (const auto& [site, rate] : site_rates) set_site_rate(sites.rates, site, rate);
    set_sites(sites);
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
