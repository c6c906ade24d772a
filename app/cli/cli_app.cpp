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

std::optional<std::uintmax_t> parse_size(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::size_t used = 0;
  double value = 0;
  try {
    value = std::stod(text, &used);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  std::string unit = text.substr(used);
  if (!unit.empty() && (unit.back() == 'B' || unit.back() == 'b')) unit.pop_back();
  const double scale = unit.empty()                 ? 1
                       : unit == "K" || unit == "k" ? 1024.0
                       : unit == "M" || unit == "m" ? 1024.0 * 1024
                       : unit == "G" || unit == "g" ? 1024.0 * 1024 * 1024
                       : unit == "T" || unit == "t" ? 1024.0 * 1024 * 1024 * 1024
                                                    : -1;
  if (scale < 0 || !(value >= 0) || value * scale > 1e18) return std::nullopt;
  return static_cast<std::uintmax_t>(value * scale);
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
      "read (and, with --strict, pages laid out unlike the site's usual page).");
  app.require_subcommand(1);
  bool demo = false;
  app.add_flag("--demo", demo,
               "Serve the bundled sample sites on a loopback port and use them instead of the "
               "public sites (the path of the sample IDs file is printed as it starts)");
  std::vector<std::string> rates;
  app.add_option("--rate", rates,
                 "SITE=R: at most R requests a second to SITE (" + site_keys() +
                     "; 0 for no limit); 2 a second by default, 3 for kegg")
      ->expected(1)
      ->take_all();
  std::string store, max_age = "7d", record, cache_size = "2G";
  bool no_cache = false, offline = false, strict = false;
  app.add_option("--cache", store,
                 "Keep the pages read in DIR instead of the user's cache folder "
                 "($XDG_CACHE_HOME/metaweave, else ~/.cache/metaweave), where they are kept by "
                 "default: a run started again (or a second run of the same list) asks the "
                 "sites only for what is not kept yet. Only public pages are ever asked for, so "
                 "what is kept is what a web browser would keep; delete the folder to clear it");
  app.add_flag("--no-cache", no_cache,
               "Keep no pages across runs (each run still reads each page once)");
  app.add_option("--max-age", max_age,
                 "A kept page older than this is asked for again, e.g. 12h, 7d (a number alone "
                 "counts days)");
  app.add_option("--cache-size", cache_size,
                 "The kept pages take at most about this much disk, the oldest going first, "
                 "e.g. 500M, 2G (the default); 0 for no cap");
  app.add_flag("--offline", offline,
               "Read only the kept pages: nothing goes to the network, and a page that is not "
               "kept is named as one that could not be read");
  app.add_flag("--strict", strict,
               "Exit 3 also when a page was laid out unlike the site's usual page (its rows "
               "may be misplaced), not only when a page could not be read");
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
  else if (no_cache || demo)
    // The sample sites answer on a new port at every start: their pages are never asked again.
    settings.store_folder.reset();
  else
    settings.store_folder = run_settings().store_folder;  // METAWEAVE_CACHE, or the default
  if (offline && !settings.store_folder) {
    err << "metaweave-cli: --offline reads the kept pages, and "
        << (no_cache ? "--no-cache keeps none" : "no page store is in use") << "\n";
    return kUsage;
  }
  settings.offline = offline;
  settings.strict = strict;
  const auto cap = parse_size(cache_size);
  if (!cap) {
    err << "metaweave-cli: --cache-size: not a size: " << cache_size << "\n";
    return kUsage;
  }
  settings.store_size_cap = *cap;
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
      err << "metaweave-cli: --rate takes SITE=R with SITE one of " << site_keys()
          << " and R a number of 0 or more, not \"" << rate << "\"\n";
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
