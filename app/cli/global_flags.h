#pragma once
// The flags of metaweave-cli that hold for every subcommand (--demo, --rate, the page store,
// --offline, --strict, --record): added to the program and read into the settings of one
// call, which its run takes as a value.

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/runs/run_settings.h"
#include "clients/core/sites.h"

namespace metaweave::cli {

/// "12h", "30m", "90s", "7d" or "7" (days): a --max-age.
std::optional<std::chrono::seconds> parse_duration(const std::string& text);
/// "hmdb=0.5": a --rate.
std::optional<std::pair<std::string, double>> parse_rate(const std::string& text);
/// "2G", "500M", "64k", "1048576": bytes (K, M, G, T are powers of 1024; a B after them may
/// stand); nullopt when it is none.
std::optional<std::uintmax_t> parse_size(const std::string& text);

/// The flags as given.
struct GlobalFlags {
  bool demo = false;
  std::vector<std::string> rates;
  std::string store, max_age = "7d", record, cache_size = "2G";
  bool no_cache = false, offline = false, strict = false, tidy = false;
};

void add_global_flags(CLI::App& app, GlobalFlags& flags);

/// What the flags ask of one call: the run settings, and the rates by site.
struct CallSettings {
  RunSettings run;
  std::vector<std::pair<std::string, double>> rates;
};

/// The flags read over the settings in scope (the environment's as it is now, in the program);
/// a flag that does not read is said on `err`, and gives nothing. Without a store flag, the
/// call keeps its pages where the program does (METAWEAVE_CACHE, the user's cache folder,
/// none).
std::optional<CallSettings> call_settings(const GlobalFlags& flags,
                                          const std::vector<std::string>& args, std::ostream& err);

/// `sites` with the rates that the flags asked for.
Sites with_rates(Sites sites, const std::vector<std::pair<std::string, double>>& rates);

}  // namespace metaweave::cli
