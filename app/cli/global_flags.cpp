/*
 * Turns the text of the flags that hold for every subcommand into settings for one call.
 * add_global_flags binds each flag to a field of GlobalFlags; once CLI11 has parsed, call_settings
 * lays those fields over the settings in scope, checking --cache-size, --max-age and each --rate
 * through the parsers here. It returns the rates apart from the settings, and with_rates later
 * applies them to a site list.
 */
#include "app/cli/global_flags.h"

#include <cstdlib>
#include <ostream>

#include "clients/core/error.h"

namespace metaweave::cli {

namespace {

// A number of at most `most` followed by one of `units` (its factor), or by nothing when `bare`
// names a factor: the shape of --max-age and --cache-size.
std::optional<double> scaled_number(const std::string& text,
                                    const std::vector<std::pair<std::string, double>>& units,
                                    std::optional<double> bare, double most) {
  // An empty text is refused here because stod would throw on it anyway; an empty --max-age or
  // --cache-size never reads as zero.
  if (text.empty()) return std::nullopt;
  std::size_t used = 0;
  double value = 0;
  try {
    // stod skips leading blanks and reads the longest number at the front; `used` is where the
    // unit starts. A text with no number at the front, or one out of double's range, throws and is
    // refused.
    value = std::stod(text, &used);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  const std::string unit = text.substr(used);
  // Worked example: "12h" has value 12 and unit "h", which matches the 3600 entry, giving 43200.
  // "7" has an empty unit, so with bare = 86400 it gives 604800. "7x" matches no unit, so the
  // factor stays -1 and the text is refused.
  double factor = unit.empty() && bare ? *bare : -1;  // -1: no unit that reads
  for (const auto& [name, scale] : units)
    if (unit == name) factor = scale;
  // `!(value >= 0)` also refuses NaN. The limit `most` applies to the number as written, before it
  // is scaled by the unit.
  if (factor < 0 || !(value >= 0) || value > most) return std::nullopt;
  return value * factor;
}

}  // namespace

std::optional<std::chrono::seconds> parse_duration(const std::string& text) {
  const auto seconds =
      scaled_number(text, {{"s", 1}, {"m", 60}, {"h", 3600}, {"d", 86400}}, 86400, 1e7);
  if (!seconds) return std::nullopt;
  // The cast drops any fraction of a second, so "1.5s" gives 1 second.
  return std::chrono::seconds(static_cast<long long>(*seconds));
}

std::optional<std::uintmax_t> parse_size(const std::string& text) {
  std::vector<std::pair<std::string, double>> units;
  double scale = 1;
  // Each step multiplies by 1024, so K is 1024, M is 1048576 and so on. Each letter, in either
  // case, is accepted alone or with "B" or "b" after it: "2G" and "2gb" both give 2147483648.
  for (const char* letters : {"Kk", "Mm", "Gg", "Tt"}) {
    scale *= 1024;
    for (const char* letter = letters; *letter; ++letter)
      for (const char* b : {"", "B", "b"}) units.push_back({std::string(1, *letter) + b, scale});
  }
  units.push_back({"B", 1});
  units.push_back({"b", 1});
  // The bare factor is 1, so a number with no unit counts bytes; "0" gives a cap of zero.
  const auto bytes = scaled_number(text, units, 1, 1e18);
  // The first limit is on the number as written; this one is on the scaled byte count, so
  // "1000000000T" is refused as well.
  if (!bytes || *bytes > 1e18) return std::nullopt;
  return static_cast<std::uintmax_t>(*bytes);
}

std::optional<std::pair<std::string, double>> parse_rate(const std::string& text) {
  // Only the first '=' splits the text, so a second '=' stays in the value, and strtod then
  // refuses it.
  const auto eq = text.find('=');
  if (eq == std::string::npos) return std::nullopt;
  const std::string site = text.substr(0, eq), value = text.substr(eq + 1);
  SiteRates probe;
  // Setting a rate on a throwaway SiteRates is only a way to check the site name: an unknown key
  // is refused before the value is read.
  if (!set_site_rate(probe, site, 0)) return std::nullopt;
  char* end = nullptr;
  const double rate = std::strtod(value.c_str(), &end);
  // `*end` must be the terminator, so trailing text such as "0.5x" is refused. The empty check
  // keeps "hmdb=" from reading as 0, and `!(rate >= 0)` refuses NaN and negative rates.
  if (value.empty() || *end != '\0' || !(rate >= 0) || rate > 1e6) return std::nullopt;
  return std::make_pair(site, rate);
}

void add_global_flags(CLI::App& app, GlobalFlags& flags) {
  app.add_flag("--demo", flags.demo,
               "Serve the bundled sample sites on a loopback port and use them instead of the "
               "public sites (the path of the sample IDs file is printed as it starts)");
  // With take_all, each --rate given adds one SITE=R text to flags.rates. The texts are only
  // checked later, in call_settings.
  app.add_option("--rate", flags.rates,
                 "SITE=R: at most R requests a second to SITE (" + site_keys() +
                     "; 0 for no limit); 2 a second by default, 3 for kegg")
      ->expected(1)
      ->take_all();
  app.add_option("--cache", flags.store,
                 "Keep the pages read in DIR instead of the user's cache folder "
                 "($XDG_CACHE_HOME/metaweave, else ~/.cache/metaweave), where they are kept by "
                 "default: a run started again (or a second run of the same list) asks the "
                 "sites only for what is not kept yet. Only public pages are ever asked for, so "
                 "what is kept is what a web browser would keep; delete the folder to clear it");
  app.add_flag("--no-cache", flags.no_cache,
               "Keep no pages across runs (each run still reads each page once)");
  app.add_option("--max-age", flags.max_age,
                 "A kept page older than this is asked for again, e.g. 12h, 7d (a number alone "
                 "counts days)");
  app.add_option("--cache-size", flags.cache_size,
                 "The kept pages take at most about this much disk, the oldest going first, "
                 "e.g. 500M, 2G (the default); 0 for no cap");
  app.add_flag("--offline", flags.offline,
               "Read only the kept pages: nothing goes to the network, and a page that is not "
               "kept is named as one that could not be read");
  app.add_flag("--strict", flags.strict,
               "Exit 3 also when a page was laid out unlike the site's usual page (its rows "
               "may be misplaced), not only when a page could not be read");
  app.add_flag("--tidy", flags.tidy,
               "Beside the run's files, write long and typed tables into tidy/ of the output "
               "folder (missing as an empty cell, numbers apart from their units, one row per "
               "accession with its fate) and their Frictionless Data descriptor, "
               "tidy/datapackage.json");
  app.add_option("--record", flags.record,
                 "Write a JSON record of the run (every request, every accession's fate) to FILE");
}

// The flags are checked in order, and the first one that fails prints a single line on err and
// returns nullopt.
std::optional<CallSettings> call_settings(const GlobalFlags& flags,
                                          const std::vector<std::string>& args, std::ostream& err) {
  RunSettings settings = settings_in_scope();
  // --cache takes precedence over --no-cache and --demo. Only without --cache do those two leave
  // the call with no store.
  if (!flags.store.empty())
    settings.store_folder = flags.store;
  else if (flags.no_cache || flags.demo)
    // The sample sites answer on a new port at every start: their pages are never asked again.
    settings.store_folder.reset();
  // This check runs after the store is resolved, so --demo or --no-cache together with --offline
  // is refused unless --cache names a folder.
  if (flags.offline && !settings.store_folder) {
    err << "metaweave-cli: --offline reads the kept pages, and "
        << (flags.no_cache ? "--no-cache keeps none" : "no page store is in use") << "\n";
    return std::nullopt;
  }
  settings.offline = flags.offline;
  settings.strict = flags.strict;
  settings.tidy = flags.tidy;
  const auto cap = parse_size(flags.cache_size);
  if (!cap) {
    err << "metaweave-cli: --cache-size: not a size: " << flags.cache_size << "\n";
    return std::nullopt;
  }
  settings.store_size_cap = *cap;
  const auto age = parse_duration(flags.max_age);
  if (!age) {
    err << "metaweave-cli: --max-age: not a duration: " << flags.max_age << "\n";
    return std::nullopt;
  }
  settings.max_age = *age;
  settings.record = !flags.record.empty();
  if (settings.record) settings.record_file = flags.record;
  // The invocation joins the args with single spaces and adds no quoting.
  std::string invocation = "metaweave-cli";
  for (const std::string& arg : args) invocation += " " + arg;
  settings.invocation = invocation;
  std::vector<std::pair<std::string, double>> site_rates;
  for (const std::string& rate : flags.rates) {
    auto parsed = parse_rate(rate);
    if (!parsed) {
      err << "metaweave-cli: --rate takes SITE=R with SITE one of " << site_keys()
          << " and R a number of 0 or more, not \"" << rate << "\"\n";
      return std::nullopt;
    }
    site_rates.push_back(*parsed);
  }
  // The rates are returned apart from the settings; they take effect only when with_rates is
  // applied to a site list.
  return CallSettings{std::move(settings), std::move(site_rates)};
}

Sites with_rates(Sites sites, const std::vector<std::pair<std::string, double>>& rates) {
  // The rates are applied in the order given. The result of set_site_rate is not looked at, since
  // parse_rate has already checked every site name.
  for (const auto& [site, rate] : rates) set_site_rate(sites.rates, site, rate);
  return sites;
}

}  // namespace metaweave::cli
